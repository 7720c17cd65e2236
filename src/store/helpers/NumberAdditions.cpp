/*
 * Computes net, gross and tax amounts, rounds them and turns them into export texts, as small
 * functions on top of DecimalNumber. The percentage functions ask isMissing before they touch the
 * percentage, and the tax functions build on the net and gross ones. Sign and zero tests go
 * through floatValue, so they are false for not-a-number. Export texts are formatted by an
 * AmountFormatter first and then filtered by keepOnlyCharacters.
 */
#include "store/helpers/NumberAdditions.h"

#include "localisation/QXLocalizationDictionary.h"
#include "store/helpers/StringParse.h"

#include <QtDebug>

namespace {
// A false result means that the percentage holds a number and may be dereferenced.
bool isMissing(const Percentage &percentage)
{
    return !percentage || percentage->isNaN();
}

const DecimalNumber &one()
{
    static const DecimalNumber value(1);
    return value;
}
} // namespace

DecimalNumber decimalNumber(qint64 value)
{
    return DecimalNumber(value);
}

DecimalNumber decimalNumber(double value)
{
    return DecimalNumber::fromDouble(value);
}

DecimalNumber decimalNumberInverted(qint64 value)
{
    return invertedDecimalNumber(decimalNumber(value));
}

DecimalNumber decimalNumberInverted(double value)
{
    return invertedDecimalNumber(decimalNumber(value));
}

bool invertedBOOLNumber(bool value)
{
    return !value;
}

QString boolStringValue(bool value)
{
    return localizedString(value ? QStringLiteral("BOOL_STRING_TRUE") : QStringLiteral("BOOL_STRING_FALSE"));
}

QString boolStringValueInverted(bool value)
{
    return boolStringValue(!value);
}

DecimalNumber percentNumber(const DecimalNumber &number)
{
    return number * DecimalNumber(100);
}

// Only values above 1 count as whole percents: 19 becomes 0.19, while 0.19 stays and 1 stays as
// 100 %.
DecimalNumber percentArchiveDecimalNumber(const DecimalNumber &number)
{
    const DecimalNumber fraction = number.floatValue() > 1.0f ? number / DecimalNumber(100) : number;
    return fraction.rounded(4, DecimalNumber::Rounding::Plain);
}

DecimalNumber invertedDecimalNumber(const DecimalNumber &number)
{
    return -number;
}

DecimalNumber decimalNumberFromAddedDecimalArray(const QList<DecimalNumber> &numbers)
{
    DecimalNumber sum;
    // A single not-a-number in the list makes the whole sum not-a-number.
    for (const DecimalNumber &number : numbers)
        sum = sum + number;
    return sum;
}

DecimalNumber onlyPositiveDecimalNumber(const DecimalNumber &number)
{
    return number.floatValue() < 0.0f ? invertedDecimalNumber(number) : number;
}

DecimalNumber onlyNegativeDecimalNumber(const DecimalNumber &number)
{
    return number.floatValue() > 0.0f ? invertedDecimalNumber(number) : number;
}

DecimalNumber decimalNumberCalculatePercentage(const DecimalNumber &number, const Percentage &percentage)
{
    return isMissing(percentage) ? DecimalNumber() : number * *percentage;
}

DecimalNumber grossAmountDecimalNumberCalculatingPercentage(const DecimalNumber &number, const Percentage &percentage)
{
    return isMissing(percentage) ? DecimalNumber() : number * (one() + *percentage);
}

DecimalNumber netAmountDecimalNumberCalculatingPercentage(const DecimalNumber &number, const Percentage &percentage)
{
    return isMissing(percentage) ? DecimalNumber() : number / (one() + *percentage);
}

// 119 with 0.19 has the net amount 100 and so the tax 19. The missing case needs its own test
// here, because the net amount would be 0 and the whole number would come out as tax.
DecimalNumber netTaxAmountDecimalNumberCalculatingPercentage(const DecimalNumber &number, const Percentage &percentage)
{
    return isMissing(percentage) ? DecimalNumber()
                                 : number - netAmountDecimalNumberCalculatingPercentage(number, percentage);
}

