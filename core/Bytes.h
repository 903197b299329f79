// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Text as it lives in bestiary files: single-byte code page 1250, never
// converted inside the logic. A file's content is a list of such lines,
// kept compactly by Lines.

#include <string>

namespace velmar {

using Bytes = std::string;

} // namespace velmar

#include "core/Lines.h"
