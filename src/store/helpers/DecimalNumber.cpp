/*
 * Reads, computes, rounds and prints base-10 numbers of limited precision. Results of parsing and
 * arithmetic go through normalized, which cuts them to 38 digits and turns values beyond the range
 * into not-a-number. Not-a-number is a flag beside a value that stays zero, so each operation has
 * to look at the flag before it uses the value. Powers of ten from one shared table move the
 * decimal point, both in normalized and in rounded.
 */
#include "store/helpers/DecimalNumber.h"

#include <QLocale>
#include <array>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace {
using Value = boost::multiprecision::number<boost::multiprecision::cpp_dec_float<38>, boost::multiprecision::et_off>;

// Keep this equal to the digit count in Value: normalized rounds to it.
constexpr int kSignificantDigits = 38;
// About the platform decimal's range: a 38-digit mantissa with an exponent up to 127 ...
constexpr long long kMaxOrder = 165;
// ... and down to -128.
constexpr int kMinExponent = -128;
// Beyond this a written exponent means overflow or zero whatever the mantissa says.
constexpr long long kExponentLimit = 100000;
// Digits read from a text beyond what the guard digits can use are dropped.
constexpr std::size_t kReadDigits = 64;
constexpr int kTableRange = 400;

// Powers of ten built from text, so they are exact (Boost's reciprocal is not always).
Value powerOfTen(int exponent)
{
    static const std::array<Value, 2 *kTableRange + 1> table = [] {
        std::array<Value, 2 * kTableRange + 1> powers;
        for (int e = -kTableRange; e <= kTableRange; ++e)
            powers[std::size_t(e + kTableRange)] = Value("1e" + std::to_string(e));
        return powers;
    }();
    // The shifts in normalized run from -128 to 128 and are found in the table; a large
    // fractionDigits passed to rounded can fall outside and has its power built on each call.
    if (exponent >= -kTableRange && exponent <= kTableRange)
        return table[std::size_t(exponent + kTableRange)];
    return Value("1e" + std::to_string(exponent));
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
} // namespace

DecimalNumber::DecimalNumber(qint64 value)
{
    *this = normalized(Value(value));
}

DecimalNumber DecimalNumber::fromDouble(double value)
{
    if (!std::isfinite(value))
        return notANumber();
    // The shortest text that reads back as the same double: 0.1 stays 0.1.
    return fromString(QString::number(value, 'g', QLocale::FloatingPointShortest));
}

// Takes one pass over sign, digits, point and exponent and ignores what follows. "-12.50" gives
// mantissa "1250" with exponent -2.
DecimalNumber DecimalNumber::fromString(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // value = mantissa × 10^exponent, mantissa without leading zeros.
    std::string mantissa;
    long long exponent = 0;
    bool anyDigit = false;
    auto takeDigit = [&](QChar c, bool afterPoint) {
        anyDigit = true;
        // A zero after the point counts even when it is not stored: "0.05" ends as mantissa "5"
        // with exponent -2.
        if (afterPoint)
            --exponent;
        if (mantissa.empty() && c == u'0')
            return;
        // A digit past the 64th is dropped but keeps its weight: before the point it raises the
        // exponent by one, after the point this cancels the lowering above.
        if (mantissa.size() < kReadDigits)
            mantissa.push_back(char(c.unicode()));
        else
            ++exponent;
    };
    for (; i < n && isAsciiDigit(text[i]); ++i)
        takeDigit(text[i], false);
    if (i < n && text[i] == u'.') {
        ++i;
        for (; i < n && isAsciiDigit(text[i]); ++i)
            takeDigit(text[i], true);
    }
    if (!anyDigit)
        return notANumber();
    // An "e" without digits behind it is ignored, so "2e" and "2e+" both read as 2.
    if (i + 1 < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        bool negativeExponent = false;
        if (text[j] == u'+' || text[j] == u'-') {
            negativeExponent = text[j] == u'-';
            ++j;
        }
        if (j < n && isAsciiDigit(text[j])) {
            long long written = 0;
            // The cap stops a long run of digits from overflowing the integer and still lies
            // beyond kExponentLimit.
            for (; j < n && isAsciiDigit(text[j]); ++j)
                written = std::min(written * 10 + text[j].digitValue(), kExponentLimit * 10);
            exponent += negativeExponent ? -written : written;
        }
    }
    // Only zeros were read, so the result is 0 whatever sign or exponent was written; this has to
    // come before the overflow test.
    if (mantissa.empty())
        return DecimalNumber();
    if (exponent > kExponentLimit)
        return notANumber();
    if (exponent < -kExponentLimit)
        return DecimalNumber();
    Value value(mantissa + "e" + std::to_string(exponent));
    return normalized(negative ? Value(-value) : value);
}

DecimalNumber DecimalNumber::notANumber()
{
    DecimalNumber number;
    number.m_nan = true;
    return number;
}

