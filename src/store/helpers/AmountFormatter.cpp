/*
 * Rounds a decimal to cents, splits its plain text at the point and writes both halves again with
 * the locale's digits, separators and sign. The amount stays text or integer on the way, so no
 * binary fraction can alter it.
 */
#include "store/helpers/AmountFormatter.h"

#include "store/helpers/DecimalNumber.h"

namespace {
// Integer parts this long still fit QLocale's integer formatting.
constexpr qsizetype kLocaleIntegerDigits = 18;
} // namespace

AmountFormatter::AmountFormatter(const QLocale &locale) : m_locale(locale)
{
    // Clears options such as OmitGroupSeparator that the given locale may carry, which would drop
    // the grouping.
    m_locale.setNumberOptions(QLocale::DefaultNumberOptions);
}

QString AmountFormatter::stringFromNumber(const DecimalNumber &number) const
{
    if (number.isNaN())
        return QStringLiteral("NaN");
    const DecimalNumber cents = number.rounded(2, DecimalNumber::Rounding::HalfEven);
    QString plain = cents.toString();
    const bool negative = plain.startsWith(QLatin1Char('-'));
    if (negative)
        plain.remove(0, 1);
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    const QString integerDigits = point < 0 ? plain : plain.left(point);
    // "1234.5" yields "5", padded to "50"; a text without a point yields "00".
    const QString fractionDigits = (point < 0 ? QString() : plain.mid(point + 1)).leftJustified(2, QLatin1Char('0'));

    QString integerPart;
    if (integerDigits.size() <= kLocaleIntegerDigits) {
        integerPart = m_locale.toString(integerDigits.toULongLong());
    } else {
        // Beyond 64 bits: groups of three, the common rule.
        for (qsizetype i = 0; i < integerDigits.size(); ++i) {
            // Counts the digits still to come: of 19 digits, 18 remain at i = 1, so the first
            // separator follows the first digit.
            if (i > 0 && (integerDigits.size() - i) % 3 == 0)
                integerPart += m_locale.groupSeparator();
            integerPart += m_locale.toString(integerDigits[i].digitValue());
        }
    }
    QString fractionPart;
    for (QChar digit : fractionDigits)
        fractionPart += m_locale.toString(digit.digitValue());
    return (negative ? m_locale.negativeSign() : QString()) + integerPart + m_locale.decimalPoint() + fractionPart;
}
