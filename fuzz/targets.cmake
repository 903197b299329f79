# SPDX-FileCopyrightText: 2026 Velmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The fuzz targets, one source file fuzz/<target>.cpp each, and the logic
# library each one exercises. Shared by the libFuzzer build (fuzz/) and the
# corpus replay tests of the normal build (tests/fuzz/).
set(VELMAR_FUZZ_TARGETS
    fuzz_bestiar
    fuzz_codec
    fuzz_editing
    fuzz_file
    fuzz_inttext
    fuzz_lines
    fuzz_vitality
)
set(VELMAR_FUZZ_LIBRARY_fuzz_bestiar bestiar_lib)
set(VELMAR_FUZZ_LIBRARY_fuzz_codec core)
set(VELMAR_FUZZ_LIBRARY_fuzz_editing bestiary)
set(VELMAR_FUZZ_LIBRARY_fuzz_file bestiary)
set(VELMAR_FUZZ_LIBRARY_fuzz_inttext core)
set(VELMAR_FUZZ_LIBRARY_fuzz_lines bestiary)
set(VELMAR_FUZZ_LIBRARY_fuzz_vitality bestiary)
