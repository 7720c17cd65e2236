/*
 * Checks the money helpers built on DecimalNumber: splitting amounts into net and tax, rounding by
 * fixed scales, forcing signs and writing amounts as text for a given locale. Amounts and
 * percentages are kept as text in the case tables and converted in the test body, so the expected
 * results are exact. Percentages are fractions, 0.19 for nineteen percent, and may be missing,
 * which each function has to answer with either zero or the unchanged amount.
 */
#include "store/helpers/NumberAdditions.h"

#include "HelpersTestSupport.h"
#include "localisation/QXLocalizationDictionary.h"

#include <gtest/gtest.h>

namespace {
// Fixed locales keep the expected texts independent of the settings of the machine that runs the
// tests.
const QLocale kGerman(QLocale::German, QLocale::Germany);
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

using PercentageOperation = DecimalNumber (*)(const DecimalNumber &, const Percentage &);

// All the functions under test share one signature, so a table row can name the function itself
// next to its input and result.
struct TaxCase
{
    const char *name;
    PercentageOperation operation;
    const char *amount;
    const char *percentage;
    const char *expected;
    friend void PrintTo(const TaxCase &c, std::ostream *out) { *out << c.name; }
};
} // namespace

class TaxAmounts : public ::testing::TestWithParam<TaxCase>
{};

