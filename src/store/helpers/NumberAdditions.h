#pragma once

// Amounts, percentages and yes/no values: net and gross amounts, tax shares, rounding for
// tax declarations and amount texts for DATEV and GoBD exports. A percentage p is a
// fraction (0.19 for 19 %); a missing percentage is none or not-a-number and gives 0.

#include "store/helpers/AmountFormatter.h"
#include "store/helpers/DecimalNumber.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <concepts>
#include <optional>

using Percentage = std::optional<DecimalNumber>;

// Boxed numbers.
DecimalNumber decimalNumber(qint64 value);
DecimalNumber decimalNumber(double value);
template<std::integral T>
DecimalNumber decimalNumber(T value)
{
    return decimalNumber(qint64(value));
}
// Times -1.
DecimalNumber decimalNumberInverted(qint64 value);
DecimalNumber decimalNumberInverted(double value);
bool invertedBOOLNumber(bool value);
// The localised text of "BOOL_STRING_TRUE" or "BOOL_STRING_FALSE".
QString boolStringValue(bool value);
QString boolStringValueInverted(bool value);

// Times 100.
DecimalNumber percentNumber(const DecimalNumber &number);
// A percentage as stored: divided by 100 when above 1, then 4 fraction digits.
DecimalNumber percentArchiveDecimalNumber(const DecimalNumber &number);
// Times -1.
DecimalNumber invertedDecimalNumber(const DecimalNumber &number);
// The sum, 0 for an empty list.
DecimalNumber decimalNumberFromAddedDecimalArray(const QList<DecimalNumber> &numbers);
// Made positive (negative) when it is not.
DecimalNumber onlyPositiveDecimalNumber(const DecimalNumber &number);
DecimalNumber onlyNegativeDecimalNumber(const DecimalNumber &number);
// number × p.
DecimalNumber decimalNumberCalculatePercentage(const DecimalNumber &number, const Percentage &percentage);
// number × (1 + p).
DecimalNumber grossAmountDecimalNumberCalculatingPercentage(const DecimalNumber &number, const Percentage &percentage);
// number / (1 + p); not-a-number for p = -1.
DecimalNumber netAmountDecimalNumberCalculatingPercentage(const DecimalNumber &number, const Percentage &percentage);
// The tax inside a gross amount: number − net amount.
DecimalNumber netTaxAmountDecimalNumberCalculatingPercentage(const DecimalNumber &number, const Percentage &percentage);
// The tax on top of a net amount: gross amount − number.
DecimalNumber grossTaxAmountDecimalNumberCalculatingPercentage(const DecimalNumber &number,
                                                               const Percentage &percentage);
// number + number × p.
DecimalNumber decimalNumberByAddingPercentage(const DecimalNumber &number, const Percentage &percentage);
// number − net amount; logs the net amount.
DecimalNumber decimalNumberByDeductingPercentage(const DecimalNumber &number, const Percentage &percentage);

// Rounded to 0 … 4 fraction digits, a half away from zero.
DecimalNumber scaleZeroRoundedDecimalNumber(const DecimalNumber &number);
DecimalNumber scaleOneRoundedDecimalNumber(const DecimalNumber &number);
DecimalNumber scaleTwoRoundedDecimalNumber(const DecimalNumber &number);
DecimalNumber scaleThreeRoundedDecimalNumber(const DecimalNumber &number);
DecimalNumber scaleFourRoundedDecimalNumber(const DecimalNumber &number);
// Income rounded down to whole units (12.99 gives 12).
DecimalNumber incomeDeclarationRoundedNumber(const DecimalNumber &number);
// An expense rounded away from zero to whole units (-12.01 gives -13).
DecimalNumber expenseDeclarationRoundedNumber(const DecimalNumber &number);

AmountFormatter decimalFormatter(const QLocale &locale = QLocale());
// The amount text with decimal digits and commas only (no sign: see datevPrefixString).
QString datevAmountString(const DecimalNumber &number, const QLocale &locale = QLocale());
// The amount text with decimal digits, commas and hyphen-minus only.
QString gobdAmountString(const DecimalNumber &number, const QLocale &locale = QLocale());
// gobdAmountString, or the empty text for 0.
QString gobdNonNullAmountString(const DecimalNumber &number, const QLocale &locale = QLocale());
// "H" for a negative amount, else "S".
QString datevPrefixString(const DecimalNumber &number);
