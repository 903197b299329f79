// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace velmar {

int RunVelmar(int argc, char** argv);

} // namespace velmar
