/*
 * Feeds typed sizes to parseSizeField, convertSizes and isHexSizeText and compares what comes
 * back. Two tables drive the parser: one pairs a text with its 32-bit value, the other holds texts
 * that must throw EConvertError with the text quoted in the message. The remaining tests check how
 * convertSizes fills a PopupSettings record and which texts count as hexadecimal.
 */
#include "popup_settings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>

namespace {

struct Accepted {
    std::string text;
    std::int32_t value;
};

// How CTest lists a case: the text quoted, and the value it gives.
void PrintTo(const Accepted &accepted, std::ostream *out)
{
    *out << '"' << accepted.text << "\" gives " << accepted.value;
}

// A case's name in the test list: its place in the table, then the text with
// each byte a name cannot hold written as '_'.
std::string caseName(std::size_t index, const std::string &text)
{
    // The index keeps names unique, as GoogleTest requires: "+600" and "-600" both turn into
    // "_600", and only their places make them "2__600" and "3__600".
    std::string name = std::to_string(index) + "_";
    for (const char c : text)
        name += std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80 ? c : '_';
    return name;
}

class AcceptedSizeField : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedSizeField, ConvertsToItsValue) { EXPECT_EQ(parseSizeField(GetParam().text), GetParam().value); }

// Hexadecimal digits fill 32 bits, so "$FFFFFFFF" is -1; a minus sign then negates with
// wraparound, giving 1 for "-$FFFFFFFF" and INT32_MIN again for "-$80000000".
INSTANTIATE_TEST_SUITE_P(Table, AcceptedSizeField,
    ::testing::Values(Accepted{"600", 600}, Accepted{"   600", 600}, Accepted{"+600", 600}, Accepted{"-600", -600},
        Accepted{"  -600", -600}, Accepted{"007", 7}, Accepted{"0", 0}, Accepted{"-0", 0}, Accepted{"$258", 600},
        Accepted{"x258", 600}, Accepted{"X258", 600}, Accepted{"0x258", 600}, Accepted{"0X258", 600},
        Accepted{"$ff", 255}, Accepted{"$fF", 255}, Accepted{"0xAbC", 2748}, Accepted{" +$10", 16},
        Accepted{"2147483647", 2147483647}, Accepted{"-2147483648", INT32_MIN},
        Accepted{"00000000002147483647", 2147483647}, Accepted{"$7FFFFFFF", 2147483647}, Accepted{"$FFFFFFFF", -1},
        Accepted{"$80000000", INT32_MIN}, Accepted{"-$1", -1}, Accepted{"-$80000000", INT32_MIN},
        Accepted{"-$FFFFFFFF", 1}, Accepted{"$000000000FFFFFFFF", -1}, Accepted{"$00", 0}),
    [](const auto &info) { return caseName(info.index, info.param.text); });

class RejectedSizeField : public ::testing::TestWithParam<std::string> {};

TEST_P(RejectedSizeField, ThrowsQuotingTheTextAsTyped)
{
    const std::string &text = GetParam();
    try {
        parseSizeField(text);
        FAIL() << "accepted '" << text << "'";
    } catch (const EConvertError &error) {
        EXPECT_EQ(std::string(error.what()), "'" + text + "' is not a valid integer value");
    }
}

// Decimal texts fail one past either 32-bit limit, hexadecimal ones at a ninth significant digit.
// Spaces may lead but not trail, and a tab does not count as a blank.
INSTANTIATE_TEST_SUITE_P(Table, RejectedSizeField,
    ::testing::Values("", "   ", "+", "-", "$", "x", "0x", "-$", "600 ", "12px", "1e3", "3.5", "- 5", "\t600", "600\t",
        "2147483648", "-2147483649", "99999999999", "$100000000", "-$123456789", "0x1g", "$-1", "+-1", "--1", "00x1",
        "0$1", "abc", "６００"),
    [](const auto &info) { return caseName(info.index, info.param); });

TEST(SizeField, RejectsAnEmbeddedNul)
{
    // The literal is split because "\000" would be one octal escape, and the length is given
    // because a plain C string would end at the NUL and leave "6", which converts.
    EXPECT_THROW(parseSizeField(std::string("6\0"
                                            "00",
                     4)),
        EConvertError);
}

TEST(ConvertSizes, HalvesTowardZeroAndReportsTheWidthFirst)
{
    PopupSettings s;
    // A value other than 2 beforehand shows that convertSizes sets the divisor itself.
    s.divisor = 7;
    s.widthText = "601";
    s.heightText = "-5";
    convertSizes(s);
    EXPECT_EQ(s.divisor, 2);
    EXPECT_EQ(s.width, 601);
    EXPECT_EQ(s.halfWidth, 300);
    // Division truncates -5 / 2 to -2; an arithmetic shift would give -3.
    EXPECT_EQ(s.halfHeight, -2);

    s.widthText = "1";
    s.heightText = "-1";
    convertSizes(s);
    EXPECT_EQ(s.halfWidth, 0);
    EXPECT_EQ(s.halfHeight, 0);

    // Both texts are bad, so the message tells which one was converted first.
    s.widthText = "wide";
    s.heightText = "tall";
    EXPECT_THROW(
        {
            try {
                convertSizes(s);
            } catch (const EConvertError &error) {
                EXPECT_STREQ(error.what(), "'wide' is not a valid integer value");
                // Rethrown so that the surrounding EXPECT_THROW still sees the exception.
                throw;
            }
        },
        EConvertError);

    s.widthText = "640";
    s.heightText = "tall";
    EXPECT_THROW(convertSizes(s), EConvertError);
    EXPECT_EQ(s.width, 640) << "the width is converted before the height fails";
}

TEST(IsHexSizeText, RecognisesEveryPrefixAfterBlanksAndSign)
{
    for (const char *hex : {"$1", "x1", "X1", "0x1", "0X1", "  -$1", "+0x1"})
        EXPECT_TRUE(isHexSizeText(hex)) << hex;
    for (const char *decimal : {"1", "0", "007", " -600", "+5"})
        EXPECT_FALSE(isHexSizeText(decimal)) << decimal;
}

} // namespace
