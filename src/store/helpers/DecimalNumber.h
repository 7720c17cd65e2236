#pragma once

#include <QString>
#include <QtGlobal>
#include <boost/multiprecision/cpp_dec_float.hpp>
#include <compare>
#include <iosfwd>

// An exact base-10 number of up to 38 significant digits with a not-a-number value, for
// amounts and percentages: 0.1 + 0.2 is 0.3. Built on Boost's cpp_dec_float because Qt has
// no decimal type and binary floating point cannot hold cents exactly; Boost computes with
// guard digits and every result is rounded (half away from zero) to 38 digits, so exact
// quotients such as 119 / 1.19 come out exact. Overflow past the range of 38 digits with
// exponents from -128 to 127, and division by zero, give not-a-number rather than an error.
class DecimalNumber
{
public:
    enum class Rounding {
        Plain,   // to nearest, a half away from zero
        Down,    // toward negative infinity
        Up,      // toward positive infinity
        HalfEven // to nearest, a half to the even neighbour
    };

    DecimalNumber() = default; // zero
    explicit DecimalNumber(qint64 value);
    static DecimalNumber fromDouble(double value);
    // Reads the leading decimal number of `text` ("-12.50", "1e3", "  7"), full stop as
    // decimal point; not-a-number when the text does not start with one.
    static DecimalNumber fromString(QStringView text);
    static DecimalNumber notANumber();

    bool isNaN() const { return m_nan; }
    bool isZero() const { return !m_nan && m_value.is_zero(); }
    float floatValue() const;
    double doubleValue() const;
    // Plain digits with a full stop and no exponent ("1234.56", "-0.5", "100"); "NaN".
    QString toString() const;

    DecimalNumber rounded(int fractionDigits, Rounding rounding) const;

    DecimalNumber operator-() const;
    friend DecimalNumber operator+(const DecimalNumber &a, const DecimalNumber &b);
    friend DecimalNumber operator-(const DecimalNumber &a, const DecimalNumber &b);
    friend DecimalNumber operator*(const DecimalNumber &a, const DecimalNumber &b);
    friend DecimalNumber operator/(const DecimalNumber &a, const DecimalNumber &b);

    // Value equality; not-a-number equals itself so that it can be looked for in lists.
    friend bool operator==(const DecimalNumber &a, const DecimalNumber &b);
    // Not-a-number is unordered against everything.
    friend std::partial_ordering operator<=>(const DecimalNumber &a, const DecimalNumber &b);

private:
    using Value =
        boost::multiprecision::number<boost::multiprecision::cpp_dec_float<38>, boost::multiprecision::et_off>;
    static DecimalNumber normalized(const Value &value);

    Value m_value;
    bool m_nan = false;
};

std::ostream &operator<<(std::ostream &stream, const DecimalNumber &number);
