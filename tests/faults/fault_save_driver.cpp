// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Saves the lines of a content file into a bestiary file and nothing else, so
// that the fault tests can run one save per process under the fault
// injection library:
//   fault_save_driver <file> <content-file>
// Exit status 0: saved. 3: the save failed with a velmar::Error, whose text
// is printed on standard output. 2: wrong arguments or an unreadable content
// file. 4: any other exception.

#include "bestiary/BestiaryFile.h"
#include "core/Errors.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fault_save_driver <file> <content-file>\n");
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    std::string content;
    if (in) {
        in.seekg(0, std::ios::end);
        content.resize(static_cast<std::size_t>(in.tellg()));
        in.seekg(0);
        in.read(content.data(), static_cast<std::streamsize>(content.size()));
    }
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 2;
    }
    try {
        velmar::SaveBestiaryFile(argv[1], velmar::SplitLines(content));
    } catch (const velmar::Error& error) {
        std::printf("%s\n", error.what());
        return 3;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "unexpected exception: %s\n", error.what());
        return 4;
    }
    return 0;
}
