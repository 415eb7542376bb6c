// The paste rule and the copied figure.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "conversion/FigureText.h"

namespace quorvel {
namespace {

TEST(PastedKeys, AcceptedTextsGiveTheKeysThatTypeThem) {
    struct Case {
        const char* text;
        const char* keys;
    } cases[] = {
        {"250", "250"},
        {"12,5", "12.5"},
        {"12.5", "12.5"},
        {"1 234,50", "1234.50"},
        {" 12 ", "12"},
        {"\t12\r\n", "12"},  // a copied cell ends with a line end
        {"1\u00A0234\u00A0567,5", "1234567.5"},
        {"1\u2009234.5", "1234.5"},
        {"1\u202F234", "1234"},
        {"\u00A012,5\u2009", "12.5"},
        {"007", "007"},
        {",5", ".5"},
        {"5.", "5."},
        {"0", "0"},
        {"3,141 59", "3.14159"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pastedKeys(c.text), std::optional<std::string>(c.keys));
    }
}

TEST(PastedKeys, AnythingElseIsRefusedWhole) {
    const std::string cases[] = {
        "",
        "   ",
        "abc",
        "12a",
        "1e5",
        "1E5",
        "-5",
        "+5",
        "12,5,3",
        "1.234,5",
        ",",
        ".",
        "1  234",  // two blanks: two numbers, not groups
        "1 ,5",    // a blank beside the mark
        "1, 5",
        "1\t234",  // a tab only around the number
        "1\n2",
        std::string("1\0"
                    "2",
                    3),
        std::string("12\0", 3),
        "\u0661\u0662",  // other digits than 0 to 9
        "\uFF11\uFF12",
        "12\u20AC",
        "1'234",
        "1_234",
        "\xC3",           // not UTF-8: a cut sequence
        "1\xC0\xB1",      // an overlong '1'
        "1\xED\xA0\x80",  // a surrogate
        "12\xC2\xE0",     // a lead byte before a byte that continues nothing
        "\xFF",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(pastedKeys(text), std::nullopt);
    }
}

TEST(PastedKeys, AtMostAHundredCharactersCountedAsCharacters) {
    EXPECT_EQ(pastedKeys(std::string(100, '7')), std::string(100, '7'));
    EXPECT_EQ(pastedKeys(std::string(101, '7')), std::nullopt);
    // Blanks count too, and a no-break space is one character of two bytes.
    EXPECT_EQ(pastedKeys(" " + std::string(99, '7') + " "), std::nullopt);
    // 1 and 24 groups of a no-break space and three digits: 97 characters in 121 bytes.
    std::string grouped = "1";
    for (int group = 0; group < 24; ++group)
        grouped +=
            "\u00A0"
            "234";
    ASSERT_EQ(grouped.size(), 121u);
    std::string digits = "1";
    for (int group = 0; group < 24; ++group) digits += "234";
    EXPECT_EQ(pastedKeys(grouped), digits);
    EXPECT_EQ(pastedKeys(grouped + "\u00A0"
                                   "234"),
              std::nullopt)
        << "101 characters";
}

TEST(CopiedFigure, TheTrailingSeparatorOfAReadoutIsLeftOut) {
    struct Case {
        const char* shown;
        const char* sep;
        const char* copied;
    } cases[] = {
        {"100,", ",", "100"},
        {"12,5", ",", "12,5"},
        {"0,", ",", "0"},
        {"-5,", ",", "-5"},
        {"100.", ".", "100"},
        {"12.5", ".", "12.5"},
        {"1,5E+20", ",", "1,5E+20"},
        {"", ",", ""},
        {",", ",", ","},
        {"100,", ".", "100,"},  // another mark than the separator is the figure's own
        // A separator of more than one byte (the Arabic decimal mark, two in UTF-8) goes whole.
        {"100\u066B", "\u066B", "100"},
        {"12\u066B5", "\u066B", "12\u066B5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(copiedFigure(c.shown, c.sep), c.copied);
    }
}

}  // namespace
}  // namespace quorvel
