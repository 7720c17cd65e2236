/*
 * Checks decimal arithmetic that has to stay exact where binary floating point would not, along
 * with its limits: 38 significant digits, a bounded exponent, and a not-a-number value for
 * everything that cannot be expressed. Most values enter as text through dec, so no double can
 * blur them on the way in. Text parsing, the spread of NaN and the four rounding rules each have
 * their own group of cases.
 */
#include "store/helpers/DecimalNumber.h"

#include "HelpersTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

// A double is taken by its short decimal form, so 0.1 becomes exactly one tenth rather than its
// binary neighbour. Trailing zeros do not affect equality.
TEST(DecimalNumberExactness, DecimalFractionsAddExactly)
{
    EXPECT_EQ(dec("0.1") + dec("0.2"), dec("0.3"));
    EXPECT_EQ(DecimalNumber::fromDouble(0.1) + DecimalNumber::fromDouble(0.2), dec("0.3"));
    EXPECT_EQ(dec("119") / dec("1.19"), dec("100"));
    EXPECT_EQ(dec("100") * dec("1.19"), dec("119"));
    EXPECT_EQ(dec("1") / dec("8"), dec("0.125"));
    EXPECT_EQ(dec("19.99") * DecimalNumber(3) - dec("59.97"), DecimalNumber());
    EXPECT_EQ(dec("2.50"), dec("2.5"));
}

TEST(DecimalNumberExactness, KeepsThirtyEightDigits)
{
    const char *digits38 = "12345678901234567890123456789012345678";
    EXPECT_EQ(dec(digits38).toString(), QString::fromLatin1(digits38));
    // This number has 39 digits, one too many. The last digit is rounded away and written as zero,
    // so ...789 becomes ...790 and the size of the number is kept.
    EXPECT_EQ(dec("123456789012345678901234567890123456789").toString(),
              QStringLiteral("123456789012345678901234567890123456790"));
    EXPECT_EQ((dec("1") / dec("3")).toString(), QStringLiteral("0.") + QString(38, QLatin1Char('3')));
}

namespace {
struct TextCase
{
    const char *input;
    const char *text;
    friend void PrintTo(const TextCase &c, std::ostream *out) { *out << c.input; }
};
} // namespace

class DecimalNumberText : public ::testing::TestWithParam<TextCase>
{};

TEST_P(DecimalNumberText, ReadsTheLeadingNumberAndWritesPlainDigits)
{
    EXPECT_EQ(dec(GetParam().input).toString(), QString::fromLatin1(GetParam().text));
}

// Reading stops at the first character that no longer fits: 1.2.3 gives 1.2, and 12e gives 12
// because the exponent has no digits. Too large an exponent gives NaN, too small a one gives zero,
// and an exponent with twenty digits must not wrap around into a valid one.
INSTANTIATE_TEST_SUITE_P(Cases, DecimalNumberText,
                         ::testing::Values(TextCase{"12.50", "12.5"}, TextCase{"-0.5", "-0.5"}, TextCase{"+7", "7"},
                                           TextCase{"  7", "7"}, TextCase{".5", "0.5"}, TextCase{"007.100", "7.1"},
                                           TextCase{"1e3", "1000"}, TextCase{"1.5E-3", "0.0015"},
                                           TextCase{"12abc", "12"}, TextCase{"1.2.3", "1.2"}, TextCase{"12e", "12"},
                                           TextCase{"1e50", "1"
                                                            "00000000000000000000000000000000000000000000000000"},
                                           TextCase{"0.000001", "0.000001"}, TextCase{"-0", "0"}, TextCase{"", "NaN"},
                                           TextCase{"-", "NaN"}, TextCase{".", "NaN"}, TextCase{"abc", "NaN"},
                                           TextCase{"1e200", "NaN"}, TextCase{"1e-200", "0"},
                                           TextCase{"1e99999999999999999999", "NaN"}));

// Unlike a floating-point NaN, this one equals itself, so it can be compared with EXPECT_EQ.
// Ordering still fails in both directions, so a false result from less-than does not mean greater
// or equal. Division by zero and overflow, here 1e200, also end in NaN.
TEST(DecimalNumberNaN, SpreadsAndIsUnordered)
{
    const DecimalNumber nan = DecimalNumber::notANumber();
    EXPECT_TRUE((nan + DecimalNumber(1)).isNaN());
    EXPECT_TRUE((DecimalNumber(1) * nan).isNaN());
    EXPECT_TRUE((-nan).isNaN());
    EXPECT_TRUE(nan.rounded(2, DecimalNumber::Rounding::Plain).isNaN());
    EXPECT_TRUE((DecimalNumber(1) / DecimalNumber()).isNaN());
    EXPECT_TRUE((DecimalNumber() / DecimalNumber()).isNaN());
    EXPECT_TRUE((dec("1e100") * dec("1e100")).isNaN());
    EXPECT_EQ(nan, DecimalNumber::notANumber());
    EXPECT_NE(nan, DecimalNumber());
    EXPECT_FALSE(nan < DecimalNumber(1));
    EXPECT_FALSE(nan > DecimalNumber(1));
    EXPECT_TRUE(std::isnan(nan.floatValue()));
    EXPECT_TRUE(std::isnan(DecimalNumber::fromDouble(std::nan("")).doubleValue()));
    EXPECT_FALSE(nan.isZero());
}

namespace {
struct RoundingCase
{
    const char *value;
    int digits;
    DecimalNumber::Rounding rounding;
    const char *expected;
    friend void PrintTo(const RoundingCase &c, std::ostream *out) { *out << c.value; }
};
using R = DecimalNumber::Rounding;
} // namespace

class DecimalRounding : public ::testing::TestWithParam<RoundingCase>
{};

TEST_P(DecimalRounding, FollowsTheNamedRule)
{
    EXPECT_EQ(dec(GetParam().value).rounded(GetParam().digits, GetParam().rounding), dec(GetParam().expected));
}

// Plain rounds halves away from zero. Down and Up go towards negative and positive infinity, not
// towards zero, so -12.01 goes down to -13 and -12.99 goes up to -12. HalfEven picks the even
// neighbour only on an exact tie: 0.125 gives 0.12, but 0.1250001 gives 0.13. Negative digits
// round left of the point, here to hundreds.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalRounding,
    ::testing::Values(RoundingCase{"2.345", 2, R::Plain, "2.35"}, RoundingCase{"-2.345", 2, R::Plain, "-2.35"},
                      RoundingCase{"2.5", 0, R::Plain, "3"}, RoundingCase{"-2.5", 0, R::Plain, "-3"},
                      RoundingCase{"2.3449999", 2, R::Plain, "2.34"}, RoundingCase{"12.99", 0, R::Down, "12"},
                      RoundingCase{"-12.01", 0, R::Down, "-13"}, RoundingCase{"12.01", 0, R::Up, "13"},
                      RoundingCase{"-12.99", 0, R::Up, "-12"}, RoundingCase{"7", 0, R::Up, "7"},
                      RoundingCase{"0.125", 2, R::HalfEven, "0.12"}, RoundingCase{"0.135", 2, R::HalfEven, "0.14"},
                      RoundingCase{"-0.125", 2, R::HalfEven, "-0.12"},
                      RoundingCase{"0.1250001", 2, R::HalfEven, "0.13"},
                      RoundingCase{"123456.789", -2, R::Plain, "123500"}));
