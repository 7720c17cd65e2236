/*
 * Cleans, shortens and transliterates texts for exports and reads dates, amounts and percentages
 * out of free text. Most cleaning functions are a call to keepOnlyCharacters with a different set
 * of kept characters, and it walks the text by whole code points so that surrogate pairs stay
 * together. The gobd functions form a chain: special characters are spelled out, the rest is
 * forced to ASCII, then the export filter and the quotes follow. The reading functions return none
 * for empty text, while a number text without digits gives not-a-number.
 */
#include "store/helpers/StringParse.h"

#include "localisation/QXLocalizationDictionary.h"
#include "store/helpers/DataDetector.h"

#include <QFont>
#include <QList>
#include <QPair>
#include <QTextDocument>
#include <QtDebug>

namespace {
const QString kEllipsisKey = QStringLiteral("PRINTOUT_LOCALIZED_ELLIPSES");

// The 51 characters that export summaries keep besides letters and digits.
const QString &exportPunctuation()
{
    // The set has no double quote, so quoted can wrap a filtered text without escaping anything.
    // It has no line break or tab either, which is how csvString removes them. Each entry must be
    // a single UTF-16 unit, because keepOnlyCharacters looks up nothing longer.
    static const QString set = QString::fromUtf16(u"_,.;\u00B7'=+-\u00A7\u2022@#$\u20AC\u00A5\u00A3\u20BD\u20A8\u20A4"
                                                  u"\u20AD\u20B1\u20BA\u00A2\u0E3F\u20A0\u20A3\u20B0\u20A7\u20AF\u20B6"
                                                  u"\u20B3\u00AE\u00A9\u2117\u2122\u2120()[]&/|<>?!%\u2026 ");
    return set;
}

// Marks count as letters so that an accent stored as a separate character stays with its base
// letter.
bool isLetterOrDigit(char32_t codePoint)
{
    switch (QChar::category(codePoint)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

bool isUpperCaseLetter(char32_t codePoint)
{
    const QChar::Category category = QChar::category(codePoint);
    return category == QChar::Letter_Uppercase || category == QChar::Letter_Titlecase;
}

// Calls `visit(codePoint, position, length)` for each character; a lone surrogate is a
// character of its own (category Cs).
template<typename Visit>
void forEachCodePoint(const QString &text, Visit visit)
{
    // The step is 1 or 2 units, so the loop body advances i itself.
    for (qsizetype i = 0; i < text.size();) {
        const QChar unit = text[i];
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            visit(QChar::surrogateToUcs4(unit, text[i + 1]), i, qsizetype(2));
            i += 2;
        } else {
            visit(char32_t(unit.unicode()), i, qsizetype(1));
            ++i;
        }
    }
}

// The first `length` units, one fewer when the cut would split a surrogate pair.
QString leftWhole(const QString &text, qsizetype length)
{
    if (length > 0 && length < text.size() && text[length - 1].isHighSurrogate() && text[length].isLowSurrogate())
        --length;
    return text.left(length);
}

QString quoted(const QString &text)
{
    // Empty text stays empty instead of becoming a pair of quotes.
    return text.isEmpty() ? text : QLatin1Char('"') + text + QLatin1Char('"');
}

QString capitalized(const QString &text)
{
    // Changes the case of the rest as well, so "EUR" becomes "Eur".
    return text.left(1).toUpper() + text.mid(1).toLower();
}

// Like reading a float from text: an optional sign, digits with a full stop, 0 without any.
float leadingFloat(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    auto isDigit = [&](qsizetype at) { return at < text.size() && text[at] >= u'0' && text[at] <= u'9'; };
    bool anyDigit = false;
    for (; isDigit(i); ++i)
        anyDigit = true;
    if (i < text.size() && text[i] == u'.')
        for (++i; isDigit(i); ++i)
            anyDigit = true;
    // A lone sign or point counts as 0; otherwise only the part scanned so far is converted,
    // because toFloat fails on trailing text.
    return anyDigit ? text.mid(start, i - start).toFloat() : 0.0f;
}

// Compatibility decomposition drops accents (é becomes e); what has no ASCII form is "?".
QString lossyAscii(const QString &text)
{
    QString ascii;
    // é splits into e and a non-spacing mark, and the mark is dropped without a "?". Each other
    // character outside ASCII gives one "?", so ½, which splits into 1, a fraction slash and 2,
    // ends as "1?2".
    forEachCodePoint(text.normalized(QString::NormalizationForm_KD), [&](char32_t codePoint, qsizetype, qsizetype) {
        if (codePoint < 128)
            ascii.append(QChar(char16_t(codePoint)));
        else if (QChar::category(codePoint) != QChar::Mark_NonSpacing)
            ascii.append(QLatin1Char('?'));
    });
    return nonNilString(ascii);
}
} // namespace

QString keepOnlyCharacters(const QString &text, KeptCategories categories, QStringView extra)
{
    // Starting from an empty text rather than a null one means the result is not null even when
    // nothing is kept.
    QString kept(QStringLiteral(""));
    kept.reserve(text.size());
    forEachCodePoint(text, [&](char32_t codePoint, qsizetype position, qsizetype length) {
        bool keep = false;
        switch (categories) {
        case KeptCategories::None:
            break;
        case KeptCategories::LettersAndDigits:
            keep = isLetterOrDigit(codePoint);
            break;
        case KeptCategories::DecimalDigits:
            keep = QChar::category(codePoint) == QChar::Number_DecimalDigit;
            break;
        }
        // Only single units are looked up in extra, which makes the cast to char16_t lossless. A
        // lone surrogate fits no category here and is dropped unless extra names it.
        if (!keep && length == 1)
            keep = extra.contains(QChar(char16_t(codePoint)));
        if (keep)
            kept.append(QStringView(text).mid(position, length));
    });
    return kept;
}

QString nonNilString(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

QString csvString(const QString &text)
{
    return keepOnlyCharacters(text, KeptCategories::LettersAndDigits, exportPunctuation());
}

QString csvStringIsShortened(const QString &text, bool shorten, quint64 index)
{
    const QString csv = csvString(text);
    // A text that is just one unit too long stays whole. The size must be compared with index
    // before the subtraction, which would wrap around in unsigned arithmetic.
    if (!shorten || quint64(csv.size()) <= index || quint64(csv.size()) - index <= 1)
        return csv;
    // Capitals are counted over the whole filtered text, including the part that will be cut off.
    int capitals = 0;
    forEachCodePoint(csv, [&](char32_t codePoint, qsizetype, qsizetype) {
        if (isUpperCaseLetter(codePoint))
            ++capitals;
    });
    // Capitals are wider, so a text full of them gets less room.
    quint64 cut = index;
    // With 11 or more capitals an index of 40 cuts at 15 and an index of 20 cuts at 10. The test
    // against 26 also keeps the unsigned subtraction from wrapping. The ellipsis is added on top
    // of the cut length.
    if (capitals >= 11)
        cut = index >= 26 ? index - 25 : 10;
    return leftWhole(csv, qsizetype(cut)) + localizedString(kEllipsisKey);
}

// Slashes are not kept, so "a/b.pdf" becomes "ab.pdf".
QString allowedPathString(const QString &text)
{
    return keepOnlyCharacters(text, KeptCategories::LettersAndDigits, u".-_ ");
}

QString extensionUPPERCASEString(const QString &text)
{
    const QString extension = nonNilString(text);
    // Up to 5 units are shown in full, so "jpeg" gives "JPEG"; "numbers" gives "NUM" and the
    // ellipsis.
    if (extension.size() < 6)
        return extension.toUpper();
    return (leftWhole(extension, 3) + localizedString(kEllipsisKey)).toUpper();
}

QString csvStringExclamation(const QString &text)
{
    return quoted(csvString(text));
}

QString gobdString(const QString &text)
{
    // The order matters: lossyAscii alone would turn ü into u and € into "?", whereas "für 5 €"
    // now becomes "fuer 5 EUR".
    return lossyAscii(deumlautizedString(nonNilString(text)));
}

QString gobdWithoutBreaksString(const QString &text)
{
    // The filter runs last and keeps "?", so the marks left by lossyAscii stay visible while line
    // breaks disappear.
    return csvString(gobdString(text));
}

QString gobdStringExclamation(const QString &text)
{
    return quoted(gobdWithoutBreaksString(text));
}

QString umlautString(const QString &text)
{
    QString result = nonNilString(text);
    qInfo().noquote() << "string:" << result;
    static const QList<QPair<QString, QString>> replacements{
        {QStringLiteral("\t"), QStringLiteral("")},          {QStringLiteral("ß"), QStringLiteral("ss")},
        {QStringLiteral("ä"), QStringLiteral("ae")},         {QStringLiteral("ü"), QStringLiteral("ue")},
        {QStringLiteral("ö"), QStringLiteral("oe")},         {QStringLiteral("Ä"), QStringLiteral("AE")},
        {QStringLiteral("Ü"), QStringLiteral("UE")},         {QStringLiteral("Ö"), QStringLiteral("OE")},
        {QStringLiteral("€"), QStringLiteral("EUR")},        {QStringLiteral("$"), QStringLiteral("DOLLAR")},
        {QStringLiteral("@"), QStringLiteral("(at)")},       {QStringLiteral("https://"), QStringLiteral("www.")},
        {QStringLiteral("http://"), QStringLiteral("www.")}, {QStringLiteral("/)"), QStringLiteral(")")},
        {QStringLiteral("|"), QStringLiteral("-")},          {QStringLiteral("·"), QStringLiteral("-")},
    };
    // The pairs run one after the other over the whole text, so a new pair must not have a key
    // that an earlier replacement produces. Capitals become "AE" here, where deumlautizedString
    // writes "Ae".
    for (const auto &[from, to] : replacements)
        result.replace(from, to);
    return result;
}

QString deumlautizedString(const QString &text)
{
    static const QList<QPair<QString, QString>> table{
        {QStringLiteral("$"), QStringLiteral("USD")},      {QStringLiteral("@"), QStringLiteral("(at)")},
        {QStringLiteral("|"), QStringLiteral("-")},        {QStringLiteral("£"), QStringLiteral("POUND")},
        {QStringLiteral("§"), QStringLiteral("Paragraf")}, {QStringLiteral("·"), QStringLiteral("-")},
        {QStringLiteral("ß"), QStringLiteral("ss")},       {QStringLiteral("ä"), QStringLiteral("ae")},
        {QStringLiteral("ö"), QStringLiteral("oe")},       {QStringLiteral("ü"), QStringLiteral("ue")},
        {QStringLiteral("₤"), QStringLiteral("POUND")},    {QStringLiteral("€"), QStringLiteral("EUR")},
    };
    QString result = text;
    // For signs such as § or | the upper-case form is the key itself, so only the first
    // replacement applies to them.
    for (const auto &[key, value] : table) {
        result.replace(key, value);
        // The capital form too (Ä gives Ae). An upper-case form that is already ASCII (SS
        // for ß) is left alone: replacing it would turn KASSE into KASse.
        const QString upper = key.toUpper();
        bool isAscii = true;
        for (QChar c : upper)
            isAscii = isAscii && c.unicode() < 128;
        if (upper != key && !isAscii)
            result.replace(upper, capitalized(value));
    }
    return result;
}

QString crlfString(const QString &text)
{
    // Expects bare line feeds: a carriage return already in the text stays and another one is
    // added.
    return nonNilString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QString datevStringString(const QString &text)
{
    return keepOnlyCharacters(text, KeptCategories::LettersAndDigits, u"+-/*%");
}

QString eslString(const QString &text)
{
    return keepOnlyCharacters(text, KeptCategories::LettersAndDigits);
}

QString onlyNumbersString(const QString &text)
{
    return keepOnlyCharacters(text, KeptCategories::DecimalDigits, u".,-");
}

QString pureDigitsString(const QString &text)
{
    return keepOnlyCharacters(text, KeptCategories::DecimalDigits);
}

QString accountNumberAsPureDigits(const QString &text)
{
    return pureDigitsString(text);
}

QString nonWhiteSpaceString(const QString &text)
{
    // Removes U+0020 only; tabs and no-break spaces stay.
    return nonNilString(text).remove(QLatin1Char(' '));
}

QString greaterThanNullNumberString(const QString &text)
{
    // The filtered text serves only for the test against zero; a text that passes is returned as
    // it came, with currency signs and spaces.
    return leadingFloat(onlyNumbersString(text)) == 0.0f ? QStringLiteral("") : text;
}

QString escapedUnicode(const QString &text)
{
    QString escaped(QStringLiteral(""));
    for (QChar unit : text) {
        if (unit.unicode() < 127)
            escaped.append(unit);
        else
            escaped.append(QStringLiteral("\\u%1").arg(uint(unit.unicode()), 4, 16, QLatin1Char('0')));
    }
    return escaped;
}

std::optional<QString> archiverSanitizedString(const QString &text)
{
    // Every valid UTF-16 text survives a UTF-8 round trip unchanged; a lone surrogate has
    // no UTF-8 form.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skips the low half of a valid pair, which the next round would otherwise take for a lone
        // surrogate.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return std::nullopt;
    }
    return QString::fromUtf8(text.toUtf8());
}

QString localizedKeyPath(const QString &text)
{
    // Each piece between full stops is looked up as a key of its own, and the pieces keep their
    // order.
    QStringList pieces = text.split(QLatin1Char('.'));
    for (QString &piece : pieces)
        piece = localizedString(piece);
    return pieces.join(QLatin1Char('.'));
}

QString eslKindString(const QString &text)
{
    // The comparison is exact, so a lower-case "d" or a code with a space gives the empty text.
    if (text == u"D")
        return QStringLiteral("Dreiecksgeschäft");
    if (text == u"L")
        return QStringLiteral("Innergemeinschaftliche Lieferung");
    if (text == u"S")
        return QStringLiteral("Sonstige Leistung");
    return QStringLiteral("");
}

int accountClass(const QString &text)
{
    // The class is the first digit of a number with at least 4 digits: "4400" gives 4 and "440"
    // gives 0. 999 marks a text without digits, a value that no digit can produce.
    const QString digits = accountNumberAsPureDigits(text);
    if (digits.isEmpty())
        return 999;
    if (digits.size() < 4)
        return 0;
    return QChar::digitValue(digits.at(0).isHighSurrogate() && digits.size() > 1
                                 ? QChar::surrogateToUcs4(digits.at(0), digits.at(1))
                                 : char32_t(digits.at(0).unicode()));
}

QSizeF sizeWithWidth(const QString &text, float width, const QFont &font)
{
    QTextDocument document;
    document.setDefaultFont(font);
    // The document's default margin would otherwise be added to the measured height.
    document.setDocumentMargin(0);
    document.setPlainText(text);
    document.setTextWidth(width);
    // The width is handed back as given; only the height comes from the wrapped layout.
    return QSizeF(width, document.size().height());
}

std::optional<QDateTime> dateFromString(const QString &text, const UserCalendar &calendar)
{
    if (text.isEmpty())
        return std::nullopt;
    // The last thing found decides, whatever its kind: a link after the last date means none.
    const QList<DataDetectorMatch> matches = DataDetector(calendar).matches(text);
    // The empty test has to stand first, because last() needs at least one match.
    if (matches.isEmpty() || matches.last().kind != DataDetectorMatch::Kind::Date)
        return std::nullopt;
    return matches.last().date;
}

std::optional<DecimalNumber> decimalNumberFromString(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    QStringList groups;
    QString group;
    forEachCodePoint(text, [&](char32_t codePoint, qsizetype, qsizetype) {
        if (QChar::category(codePoint) == QChar::Number_DecimalDigit) {
            // Digits of other scripts are rewritten as ASCII, the only digits
            // DecimalNumber::fromString reads.
            group.append(QChar(char16_t(u'0' + QChar::digitValue(codePoint))));
        } else if (!group.isEmpty()) {
            groups.append(group);
            group.clear();
        }
    });
    // The loop closes a group only at a following non-digit, so digits at the end of the text are
    // added here.
    if (!group.isEmpty())
        groups.append(group);
    // The last group is the fraction unless it is alone or has exactly 3 digits (1.234).
    QString number;
    // "1.234,50" has the groups 1, 234 and 50 and becomes "1234.50", while "1.234" becomes "1234".
    // Which sign separates the groups plays no part.
    if (groups.size() >= 2 && groups.last().size() != 3) {
        const QString fraction = groups.takeLast();
        number = groups.join(QString()) + QLatin1Char('.') + fraction;
    } else {
        number = groups.join(QString());
    }
    // A minus counts wherever it stands, so "12,50-" is read as -12.50.
    if (text.contains(QLatin1Char('-')))
        number.prepend(QLatin1Char('-'));
    // Text without digits arrives here as "" or "-" and gives not-a-number, not none.
    return DecimalNumber::fromString(number);
}

std::optional<DecimalNumber> percentDecimalNumberFromString(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    QString number = keepOnlyCharacters(text, KeptCategories::None, u"1234567890,.-");
    QStringList separators;
    QString piece;
    // A closing digit ends the last piece.
    const QString scanned = number + QLatin1Char('0');
    for (QChar c : scanned) {
        if (c >= u'0' && c <= u'9') {
            // A minus on its own is a sign and not a separator. In "19,-" the closing digit makes
            // ",-" a separator, which later leaves "19." and so 19.
            if (!piece.isEmpty() && piece != u"-")
                separators.append(piece);
            piece.clear();
        } else {
            piece.append(c);
        }
    }
    // The last separator is the decimal point; every other one groups thousands.
    if (!separators.isEmpty()) {
        // The bar cannot occur in the filtered text, so it can hold the place of the decimal point
        // while the loop removes separators. With a full stop put in directly, the loop would
        // delete it again and turn "12.5" into 125. "1.234,5" becomes "1234|5" and then 1234.5.
        number.replace(separators.last(), QStringLiteral("|"));
        for (const QString &separator : std::as_const(separators))
            number.remove(separator);
    }
    number.replace(QLatin1Char('|'), QLatin1Char('.'));
    const DecimalNumber value = DecimalNumber::fromString(number);
    // Above 1 the number counts as whole percents: "19 %" gives 0.19, while "0,19" and "1" stay as
    // they are. Not-a-number compares false and is returned unchanged.
    return value > DecimalNumber(1) ? value / DecimalNumber(100) : value;
}
