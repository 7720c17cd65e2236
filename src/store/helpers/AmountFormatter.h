#pragma once

#include <QLocale>
#include <QString>

class DecimalNumber;

// Writes amounts in the user's locale with exactly 2 fraction digits and grouping
// separators, a half to the even neighbour: 1234.5 is "1.234,50" in German, 0.125 "0,12".
// Our own because QLocale writes only binary doubles, which cannot hold every amount.
class AmountFormatter
{
public:
    explicit AmountFormatter(const QLocale &locale = QLocale());

    QString stringFromNumber(const DecimalNumber &number) const;
    QLocale locale() const { return m_locale; }

private:
    QLocale m_locale;
};