// Scales the value until its last kept digit is the unit, rounds to an integer and scales back.
// For 119 the order is 2 and the shift 35, which keeps 3 + 35 = 38 digits. The shift stops at 128,
// so very small values keep fewer digits and nothing finer than 10^-128.
DecimalNumber DecimalNumber::normalized(const Value &value)
{
    using boost::multiprecision::isfinite;
    if (!isfinite(value))
        return notANumber();
    if (value.is_zero())
        return DecimalNumber();
    const long long order = value.backend().order();
    if (order > kMaxOrder)
        return notANumber();
    const long long shift = std::min<long long>(kSignificantDigits - 1 - order, -kMinExponent);
    const Value rounded = boost::multiprecision::round(value * powerOfTen(int(shift))) * powerOfTen(int(-shift));
    DecimalNumber number;
    if (rounded.is_zero())
        return number;
    // Rounding can carry into a new leading digit, as 9.99 becomes 10, so the upper limit is
    // tested again.
    if (rounded.backend().order() > kMaxOrder)
        return notANumber();
    number.m_value = rounded;
    return number;
}

float DecimalNumber::floatValue() const
{
    return m_nan ? std::numeric_limits<float>::quiet_NaN() : m_value.convert_to<float>();
}

double DecimalNumber::doubleValue() const
{
    return m_nan ? std::numeric_limits<double>::quiet_NaN() : m_value.convert_to<double>();
}

QString DecimalNumber::toString() const
{
    if (m_nan)
        return QStringLiteral("NaN");
    if (m_value.is_zero())
        return QStringLiteral("0");
    // "-d.ddd…e±XX" with every significant digit, then the point moved into place.
    const std::string scientific = m_value.str(kSignificantDigits, std::ios_base::scientific);
    const std::size_t e = scientific.find('e');
    const bool negative = scientific.front() == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (scientific[i] != '.')
            digits.push_back(scientific[i]);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const long long pointAt = std::stoll(scientific.substr(e + 1)) + 1;
    std::string plain;
    if (pointAt <= 0)
        plain = "0." + std::string(std::size_t(-pointAt), '0') + digits;
    else if (std::size_t(pointAt) >= digits.size())
        plain = digits + std::string(std::size_t(pointAt) - digits.size(), '0');
    else
        plain = digits.substr(0, std::size_t(pointAt)) + "." + digits.substr(std::size_t(pointAt));
    return QString::fromLatin1(negative ? "-" + plain : plain);
}

// Moves the wanted digit to the unit, rounds to an integer and moves it back. A negative
// fractionDigits rounds to tens or hundreds: 1250 with -2 becomes 12.5, 13 and then 1300 under
// Plain.
DecimalNumber DecimalNumber::rounded(int fractionDigits, Rounding rounding) const
{
    if (m_nan)
        return *this;
    const Value scaled = m_value * powerOfTen(fractionDigits);
    Value whole;
    switch (rounding) {
    case Rounding::Plain:
        whole = boost::multiprecision::round(scaled);
        break;
    case Rounding::Down:
        whole = boost::multiprecision::floor(scaled);
        break;
    case Rounding::Up:
        whole = boost::multiprecision::ceil(scaled);
        break;
    case Rounding::HalfEven: {
        // The rest lies from 0 up to but not including 1, for negative amounts too. 2.5 has below
        // 2 and stays 2, 3.5 has below 3 and becomes 4, -2.5 has below -3 and becomes -2.
        const Value below = boost::multiprecision::floor(scaled);
        const Value rest = scaled - below;
        const Value half("0.5");
        if (rest > half)
            whole = below + 1;
        else if (rest < half)
            whole = below;
        else
            whole = boost::multiprecision::floor(below * half) * 2 == below ? below : Value(below + 1);
        break;
    }
    }
    return normalized(whole * powerOfTen(-fractionDigits));
}

DecimalNumber DecimalNumber::operator-() const
{
    if (m_nan || m_value.is_zero())
        return *this;
    DecimalNumber number;
    number.m_value = -m_value;
    return number;
}

DecimalNumber operator+(const DecimalNumber &a, const DecimalNumber &b)
{
    if (a.m_nan || b.m_nan)
        return DecimalNumber::notANumber();
    return DecimalNumber::normalized(a.m_value + b.m_value);
}

DecimalNumber operator-(const DecimalNumber &a, const DecimalNumber &b)
{
    if (a.m_nan || b.m_nan)
        return DecimalNumber::notANumber();
    return DecimalNumber::normalized(a.m_value - b.m_value);
}

DecimalNumber operator*(const DecimalNumber &a, const DecimalNumber &b)
{
    if (a.m_nan || b.m_nan)
        return DecimalNumber::notANumber();
    return DecimalNumber::normalized(a.m_value * b.m_value);
}

DecimalNumber operator/(const DecimalNumber &a, const DecimalNumber &b)
{
    if (a.m_nan || b.m_nan || b.m_value.is_zero())
        return DecimalNumber::notANumber();
    return DecimalNumber::normalized(a.m_value / b.m_value);
}

bool operator==(const DecimalNumber &a, const DecimalNumber &b)
{
    // Comparing the values alone would make not-a-number equal to 0.
    if (a.m_nan || b.m_nan)
        return a.m_nan == b.m_nan;
    return a.m_value == b.m_value;
}

std::partial_ordering operator<=>(const DecimalNumber &a, const DecimalNumber &b)
{
    // All four of <, <=, > and >= are then false, so a <= a fails for not-a-number although a == a
    // holds.
    if (a.m_nan || b.m_nan)
        return std::partial_ordering::unordered;
    if (a.m_value < b.m_value)
        return std::partial_ordering::less;
    if (a.m_value > b.m_value)
        return std::partial_ordering::greater;
    return std::partial_ordering::equivalent;
}

std::ostream &operator<<(std::ostream &stream, const DecimalNumber &number)
{
    return stream << number.toString().toStdString();
}