TEST_P(TaxAmounts, SplitGrossAndNetExactly)
{
    EXPECT_EQ(GetParam().operation(dec(GetParam().amount), dec(GetParam().percentage)), dec(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TaxAmounts,
    ::testing::Values(TaxCase{"Net", &netAmountDecimalNumberCalculatingPercentage, "119.00", "0.19", "100"},
                      TaxCase{"NetTax", &netTaxAmountDecimalNumberCalculatingPercentage, "119.00", "0.19", "19"},
                      TaxCase{"Gross", &grossAmountDecimalNumberCalculatingPercentage, "100", "0.19", "119"},
                      TaxCase{"GrossTax", &grossTaxAmountDecimalNumberCalculatingPercentage, "100", "0.19", "19"},
                      TaxCase{"ReducedRateNet", &netAmountDecimalNumberCalculatingPercentage, "10.70", "0.07", "10"},
                      TaxCase{"Share", &decimalNumberCalculatePercentage, "250", "0.19", "47.5"},
                      TaxCase{"Adding", &decimalNumberByAddingPercentage, "100", "0.19", "119"},
                      TaxCase{"Deducting", &decimalNumberByDeductingPercentage, "119", "0.19", "19"},
                      TaxCase{"NegativeGross", &netTaxAmountDecimalNumberCalculatingPercentage, "-59.50", "0.19",
                              "-9.5"}),
    [](const ::testing::TestParamInfo<TaxCase> &info) { return std::string(info.param.name); });

class MissingPercentage : public ::testing::TestWithParam<PercentageOperation>
{};

// A percentage can be missing in two ways, as no value or as NaN, and both must count as missing.
// Without that check NaN would spread into the result.
TEST_P(MissingPercentage, GivesZero)
{
    EXPECT_EQ(GetParam()(dec("119"), std::nullopt), DecimalNumber());
    EXPECT_EQ(GetParam()(dec("119"), DecimalNumber::notANumber()), DecimalNumber());
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingPercentage,
                         ::testing::Values(&decimalNumberCalculatePercentage,
                                           &grossAmountDecimalNumberCalculatingPercentage,
                                           &netAmountDecimalNumberCalculatingPercentage,
                                           &netTaxAmountDecimalNumberCalculatingPercentage,
                                           &grossTaxAmountDecimalNumberCalculatingPercentage));

// Here a missing percentage means no change, in contrast to the functions above that return zero.
TEST(NumberAdditionsPercentage, MissingOneLeavesTheAmountWhenAddingOrDeducting)
{
    EXPECT_EQ(decimalNumberByAddingPercentage(dec("119"), std::nullopt), dec("119"));
    EXPECT_EQ(decimalNumberByDeductingPercentage(dec("119"), DecimalNumber::notANumber()), dec("119"));
}

// The divisor is one plus the percentage, which is zero for -1. The division gives NaN, and the
// tax, which depends on the net amount, becomes NaN as well.
TEST(NumberAdditionsPercentage, MinusOneHundredPercentHasNoNetAmount)
{
    EXPECT_TRUE(netAmountDecimalNumberCalculatingPercentage(dec("119"), dec("-1")).isNaN());
    EXPECT_TRUE(netTaxAmountDecimalNumberCalculatingPercentage(dec("119"), dec("-1")).isNaN());
}

// Values above 1 are read as whole percents and divided by 100, so 7.5 becomes 0.075. Exactly 1 is
// taken as a fraction already and stays one hundred percent. Four digits are kept, which rounds
// 0.123456 to 0.1235.
TEST(NumberAdditionsPercentage, ArchiveFormIsAFractionWithFourDigits)
{
    EXPECT_EQ(percentArchiveDecimalNumber(dec("19")), dec("0.19"));
    EXPECT_EQ(percentArchiveDecimalNumber(dec("0.07")), dec("0.07"));
    EXPECT_EQ(percentArchiveDecimalNumber(dec("1")), dec("1"));
    EXPECT_EQ(percentArchiveDecimalNumber(dec("0.123456")), dec("0.1235"));
    EXPECT_EQ(percentArchiveDecimalNumber(dec("7.5")), dec("0.075"));
    EXPECT_EQ(percentNumber(dec("0.19")), dec("19"));
}

namespace {
struct ScaleCase
{
    const char *name;
    DecimalNumber (*operation)(const DecimalNumber &);
    const char *value;
    const char *expected;
    friend void PrintTo(const ScaleCase &c, std::ostream *out) { *out << c.name; }
};
} // namespace

class ScaleRounding : public ::testing::TestWithParam<ScaleCase>
{};

TEST_P(ScaleRounding, RoundsByItsRule)
{
    EXPECT_EQ(GetParam().operation(dec(GetParam().value)), dec(GetParam().expected));
}

// The scale functions round halves away from zero, so -0.00005 becomes -0.0001. Both declaration
// functions go down to the lower whole number in these cases: 12.99 gives 12, while -0.5 gives -1
// and -12.01 gives -13. A value that is already whole stays the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScaleRounding,
    ::testing::Values(ScaleCase{"TwoUp", &scaleTwoRoundedDecimalNumber, "2.345", "2.35"},
                      ScaleCase{"TwoNegativeAwayFromZero", &scaleTwoRoundedDecimalNumber, "-2.345", "-2.35"},
                      ScaleCase{"Zero", &scaleZeroRoundedDecimalNumber, "2.5", "3"},
                      ScaleCase{"One", &scaleOneRoundedDecimalNumber, "0.05", "0.1"},
                      ScaleCase{"Three", &scaleThreeRoundedDecimalNumber, "1.0005", "1.001"},
                      ScaleCase{"Four", &scaleFourRoundedDecimalNumber, "-0.00005", "-0.0001"},
                      ScaleCase{"IncomeDown", &incomeDeclarationRoundedNumber, "12.99", "12"},
                      ScaleCase{"IncomeNegativeDown", &incomeDeclarationRoundedNumber, "-0.5", "-1"},
                      ScaleCase{"ExpenseAwayFromZero", &expenseDeclarationRoundedNumber, "-12.01", "-13"},
                      ScaleCase{"ExpenseWhole", &expenseDeclarationRoundedNumber, "-12", "-12"},
                      ScaleCase{"ExpensePositive", &expenseDeclarationRoundedNumber, "12.99", "12"}),
    [](const ::testing::TestParamInfo<ScaleCase> &info) { return std::string(info.param.name); });

// Forcing a sign leaves a number alone that already has it. An empty list adds up to zero, not
// NaN, and 0.1 + 0.2 - 0.3 is exactly zero, which doubles would miss.
TEST(NumberAdditionsSigns, InvertAndForceASign)
{
    EXPECT_EQ(invertedDecimalNumber(dec("12.5")), dec("-12.5"));
    EXPECT_EQ(onlyPositiveDecimalNumber(dec("-3")), dec("3"));
    EXPECT_EQ(onlyPositiveDecimalNumber(dec("3")), dec("3"));
    EXPECT_EQ(onlyNegativeDecimalNumber(dec("3")), dec("-3"));
    EXPECT_EQ(onlyNegativeDecimalNumber(dec("-3")), dec("-3"));
    EXPECT_EQ(decimalNumberFromAddedDecimalArray({}), DecimalNumber());
    EXPECT_EQ(decimalNumberFromAddedDecimalArray({dec("0.1"), dec("0.2"), dec("-0.3")}), DecimalNumber());
}

// Integers and doubles both convert to exact decimals, so 0.1 passed as a double equals the text
// 0.1.
TEST(NumberAdditionsBoxed, NumbersAndFlags)
{
    EXPECT_EQ(decimalNumber(5), dec("5"));
    EXPECT_EQ(decimalNumber(0.1), dec("0.1"));
    EXPECT_EQ(decimalNumberInverted(qint64(5)), dec("-5"));
    EXPECT_EQ(decimalNumberInverted(2.5), dec("-2.5"));
    EXPECT_FALSE(invertedBOOLNumber(true));
    EXPECT_TRUE(invertedBOOLNumber(false));
    EXPECT_EQ(boolStringValue(true), localizedString(QStringLiteral("BOOL_STRING_TRUE")));
    EXPECT_EQ(boolStringValue(false), localizedString(QStringLiteral("BOOL_STRING_FALSE")));
    EXPECT_EQ(boolStringValueInverted(true), boolStringValue(false));
}

namespace {
// One value with the three texts it produces: the grouped display form and the two export forms,
// which differ in how they treat the sign.
struct AmountCase
{
    const char *name;
    QLocale locale;
    const char *value;
    QString formatted;
    QString datev;
    QString gobd;
    friend void PrintTo(const AmountCase &c, std::ostream *out) { *out << c.name; }
};
} // namespace

class AmountTexts : public ::testing::TestWithParam<AmountCase>
{};

TEST_P(AmountTexts, FollowTheLocale)
{
    const AmountCase &c = GetParam();
    EXPECT_EQ(decimalFormatter(c.locale).stringFromNumber(dec(c.value)), c.formatted);
    EXPECT_EQ(datevAmountString(dec(c.value), c.locale), c.datev);
    EXPECT_EQ(gobdAmountString(dec(c.value), c.locale), c.gobd);
}

// The formatter uses two digits and rounds ties to the even neighbour, so 0.125 gives 0,12 and
// 0.135 gives 0,14, unlike the scale functions. -0.004 rounds to zero and must lose its minus
// sign. The value with 23 digits before the point would not survive a detour through a 64-bit
// integer or a double.
INSTANTIATE_TEST_SUITE_P(
    Cases, AmountTexts,
    ::testing::Values(
        AmountCase{"GermanGrouping", kGerman, "1234.5", "1.234,50", "1234,50", "1234,50"},
        AmountCase{"GermanNegative", kGerman, "-1234.5", "-1.234,50", "1234,50", "-1234,50"},
        AmountCase{"GermanSmallNegative", kGerman, "-0.5", "-0,50", "0,50", "-0,50"},
        AmountCase{"HalfToEven", kGerman, "0.125", "0,12", "0,12", "0,12"},
        AmountCase{"HalfToEvenUp", kGerman, "0.135", "0,14", "0,14", "0,14"},
        AmountCase{"TinyNegativeIsZero", kGerman, "-0.004", "0,00", "0,00", "0,00"},
        AmountCase{"BeyondSixtyFourBits", kGerman, "12345678901234567890123.456", "12.345.678.901.234.567.890.123,46",
                   "12345678901234567890123,46", "12345678901234567890123,46"},
        AmountCase{"EnglishKeepsGroupingCommas", kEnglish, "-1234.5", "-1,234.50", "1,23450", "-1,23450"}),
    [](const ::testing::TestParamInfo<AmountCase> &info) { return std::string(info.param.name); });

// datevAmountString drops the sign, so datevPrefixString has to carry it: H below zero, S for zero
// and above. An export that uses one without the other would lose the direction of the amount.
// gobdAmountString keeps the minus sign in the text itself.
TEST(NumberAdditionsAmountTexts, DatevSignsAndZero)
{
    EXPECT_EQ(datevAmountString(dec("-1234.5"), kGerman), QStringLiteral("1234,50"));
    EXPECT_EQ(gobdAmountString(dec("-1234.5"), kGerman), QStringLiteral("-1234,50"));
    EXPECT_EQ(datevPrefixString(dec("-1234.5")), QStringLiteral("H"));
    EXPECT_EQ(datevPrefixString(dec("0")), QStringLiteral("S"));
    EXPECT_EQ(datevPrefixString(dec("12")), QStringLiteral("S"));
    EXPECT_EQ(gobdNonNullAmountString(dec("0"), kGerman), QStringLiteral(""));
    EXPECT_EQ(gobdNonNullAmountString(dec("0.5"), kGerman), QStringLiteral("0,50"));
}
