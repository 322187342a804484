// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace frames {
namespace {

// Checks the reading of integers from UTF-16 text at 64 and 32 bits, and the writing of wider
// integers as decimal text. One table gives each text with its expected value at both widths, and
// a single parameterised test runs both readers on it, comparing either the value or the message
// of the error thrown. Separate tests fix that message's quoting and its UTF-8 form, and a second
// table covers the writing.
constexpr auto min64 = std::numeric_limits<Count64>::min();
constexpr auto max64 = std::numeric_limits<Count64>::max();
constexpr auto min32 = std::numeric_limits<Count32>::min();
constexpr auto max32 = std::numeric_limits<Count32>::max();

// What one text converts to at each width; nullopt where the conversion must fail.
struct Case {
    const char *name;
    std::u16string_view text;
    // The widths are judged apart: 3000000000 has a value at 64 bits and fails at 32.
    std::optional<Count64> as64;
    std::optional<Count32> as32;
};

// GoogleTest prints a parameter through this operator, so a failure shows the row's name.
std::ostream &operator<<(std::ostream &out, const Case &c)
{
    return out << c.name;
}

// Decimal text must fit the width, while hexadecimal digits are taken as the width's bit pattern.
// $FFFFFFFF is 4294967295 at 64 bits and -1 at 32, and a minus is applied after that, so
// -$FFFFFFFF is 1 at 32 bits. Leading zeros don't count towards the 8 or 16 digits allowed.
// Negating $8000000000000000 gives the smallest value again, since its positive counterpart
// doesn't fit.
const Case cases[] = {
    {"Zero", u"0", 0, 0},
    {"MinusZero", u"-0", 0, 0},
    {"PlusZero", u"+0", 0, 0},
    {"Plain", u"12", 12, 12},
    {"Plus", u"+5", 5, 5},
    {"Minus", u"-5", -5, -5},
    {"LeadingZeros", u"000012", 12, 12},
    {"LeadingBlanks", u"  12", 12, 12},
    {"BlanksBeforeSign", u"   -7", -7, -7},
    {"Empty", u"", {}, {}},
    {"OnlyBlanks", u"   ", {}, {}},
    {"TrailingBlank", u"12 ", {}, {}},
    {"LeadingTab", u"\t12", {}, {}},
    {"LeadingNoBreakSpace", u"\u00A012", {}, {}},
    {"BlankAfterSign", u"- 5", {}, {}},
    {"TwoSigns", u"--5", {}, {}},
    {"PlusMinus", u"+-5", {}, {}},
    {"SignAlone", u"-", {}, {}},
    {"PlusAlone", u"+", {}, {}},
    {"DecimalPoint", u"1.0", {}, {}},
    {"GroupSeparator", u"1,000", {}, {}},
    {"Exponent", u"1e3", {}, {}},
    {"Letters", u"abc", {}, {}},
    {"TrailingLetter", u"12a", {}, {}},
    {"PersianDigits", u"\u06F1\u06F2", {}, {}},
    {"ArabicIndicDigits", u"\u0661\u0662", {}, {}},
    {"FullwidthDigit", u"\uFF11", {}, {}},
    {"Max32", u"2147483647", max32, max32},
    {"Min32", u"-2147483648", min32, min32},
    {"Above32", u"2147483648", 2147483648LL, {}},
    {"Below32", u"-2147483649", -2147483649LL, {}},
    {"ThreeBillion", u"3000000000", 3000000000LL, {}},
    {"Max64", u"9223372036854775807", max64, {}},
    {"Min64", u"-9223372036854775808", min64, {}},
    {"Above64", u"9223372036854775808", {}, {}},
    {"Below64", u"-9223372036854775809", {}, {}},
    {"Max64LeadingZeros", u"0009223372036854775807", max64, {}},
    {"HugeDecimal", u"99999999999999999999999", {}, {}},
    {"HexDollar", u"$10", 16, 16},
    {"HexLowerX", u"x1F", 31, 31},
    {"HexUpperX", u"X1f", 31, 31},
    {"HexZeroX", u"0x1F", 31, 31},
    {"HexZeroUpperX", u"0XaB", 171, 171},
    {"HexNegative", u"-$10", -16, -16},
    {"HexPlusZeroX", u"+0x10", 16, 16},
    {"HexBlanks", u"  $FF", 255, 255},
    {"HexSignAfterPrefix", u"$-10", {}, {}},
    {"HexPrefixAlone", u"$", {}, {}},
    {"HexZeroXAlone", u"0x", {}, {}},
    {"HexXAlone", u"x", {}, {}},
    {"HexBadDigit", u"$1G", {}, {}},
    {"HexTrailingBlank", u"$1 ", {}, {}},
    {"HexDoublePrefix", u"0x$1", {}, {}},
    {"Hex7FFFFFFF", u"$7FFFFFFF", 2147483647, max32},
    {"Hex80000000", u"$80000000", 2147483648LL, min32},
    {"HexFFFFFFFF", u"$FFFFFFFF", 4294967295LL, -1},
    {"HexMinusFFFFFFFF", u"-$FFFFFFFF", -4294967295LL, 1},
    {"HexNineDigits", u"$100000000", 4294967296LL, {}},
    {"HexLeadingZerosNotSignificant", u"$000000000FFFFFFFF", 4294967295LL, -1},
    {"Hex16Digits", u"$FFFFFFFFFFFFFFFF", -1, {}},
    {"Hex8000000000000000", u"$8000000000000000", min64, {}},
    {"HexMinus8000000000000000", u"-$8000000000000000", min64, {}},
    {"Hex17Digits", u"$10000000000000000", {}, {}},
};

class ReadCountTest : public testing::TestWithParam<Case> {};

// The failure's message, or nothing when the conversion succeeded.
template <typename Read>
std::optional<std::u16string> failureOf(Read read, std::u16string_view text)
{
    // Catches EConvertError alone; any other exception passes through and fails the test.
    try {
        read(text);
    } catch (const EConvertError &e) {
        return e.message();
    }
    return std::nullopt;
}

TEST_P(ReadCountTest, ConvertsOrFailsQuotingTheWholeText)
{
    const Case &c = GetParam();
    // The message must quote the text as given, with its blanks and signs, between doubled
    // apostrophes.
    const std::u16string expected =
        u"''" + std::u16string(c.text) + u"'' is not a valid integer value";
    if (c.as64) {
        EXPECT_EQ(ReadCount64(c.text), *c.as64);
    } else {
        // A conversion that wrongly succeeds gives nullopt here, which differs from the expected
        // message and so fails the test.
        EXPECT_EQ(failureOf(ReadCount64, c.text), expected);
    }
    if (c.as32) {
        EXPECT_EQ(ReadCount32(c.text), *c.as32);
    } else {
        EXPECT_EQ(failureOf(ReadCount32, c.text), expected);
    }
}

// The names are used unchanged, so they must be unique and made of characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Syntax, ReadCountTest, testing::ValuesIn(cases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(EConvertErrorTest, MessagesHaveTwoApostrophesEachSide)
{
    // Empty text leaves the two pairs of apostrophes side by side, four in a row.
    EXPECT_EQ(EConvertError(u"").message(), u"'''' is not a valid integer value");
    EXPECT_STREQ(EConvertError(u"abc").what(), "''abc'' is not a valid integer value");
    EXPECT_STREQ(EConvertError(u"-").what(), "''-'' is not a valid integer value");
    EXPECT_STREQ(EConvertError(u"12 ").what(), "''12 '' is not a valid integer value");
}

TEST(EConvertErrorTest, WhatIsUtf8OfTheMessage)
{
    // U+06F1 takes two bytes in UTF-8. U+1F600 is a surrogate pair in UTF-16 and must come out as
    // one character of four bytes, not as two halves.
    EXPECT_STREQ(EConvertError(u"\u06F1\U0001F600").what(),
                 "''\xDB\xB1\xF0\x9F\x98\x80'' is not a valid integer value");
    // A surrogate without its partner has no UTF-8 form, so U+FFFD, bytes EF BF BD, stands in its
    // place.
    EXPECT_STREQ(EConvertError(u"\xD800").what(), "''\xEF\xBF\xBD'' is not a valid integer value");
}

struct TextCase {
    const char *name;
    Degree value;
    std::u16string_view text;
};

std::ostream &operator<<(std::ostream &out, const TextCase &c)
{
    return out << c.name;
}

// Degree must be wider than 64 bits for this shift to be valid.
constexpr Degree two64 = Degree(1) << 64;

// The last rows are written as products because their values pass the signed 64-bit range. 3 ·
// 2^62 would still fit 64 bits unsigned, while 2^64 and -6 · 2^63 fit no 64-bit type, so writing
// through a narrower integer would show.
const TextCase textCases[] = {
    {"Zero", 0, u"0"},
    {"One", 1, u"1"},
    {"MinusOne", -1, u"-1"},
    {"Ten", 10, u"10"},
    {"Max64", max64, u"9223372036854775807"},
    {"Min64", min64, u"-9223372036854775808"},
    {"TwoTo64", two64, u"18446744073709551616"},
    {"ThreeTimesTwoTo62", 3 * (two64 / 4), u"13835058055282163712"},
    {"MinusSixTimesTwoTo63", -6 * (two64 / 2), u"-55340232221128654848"},
};

class CountTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(CountTextTest, WritesExactDecimal)
{
    EXPECT_EQ(CountText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, CountTextTest, testing::ValuesIn(textCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace frames
