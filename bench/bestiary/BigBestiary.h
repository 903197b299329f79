// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A big bestiary for the benchmarks, made of the sample creatures: their
// records are used over and over, each copy under its own name "Tvor 000001",
// "Tvor 000002" ..., so that the file is sorted and its lines are as long and
// as varied as real ones.

#include "bestiary/BestiaryFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmar::bench {

inline Lines BigBestiary(const std::string& samplesDir, int creatures) {
    std::vector<Lines> records;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(samplesDir))
        if (entry.path().extension() == ".bst")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        const Lines lines = SplitLines(text);
        for (std::size_t i = 0; i + CreatureRecordLines <= lines.size(); i += CreatureRecordLines)
            records.emplace_back(lines.begin() + static_cast<std::ptrdiff_t>(i),
                                 lines.begin() +
                                     static_cast<std::ptrdiff_t>(i + CreatureRecordLines));
    }
    if (records.empty())
        throw std::runtime_error("no sample creatures in " + samplesDir);

    Lines big;
    big.reserve(static_cast<std::size_t>(creatures) * CreatureRecordLines,
                static_cast<std::size_t>(creatures) * 16 * 12);
    char name[32];
    for (int i = 0; i < creatures; ++i) {
        std::snprintf(name, sizeof name, "Tvor %06d", i + 1);
        const Lines& record = records[static_cast<std::size_t>(i) % records.size()];
        big.push_back(name);
        big.insert(big.size(), Lines(record.begin() + 1, record.end()));
    }
    return big;
}

} // namespace velmar::bench
