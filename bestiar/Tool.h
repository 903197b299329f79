// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The commands of velmar-bestiar: check, export, import, find, sort and
// merge. RunTool parses the arguments (the program name first) and runs
// one command; it returns the exit status: 0 when all went well, 1 when a
// file has a problem or the command refused to write, 2 when a file cannot
// be read or written or the command is misused.

#include <QStringList>

#include <string>
#include <vector>

namespace velmar::bestiar {

// rawArguments are the bytes of argv; a file name that is not valid UTF-8 is
// taken from them so that the file named is the file read and written.
int RunTool(const QStringList& arguments, const std::vector<std::string>& rawArguments = {});

} // namespace velmar::bestiar
