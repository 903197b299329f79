// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/Errors.h"

#include <gtest/gtest.h>

#include <string>

namespace velmar {
namespace {

template <typename E> std::string TextOf(const E& error) {
    // Each kind is caught as the common base, as the error box's guard does.
    try {
        throw error;
    } catch (const Error& e) {
        return e.what();
    }
    return {};
}

TEST(Errors, TextsOfTheFiveKinds) {
    EXPECT_EQ(TextOf(ConvertError("3x")), "'3x' is not a valid integer value");
    EXPECT_EQ(TextOf(ConvertError("")), "'' is not a valid integer value");
    // The code page 1250 text "Čert" comes out as UTF-8.
    EXPECT_EQ(TextOf(ConvertError("\xC8"
                                  "ert")),
              "'\xC4\x8C"
              "ert' is not a valid integer value");
    EXPECT_EQ(TextOf(ListIndexError(3)), "List index out of bounds (3)");
    EXPECT_EQ(TextOf(ListIndexError(-1)), "List index out of bounds (-1)");
    EXPECT_EQ(TextOf(ListIndexError(0)), "List index out of bounds (0)");
    EXPECT_EQ(TextOf(ListIndexError(4294967296LL)), "List index out of bounds (4294967296)");
    EXPECT_EQ(TextOf(FileOpenError("zvirata.bst")), "Cannot open file zvirata.bst");
    EXPECT_EQ(TextOf(FileCreateError("nove.bst")), "Cannot create file nove.bst");
    EXPECT_EQ(TextOf(WriteError()), "Stream write error");
}

TEST(Errors, ErrorBoxFullStopRule) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"'x' is not a valid integer value", "'x' is not a valid integer value."},
        {"List index out of bounds (3)", "List index out of bounds (3)"},
        {"Cannot open file a.bst", "Cannot open file a.bst."},
        {"Stream write error", "Stream write error."},
        {"", ""},
        // A Czech last letter (UTF-8 "ť", then "č") is far above ".".
        {"Cannot open file \xC5\xA5", "Cannot open file \xC5\xA5."},
        {"Cannot create file bestie\xC4\x8D", "Cannot create file bestie\xC4\x8D."},
        // Around "." itself: "." and what comes before it get nothing.
        {"ends.", "ends."},
        {"ends-", "ends-"},
        {"ends ", "ends "},
        {"ends/", "ends/."},
        {"ends0", "ends0."},
        {"x", "x."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ErrorBoxText(c.text), c.shown);
    }
    EXPECT_EQ(ErrorBoxText(ConvertError("x").what()), "'x' is not a valid integer value.");
    EXPECT_EQ(ErrorBoxText(ListIndexError(3).what()), "List index out of bounds (3)");
}

} // namespace
} // namespace velmar