DecimalNumber grossTaxAmountDecimalNumberCalculatingPercentage(const DecimalNumber &number,
                                                               const Percentage &percentage)
{
    // 100 with 0.19 gives 100 - 119 = -19, which the inversion turns into 19.
    return isMissing(percentage)
               ? DecimalNumber()
               : invertedDecimalNumber(number - grossAmountDecimalNumberCalculatingPercentage(number, percentage));
}

// A missing percentage adds 0, so the number keeps its value.
DecimalNumber decimalNumberByAddingPercentage(const DecimalNumber &number, const Percentage &percentage)
{
    return number + decimalNumberCalculatePercentage(number, percentage);
}

// Returns the part taken off, not what remains: 119 with 0.19 gives 19. For a missing percentage
// net is 0 and the whole number comes back.
DecimalNumber decimalNumberByDeductingPercentage(const DecimalNumber &number, const Percentage &percentage)
{
    const DecimalNumber net = netAmountDecimalNumberCalculatingPercentage(number, percentage);
    qInfo().noquote() << "aDiff:" << net.toString();
    return number - net;
}

DecimalNumber scaleZeroRoundedDecimalNumber(const DecimalNumber &number)
{
    return number.rounded(0, DecimalNumber::Rounding::Plain);
}

DecimalNumber scaleOneRoundedDecimalNumber(const DecimalNumber &number)
{
    return number.rounded(1, DecimalNumber::Rounding::Plain);
}

DecimalNumber scaleTwoRoundedDecimalNumber(const DecimalNumber &number)
{
    return number.rounded(2, DecimalNumber::Rounding::Plain);
}

DecimalNumber scaleThreeRoundedDecimalNumber(const DecimalNumber &number)
{
    return number.rounded(3, DecimalNumber::Rounding::Plain);
}

DecimalNumber scaleFourRoundedDecimalNumber(const DecimalNumber &number)
{
    return number.rounded(4, DecimalNumber::Rounding::Plain);
}

// Down means toward negative infinity, so -12.01 gives -13.
DecimalNumber incomeDeclarationRoundedNumber(const DecimalNumber &number)
{
    return number.rounded(0, DecimalNumber::Rounding::Down);
}

// Up between two inversions acts like rounding down: -12.01 passes through 12.01 and 13 to -13,
// while 12.01 passes through -12.01 and -12 to 12.
DecimalNumber expenseDeclarationRoundedNumber(const DecimalNumber &number)
{
    return invertedDecimalNumber(invertedDecimalNumber(number).rounded(0, DecimalNumber::Rounding::Up));
}

AmountFormatter decimalFormatter(const QLocale &locale)
{
    return AmountFormatter(locale);
}

// A formatted "-1.234,50" becomes "1234,50". The locale has to use the comma as its decimal
// separator, because a full stop is filtered out.
QString datevAmountString(const DecimalNumber &number, const QLocale &locale)
{
    return keepOnlyCharacters(decimalFormatter(locale).stringFromNumber(number), KeptCategories::DecimalDigits, u",");
}

QString gobdAmountString(const DecimalNumber &number, const QLocale &locale)
{
    return keepOnlyCharacters(decimalFormatter(locale).stringFromNumber(number), KeptCategories::DecimalDigits, u",-");
}

QString gobdNonNullAmountString(const DecimalNumber &number, const QLocale &locale)
{
    // Not-a-number does not equal 0 and therefore goes on to gobdAmountString.
    return number.floatValue() == 0.0f ? QStringLiteral("") : gobdAmountString(number, locale);
}

QString datevPrefixString(const DecimalNumber &number)
{
    // Zero gets "S".
    return number.floatValue() < 0.0f ? QStringLiteral("H") : QStringLiteral("S");
}
