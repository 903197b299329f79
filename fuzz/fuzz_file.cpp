// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Bestiary files on disk: loading what another program wrote, saving, and
// loading again.
//
// The input is the raw content of a file made elsewhere. Loading it must give
// the same lines as splitting the bytes; saving those lines must write
// exactly each line and CR LF, over a longer old content too; loading the
// saved file must give the lines back. A list with a line holding CR, LF or
// NUL must be refused with LineBreakError and leave the file as it was. The
// files live in a temporary directory made for the run and removed at its end.

#include "FuzzSupport.h"

#include "bestiary/BestiaryFile.h"
#include "core/Errors.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

using namespace velmar;
using namespace velmar::fuzz;

namespace {

class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmar-fuzz-XXXXXX").string();
        FuzzCheck(::mkdtemp(pattern.data()) != nullptr, "cannot make a temporary directory",
                  [&] { return pattern; });
        m_path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string file(const char* name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

void WriteRaw(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FuzzCheck(static_cast<bool>(out), "cannot write a test file", [&] { return path; });
}

std::string ReadRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    FuzzCheck(static_cast<bool>(in), "cannot read a test file", [&] { return path; });
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Lines Load(const std::string& path) {
    try {
        return LoadBestiaryFile(path);
    } catch (const std::exception& e) {
        FuzzFail("LoadBestiaryFile fails on a readable file", e.what());
    }
}

void Save(const std::string& path, const Lines& lines) {
    try {
        SaveBestiaryFile(path, lines);
    } catch (const std::exception& e) {
        FuzzFail("SaveBestiaryFile fails on savable lines", e.what());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDir dir;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string made = dir.file("made.bst");
    const std::string saved = dir.file("saved.bst");

    WriteRaw(made, bytes);
    const Lines lines = Load(made);
    FuzzCheck(lines == SplitLines(bytes), "loading differs from splitting the bytes",
              [&] { return Escaped(bytes.substr(0, 200)); });

    std::string joined;
    for (const std::string_view line : lines) {
        joined += line;
        joined += "\r\n";
    }

    // A new file, and the file made elsewhere overwritten with its own lines:
    // neither keeps anything but the saved lines.
    Save(saved, lines);
    FuzzCheck(ReadRaw(saved) == joined, "a saved file does not hold exactly the lines",
              [&] { return Escaped(ReadRaw(saved).substr(0, 200)); });
    FuzzCheck(Load(saved) == lines, "a saved file does not load as the saved lines");
    Save(made, lines);
    FuzzCheck(ReadRaw(made) == joined, "saving over a file leaves old bytes behind",
              [&] { return Escaped(ReadRaw(made).substr(0, 200)); });

    // One line broken by a byte of the input that ends lines: refused, file untouched.
    if (!lines.empty()) {
        Lines broken = lines;
        static const char breaks[] = {'\r', '\n', '\0'};
        const std::size_t at = data[0] % broken.size();
        broken.set(at, Bytes(broken[at]) + breaks[data[size - 1] % 3]);
        bool refused = false;
        try {
            SaveBestiaryFile(saved, broken);
        } catch (const LineBreakError& e) {
            refused = true;
            FuzzCheck(e.lineNumber() == at + 1, "LineBreakError names the wrong line", [&] {
                return std::to_string(e.lineNumber()) + " instead of " + std::to_string(at + 1);
            });
        } catch (const std::exception& e) {
            FuzzFail("a line break is refused with the wrong error", e.what());
        }
        FuzzCheck(refused, "a line holding CR, LF or NUL is saved");
        FuzzCheck(ReadRaw(saved) == joined, "a refused save changed the file");
    }
    return 0;
}
