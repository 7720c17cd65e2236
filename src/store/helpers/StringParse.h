#pragma once

// The program's own text operations. Each takes a text, leaves it unchanged and returns a
// new value. Lengths, positions and cuts count UTF-16 units; letters, digits and capitals
// are told by their Unicode general category, never by ASCII ranges. A null QString is a
// missing text.

#include "store/helpers/DecimalNumber.h"
#include "store/helpers/UserCalendar.h"

#include <QDateTime>
#include <QSizeF>
#include <QString>
#include <QStringView>
#include <optional>

class QFont;

// Which categories a keep filter lets through besides its extra characters.
enum class KeptCategories {
    None,
    LettersAndDigits, // L, M and N
    DecimalDigits,    // Nd
};

// Every character outside the categories and `extra` is removed; the rest close up in order.
// Works on whole code points, so a surrogate pair is kept or removed as one character.
QString keepOnlyCharacters(const QString &text, KeptCategories categories, QStringView extra = {});

// The empty text for a missing text, else the text unchanged.
QString nonNilString(const QString &text);
// Letters, digits and the export punctuation set only.
QString csvString(const QString &text);
// csvString, cut to `index` units plus the ellipsis text when `shorten` and it is longer
// than index + 1 (index − 25 units when it holds 11 or more capitals).
QString csvStringIsShortened(const QString &text, bool shorten, quint64 index);
// Letters, digits and ".-_ " only: a file name part without path separators.
QString allowedPathString(const QString &text);
// The extension badge: upper case, cut to 3 units plus the ellipsis text from 6 units on.
QString extensionUPPERCASEString(const QString &text);

// csvString in double quotation marks, or the empty text.
QString csvStringExclamation(const QString &text);
// Transliterated to 7-bit ASCII.
QString gobdString(const QString &text);
QString gobdWithoutBreaksString(const QString &text);
QString gobdStringExclamation(const QString &text);
// German umlauts, currency and link prefixes replaced for plain-text exports; logs the text.
QString umlautString(const QString &text);
// Umlauts, ß and currency signs spelled out in ASCII.
QString deumlautizedString(const QString &text);
// Every line feed preceded by a carriage return.
QString crlfString(const QString &text);
// Letters, digits and "+-/*%" only.
QString datevStringString(const QString &text);
// Letters and digits only.
QString eslString(const QString &text);
// Decimal digits and ".,-" only.
QString onlyNumbersString(const QString &text);
// Decimal digits only.
QString pureDigitsString(const QString &text);
QString accountNumberAsPureDigits(const QString &text);
// Without spaces (U+0020); other white space stays.
QString nonWhiteSpaceString(const QString &text);
// The empty text when the leading number of onlyNumbersString is 0, else the text.
QString greaterThanNullNumberString(const QString &text);
// Units from 127 up written as "\u%04x".
QString escapedUnicode(const QString &text);
// The text after a lossless UTF-8 round trip; none when it holds a lone surrogate.
std::optional<QString> archiverSanitizedString(const QString &text);
// Each full-stop separated piece localised.
QString localizedKeyPath(const QString &text);
// The name of an EC sales list kind letter ("D", "L", "S").
QString eslKindString(const QString &text);

// 999 without digits, 0 for fewer than 4 digits, else the first digit.
int accountClass(const QString &text);
// The given width and the height the text needs in `font` at that width.
QSizeF sizeWithWidth(const QString &text, float width, const QFont &font);
// The date of the last thing the data detector finds; none when that is no date.
std::optional<QDateTime> dateFromString(const QString &text, const UserCalendar &calendar = currentCalendar());
// An amount written in German or English style; NaN without digits, none for the empty text.
std::optional<DecimalNumber> decimalNumberFromString(const QString &text);
// A percentage as a fraction (19 % gives 0.19); none for the empty text.
std::optional<DecimalNumber> percentDecimalNumberFromString(const QString &text);
