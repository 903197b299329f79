// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiar/lib/Search.h"

#include "bestiar/lib/Unicode.h"
#include "core/Cp1250.h"

#include <array>

namespace velmar::bestiar {
namespace {

// The small base letter of a letter of the code page, or 0.
char BaseLetter(char16_t ch) {
    if (ch >= 'A' && ch <= 'Z')
        return static_cast<char>(ch - 'A' + 'a');
    if (ch >= 'a' && ch <= 'z')
        return static_cast<char>(ch);
    struct Base {
        std::u16string_view letters;
        char base;
    };
    // Both cases of a letter stand in one string, so a single search finds either: Č and č both
    // give 'c'.
    static constexpr Base bases[] = {
        {u"ÁÂĂÄĄáâăäą", 'a'}, {u"ĆÇČćçč", 'c'}, {u"ĎĐďđ", 'd'}, {u"ÉĘËĚéęëě", 'e'},
        {u"ÍÎíî", 'i'},       {u"ĹĽŁĺľł", 'l'}, {u"ŃŇńň", 'n'}, {u"ÓÔŐÖóôőö", 'o'},
        {u"ŔŘŕř", 'r'},       {u"ŚŞŠśşš", 's'}, {u"ŢŤţť", 't'}, {u"ŮÚŰÜůúűü", 'u'},
        {u"Ýý", 'y'},         {u"ŹŻŽźżž", 'z'},
    };
    for (const Base& b : bases)
        if (b.letters.find(ch) != std::u16string_view::npos)
            return b.base;
    return 0;
}

// Maps each byte to exactly one byte, so folding keeps the length of a text. A byte without a base
// letter maps to itself, which leaves digits and punctuation to match exactly.
struct FoldTable {
    std::array<char, 256> byte{};
    FoldTable() {
        for (unsigned b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            const char base = BaseLetter(Cp1250Decode(std::string_view(&c, 1))[0]);
            byte[b] = base != 0 ? base : c;
        }
    }
};

// Built on the first call and shared afterwards, so the 256 decodings happen once.
const FoldTable& TheFoldTable() {
    static const FoldTable table;
    return table;
}

} // namespace

Bytes FoldForSearch(std::string_view cp1250) {
    const FoldTable& table = TheFoldTable();
    Bytes out(cp1250.size(), '\0');
    // The cast keeps bytes from 0x80 up from becoming negative indices where char is signed.
    for (std::size_t i = 0; i < cp1250.size(); ++i)
        out[i] = table.byte[static_cast<unsigned char>(cp1250[i])];
    return out;
}

std::vector<Hit> FindInLines(const Lines& lines, std::string_view cp1250Text) {
    std::vector<Hit> hits;
    // Without this, the empty needle would be found at the start of every line.
    if (cp1250Text.empty())
        return hits;
    const Bytes needle = FoldForSearch(cp1250Text);
    // Both sides are folded before comparing. A line gives one hit however often it holds the
    // text, and hits come in rising line order.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (FoldForSearch(lines[i]).find(needle) != Bytes::npos)
            hits.push_back({i});
    return hits;
}

} // namespace velmar::bestiar
