// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs a fuzz target over saved inputs without libFuzzer.
//
// Each argument is an input file or a directory whose files (not its
// subdirectories) are inputs; the files are fed to LLVMFuzzerTestOneInput one
// by one in name order, each in a buffer of exactly its size so that the
// sanitizers see any read past the end. A broken property aborts inside the
// target. The run fails when an argument does not exist or no input is found,
// so a lost corpus cannot pass unnoticed; only a path given as
// --optional=PATH may be missing, as a target's regression directory is until
// its first regression input is saved:
//   fuzz_lines_replay fuzz/corpus/fuzz_lines --optional=fuzz/regressions/fuzz_lines

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    std::vector<fs::path> inputs;
    const std::string optionalPrefix = "--optional=";
    for (int i = 1; i < argc; ++i) {
        std::string text = argv[i];
        const bool optional = text.rfind(optionalPrefix, 0) == 0;
        if (optional)
            text.erase(0, optionalPrefix.size());
        const fs::path arg = text;
        if (optional && !fs::exists(arg)) {
            continue;
        } else if (fs::is_directory(arg)) {
            std::vector<fs::path> files;
            for (const fs::directory_entry& entry : fs::directory_iterator(arg))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        } else if (fs::is_regular_file(arg)) {
            inputs.push_back(arg);
        } else {
            std::fprintf(stderr, "no such input: %s\n", text.c_str());
            return 2;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 2;
    }

    for (const fs::path& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", path.string().c_str());
            return 2;
        }
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), buffer.get());
        // Named first, so that an abort in the target shows which input did it.
        std::printf("%s (%zu bytes)\n", path.filename().string().c_str(), bytes.size());
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(buffer.get(), bytes.size());
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return 0;
}
