// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/Codec.h"

#include "core/Cp1250.h"
#include "core/Errors.h"
#include "ui/Messages.h"

#include <QFile>
#include <QLineEdit>

namespace velmar {

namespace {

// Converts Qt text to and from code page 1250 bytes and native file names. Code page text reaches
// Cp1250Encode through FromUi, which reports failure as nullopt; FromUiOrThrow turns that into a
// message, while FromUiLossy substitutes characters beforehand. The file name pair bypasses the
// code page and agrees on one escape range for stray bytes. View borrows the string's buffer, so
// the QString must outlive the view and stay unchanged.
std::u16string_view View(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

} // namespace

QString ToUi(std::string_view cp1250) {
    const std::u16string text = Cp1250Decode(cp1250);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<Bytes> FromUi(const QString& text) {
    return Cp1250Encode(View(text));
}

std::optional<char32_t> FirstNotInCodePage(const QString& text) {
    // Walking code points rather than UTF-16 units keeps a surrogate pair together, so a character
    // above U+FFFF is reported whole.
    for (const char32_t code : text.toUcs4()) {
        const QString one = QString::fromUcs4(&code, 1);
        if (!FromUi(one))
            return code;
    }
    return std::nullopt;
}

Bytes FromUiOrThrow(const QString& text, const QString& field) {
    if (auto bytes = FromUi(text))
        return *bytes;
    // A lone surrogate has no code point of its own; it is named by its unit.
    const char32_t code = FirstNotInCodePage(text).value_or(U'\uFFFD');
    throw OwnMessage(Messages::NotInCodePage(code, field));
}

// Substitution goes by UTF-16 unit, so a character above U+FFFF becomes two question marks.
Bytes FromUiLossy(const QString& text) {
    std::u16string held;
    held.reserve(static_cast<std::size_t>(text.size()));
    for (QChar ch : text)
        held.push_back(Cp1250CanEncode(ch.unicode()) ? ch.unicode() : u'?');
    return Cp1250Encode(held).value_or(Bytes());
}

// File names are UTF-8 where they can be. A byte that does not belong to a
// valid UTF-8 sequence becomes the lone surrogate U+DC00 + byte, which no
// valid name decodes to, so that every name shows as a text of its own and
// FileNameFromUi gives exactly its bytes back.
QString FileNameToUi(const std::string& nativeName) {
    // Unsigned, since a plain char may be negative from 0x80 up and would fail the range tests
    // below.
    const auto* s = reinterpret_cast<const unsigned char*>(nativeName.data());
    const std::size_t n = nativeName.size();
    QString out;
    out.reserve(static_cast<qsizetype>(n));
    std::size_t i = 0;
    while (i < n) {
        const unsigned lead = s[i];
        std::size_t length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            out.append(QChar(static_cast<char16_t>(lead)));
            ++i;
            continue;
        }
        // C0 and C1 could only start overlong forms. Like continuation bytes and F5 to FF, they
        // leave length at 0 and count as invalid. For C4 8D the code starts as 4 and ends as (4 <<
        // 6) | 0x0D = 0x10D, "č".
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        }
        // The length test comes first, so a sequence cut off by the end of the name is never read
        // past it.
        bool valid = length > 0 && i + length <= n;
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (s[i + k] & 0xC0) == 0x80;
            code = (code << 6) | (s[i + k] & 0x3F);
        }
        // Refuses overlong forms, codes above U+10FFFF and encoded surrogates. Without the last
        // test the bytes ED B2 80 would decode to U+DC80, the same unit that stands for a stray
        // byte 80.
        valid = valid && !(length == 3 && code < 0x800) &&
                !(length == 4 && (code < 0x10000 || code > 0x10FFFF)) &&
                !(code >= 0xD800 && code <= 0xDFFF);
        // Only the lead byte is consumed, so the bytes after it are tried afresh: E8 61 becomes
        // U+DCE8 and then "a". The lead is at least 0x80 here, which keeps the escapes within DC80
        // to DCFF.
        if (!valid) {
            out.append(QChar(static_cast<char16_t>(0xDC00 + lead)));
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            out.append(QChar(QChar::highSurrogate(code)));
            out.append(QChar(QChar::lowSurrogate(code)));
        } else {
            out.append(QChar(static_cast<char16_t>(code)));
        }
        i += length;
    }
    return out;
}

std::string FileNameFromUi(const QString& name) {
    std::string out;
    // Three bytes per unit is the upper bound: a surrogate pair takes four bytes for two units.
    out.reserve(static_cast<std::size_t>(name.size()) * 3);
    const auto put = [&out](char32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        // Pairs must be tested before the escape range, because a low half can lie in it: U+1F480
        // is D83D DC80, and its second unit is no kept byte.
        if (QChar::isHighSurrogate(unit) && i + 1 < name.size() &&
            QChar::isLowSurrogate(name[i + 1].unicode())) {
            put(QChar::surrogateToUcs4(unit, name[i + 1].unicode()));
            ++i;
        } else if (unit >= 0xDC80 && unit <= 0xDCFF) {
            out += static_cast<char>(unit - 0xDC00); // a byte kept from the native name
        } else if (QChar::isSurrogate(unit)) {
            // Other lone surrogates have no UTF-8 form and do not come from FileNameToUi, so they
            // turn into the replacement character.
            put(0xFFFD);
        } else {
            put(unit);
        }
    }
    return out;
}

// An empty text passes, so a filtered field can be cleared.
bool IsCp1250Line(const QString& text) {
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'\r' || c == u'\n' || c == u'\0' || !Cp1250CanEncode(c))
            return false;
    }
    return true;
}

Cp1250Validator::Cp1250Validator(QObject* parent) : QValidator(parent) {}

QValidator::State Cp1250Validator::validate(QString& input, int& /*pos*/) const {
    // Never Intermediate, so the line edit refuses a bad edit at once instead of holding it until
    // Enter.
    return IsCp1250Line(input) ? Acceptable : Invalid;
}

void InstallCp1250Filter(QLineEdit* edit) {
    // setValidator takes no ownership; the parent given here frees the validator with the edit.
    edit->setValidator(new Cp1250Validator(edit));
}

} // namespace velmar
