// The XML form of property lists: the localisation document, the translator's export file
// and the bundle's plists.
#include "platform/archive/PropertyList.h"

#include <QBuffer>
#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>
#include <limits>

namespace {

// Deeper nesting than this is taken as hostile input rather than a property list.
constexpr int kMaxDepth = 512;

// Recursive descent over a forward-only stream. Each value reader starts with its start element
// current and, on success, leaves the stream at the matching end element, so that nextElement can
// go on from there. A nil result means failure and is passed up through the containers, so one bad
// value rejects the whole document.
class XmlPlistReader
{
public:
    explicit XmlPlistReader(const QByteArray &bytes) : m_xml(bytes) {}

    // Accepts a value wrapped in <plist> as well as a bare value as the root element. The version
    // attribute is not looked at.
    PlistValue read()
    {
        if (!nextElement())
            return PlistValue();
        PlistValue root;
        if (m_xml.name() == QLatin1String("plist")) {
            if (!nextElement())
                return PlistValue();
            // nextElement answers false for an error as well as for an end element, so the token
            // type is checked afterwards to make sure that the closing plist tag was really
            // reached.
            root = readValue(0);
            // Exactly one value inside <plist>.
            if (root.isNil() || nextElement() || m_xml.tokenType() != QXmlStreamReader::EndElement)
                return PlistValue();
        } else {
            root = readValue(0);
            if (root.isNil())
                return PlistValue();
        }
        // Nothing but comments and whitespace may follow.
        while (!m_xml.atEnd())
            m_xml.readNext();
        // Errors behind the root value only show once the rest has been read, so a complete value
        // is still dropped here if the tail is malformed.
        return m_xml.hasError() ? PlistValue() : root;
    }

private:
    // Moves to the next start element and answers true, or stops at an end element (or an
    // error) and answers false. Whitespace, comments and processing instructions are skipped;
    // any other text between elements is malformed.
    bool nextElement()
    {
        // The XML declaration and a document type also arrive as tokens of other kinds and are
        // passed over by the default branch.
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
                return false;
            case QXmlStreamReader::Characters:
                if (!m_xml.isWhitespace()) {
                    // Raising an error marks the stream itself as failed, so the container loops,
                    // which see only a false answer, can tell this from a normal end through
                    // hasError().
                    m_xml.raiseError(QStringLiteral("text outside a value"));
                    return false;
                }
                // Leaves the switch only; the loop goes on to the next token.
                break;
            default:
                break;
            }
        }
        return false;
    }

    // Reads the value whose start element is current, up to and including its end element.
    PlistValue readValue(int depth)
    {
        // The root has depth 0, so depth 512 is still read and 513 is refused. The limit bounds
        // the recursion, which would otherwise use up the stack.
        if (depth > kMaxDepth) {
            m_xml.raiseError(QStringLiteral("nested too deeply"));
            return PlistValue();
        }
        const QString name = m_xml.name().toString();
        if (name == QLatin1String("dict"))
            return readDictionary(depth);
        if (name == QLatin1String("array"))
            return readArray(depth);
        if (name == QLatin1String("true") || name == QLatin1String("false")) {
            const bool flag = name == QLatin1String("true");
            // Reading the text also consumes the end element, which the caller relies on. <true/>
            // and <true> </true> are accepted, while any other text inside makes the value nil.
            if (!m_xml.readElementText().trimmed().isEmpty())
                return PlistValue();
            return m_xml.hasError() ? PlistValue() : PlistValue(flag);
        }

        // The remaining kinds are plain text. Only a string keeps its surrounding whitespace,
        // since there it is content; numbers and dates are trimmed, and data drops whitespace on
        // its own.
        QString text;
        if (!readText(text))
            return PlistValue();
        if (name == QLatin1String("string"))
            return PlistValue(text);
        if (name == QLatin1String("integer"))
            return integerValue(text.trimmed());
        if (name == QLatin1String("real"))
            return realValue(text.trimmed());
        if (name == QLatin1String("date"))
            return dateValue(text.trimmed());
        if (name == QLatin1String("data"))
            return dataValue(text);
        m_xml.raiseError(QStringLiteral("unknown element"));
        return PlistValue();
    }

    // Collects the text up to the end element. A child element is an error, so
    // <string><b/></string> is refused. The error state has to be asked for, because an empty text
    // is a valid result.
    bool readText(QString &text)
    {
        text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        return !m_xml.hasError();
    }

    // Expects strict pairs of a key element and a value. A key followed directly by the closing
    // tag fails, because nextElement then finds no start element for the value.
    PlistValue readDictionary(int depth)
    {
        PlistDictionary items;
        while (nextElement()) {
            if (m_xml.name() != QLatin1String("key"))
                return PlistValue();
            QString key;
            if (!readText(key) || !nextElement())
                return PlistValue();
            const PlistValue value = readValue(depth + 1);
            if (value.isNil())
                return PlistValue();
            // insert replaces an earlier entry, so the last of several equal keys wins.
            items.insert(key, value);
        }
        // The loop ends at the closing tag and on a stream error alike; without this check a
        // truncated file would give a partial dictionary. The same holds for arrays.
        return m_xml.hasError() ? PlistValue() : PlistValue(items, true);
    }

    PlistValue readArray(int depth)
    {
        PlistArray items;
        while (nextElement()) {
            const PlistValue value = readValue(depth + 1);
            if (value.isNil())
                return PlistValue();
            items.append(value);
        }
        return m_xml.hasError() ? PlistValue() : PlistValue(items, true);
    }

    // Reads decimal or 0x-prefixed hexadecimal with an optional sign; "-0x10" gives -16. Anything
    // empty, malformed or outside the range of qint64 gives nil and is not clamped.
    static PlistValue integerValue(const QString &text)
    {
        bool ok = false;
        qint64 number = 0;
        const bool negative = text.startsWith(QLatin1Char('-'));
        // The sign is cut off so that the prefix test and the first-digit test look at the number
        // itself; a doubled sign such as "--5" then fails the digit test.
        const QString digits = text.mid(negative || text.startsWith(QLatin1Char('+')) ? 1 : 0);
        if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
            const quint64 magnitude = digits.mid(2).toULongLong(&ok, 16);
            // A negative number may be one larger in magnitude than a positive one:
            // -0x8000000000000000 is the smallest qint64, while the same digits without the sign
            // are refused. Negating in unsigned arithmetic avoids signed overflow for that case.
            if (ok && magnitude <= quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0))
                number = negative ? qint64(0 - magnitude) : qint64(magnitude);
            else
                ok = false;
        } else if (!digits.isEmpty() && digits.at(0).isDigit()) {
            // Parses the text with its sign, not the bare digits, because 9223372036854775808 fits
            // only as a negative number.
            number = text.toLongLong(&ok, 10);
        }
        return ok ? PlistValue(number) : PlistValue();
    }

    // The spellings of NaN and infinity are matched by hand, ignoring case, and include the ones
    // realText writes.
    static PlistValue realValue(const QString &text)
    {
        const QString lower = text.toLower();
        if (lower == QLatin1String("nan"))
            return PlistValue(std::numeric_limits<double>::quiet_NaN());
        if (lower == QLatin1String("inf") || lower == QLatin1String("+inf") || lower == QLatin1String("infinity") ||
            lower == QLatin1String("+infinity"))
            return PlistValue(std::numeric_limits<double>::infinity());
        if (lower == QLatin1String("-inf") || lower == QLatin1String("-infinity"))
            return PlistValue(-std::numeric_limits<double>::infinity());
        bool ok = false;
        const double number = text.toDouble(&ok);
        // Infinity is accepted only when spelled out; a number too large for a double, such as
        // 1e999, gives nil.
        return ok && std::isfinite(number) ? PlistValue(number) : PlistValue();
    }

    static PlistValue dateValue(const QString &text)
    {
        const QDateTime date = QDateTime::fromString(text, Qt::ISODateWithMs);
        // A date without a zone would depend on the reader's time zone.
        if (!date.isValid() || date.timeSpec() == Qt::LocalTime)
            return PlistValue();
        // An offset is folded into the time: 12:00:00+02:00 becomes 10:00:00 UTC.
        return PlistValue(date.toUTC());
    }

    static PlistValue dataValue(const QString &text)
    {
        // Writers break base64 into indented lines, and the strict decoding below refuses
        // whitespace, so blanks, tabs and line breaks are taken out first. An empty element gives
        // an empty data value, which is not nil.
        QByteArray base64 = text.toLatin1();
        base64.replace(' ', QByteArray()).replace('\t', QByteArray());
        base64.replace('\n', QByteArray()).replace('\r', QByteArray());
        auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return PlistValue();
        return PlistValue(decoded.decoded);
    }

    // Shared by all the readers above; its current token is the only record of how far parsing has
    // come.
    QXmlStreamReader m_xml;
};

// Writes with tabs and line breaks of its own: the platform puts the root value at the left
// margin, which the writer's auto-formatting would indent.
class XmlPlistWriter
{
public:
    // Output goes straight into the caller's byte array, which must outlive this writer.
    explicit XmlPlistWriter(QByteArray *out) : m_buffer(out)
    {
        m_buffer.open(QIODevice::WriteOnly);
        m_xml.setDevice(&m_buffer);
    }

    // A false answer can come after part of the document has been written, so the output is usable
    // only when this returns true.
    bool write(const PlistValue &root)
    {
        m_xml.writeStartDocument();
        m_xml.writeCharacters(QStringLiteral("\n"));
        m_xml.writeStartElement(QStringLiteral("plist"));
        m_xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
        m_xml.writeCharacters(QStringLiteral("\n"));
        // Level 0 keeps the root at the left margin, and the children of a container are indented
        // from there.
        if (!writeValue(root, 0))
            return false;
        m_xml.writeCharacters(QStringLiteral("\n"));
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
        return !m_xml.hasError();
    }

private:
    // The level is the number of tabs. Callers use it before a start tag or a closing tag, so the
    // value writers themselves begin in the middle of a line.
    void newLine(int level) { m_xml.writeCharacters(QStringLiteral("\n") + QString(level, QLatin1Char('\t'))); }

    // XML 1.0 cannot carry most control characters, even as references; such a text would
    // make a file that no reader accepts, so writing fails instead.
    static bool isWritable(const QString &text)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                return false;
            if (c == 0xFFFE || c == 0xFFFF)
                return false;
            // Characters beyond 16 bits take two units, high then low. A valid pair is stepped
            // over as one; half a pair has no character to stand for and is refused.
            if (QChar::isHighSurrogate(c)) {
                if (i + 1 >= text.size() || !QChar::isLowSurrogate(text.at(i + 1).unicode()))
                    return false;
                ++i;
            } else if (QChar::isLowSurrogate(c)) {
                return false;
            }
        }
        return true;
    }

    // A carriage return is written as a reference, since readers turn a literal one into a
    // line feed.
    bool writeText(const QString &text)
    {
        if (!isWritable(text))
            return false;
        if (text.isEmpty())
            m_xml.writeCharacters(QString()); // <string></string> rather than <string/>
        // Writes the runs between carriage returns. The loop goes one step past the end to flush
        // the last run: "a\rb" gives "a" and a reference at index 1, then "b" at index 3, where no
        // reference follows.
        qsizetype start = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text.at(i) == QLatin1Char('\r')) {
                if (i > start)
                    m_xml.writeCharacters(text.mid(start, i - start));
                if (i < text.size())
                    m_xml.writeEntityReference(QStringLiteral("#13"));
                start = i + 1;
            }
        }
        return true;
    }

    bool writeTextElement(const QString &name, const QString &text)
    {
        m_xml.writeStartElement(name);
        // On failure the element stays open, which does no harm because toXml discards the output.
        if (!writeText(text))
            return false;
        m_xml.writeEndElement();
        return true;
    }

    // Writes one value at the current position. The level is that of the line the value starts on;
    // containers pass level + 1 to their items. False from any depth stops the whole document.
    bool writeValue(const PlistValue &value, int level)
    {
        switch (value.type()) {
        case PlistValue::Type::String:
            return writeTextElement(QStringLiteral("string"), value.toString());
        case PlistValue::Type::Integer:
            return writeTextElement(QStringLiteral("integer"), QString::number(value.toInteger()));
        case PlistValue::Type::Real:
            return writeTextElement(QStringLiteral("real"), realText(value.toReal()));
        case PlistValue::Type::Bool:
            m_xml.writeEmptyElement(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
            return true;
        case PlistValue::Type::Date:
            // Whole seconds, as the platform writes them.
            return writeTextElement(QStringLiteral("date"),
                                    value.toDate().toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")));
        case PlistValue::Type::Data:
            writeData(value.data(), level);
            return true;
        case PlistValue::Type::Array:
            return writeArray(value.toArray(), level);
        case PlistValue::Type::Dictionary:
            return writeDictionary(value.toDictionary(), level);
        case PlistValue::Type::Nil:
        case PlistValue::Type::Null:
        case PlistValue::Type::IndexSet:
        case PlistValue::Type::Object:
            // Only keyed archives can carry these.
            return false;
        }
        return false;
    }

    // Finite numbers get the shortest text that reads back as the same double, so 0.1 is written
    // as 0.1 and not with 17 digits.
    static QString realText(double number)
    {
        if (std::isnan(number))
            return QStringLiteral("nan");
        if (std::isinf(number))
            return number > 0 ? QStringLiteral("+infinity") : QStringLiteral("-infinity");
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }

    // Base64 in lines that, with their tabs counted as 8 columns, stay within 76 columns.
    void writeData(const QByteArray &bytes, int level)
    {
        m_xml.writeStartElement(QStringLiteral("data"));
        const QByteArray base64 = bytes.toBase64();
        // Level 0 gives 76 characters and level 1 gives 68. From level 8 on the floor of 16
        // applies; without it the length would turn negative at level 10 and the loop would never
        // advance to the end.
        const qsizetype lineLength = std::max(16, 76 - 8 * level);
        for (qsizetype i = 0; i < base64.size(); i += lineLength) {
            newLine(level);
            m_xml.writeCharacters(QString::fromLatin1(base64.mid(i, lineLength)));
        }
        // The closing tag gets its own line at the same level as the base64. dataValue strips
        // these breaks and tabs again on reading.
        newLine(level);
        m_xml.writeEndElement();
    }

    bool writeArray(const PlistArray &items, int level)
    {
        // An empty array becomes a single <array/> tag, with no lines between an opening and a
        // closing tag.
        if (items.isEmpty()) {
            m_xml.writeEmptyElement(QStringLiteral("array"));
            return true;
        }
        m_xml.writeStartElement(QStringLiteral("array"));
        for (const PlistValue &item : items) {
            newLine(level + 1);
            if (!writeValue(item, level + 1))
                return false;
        }
        newLine(level);
        m_xml.writeEndElement();
        return true;
    }

    // QMap keeps the keys sorted, so equal dictionaries always give the same bytes.
    bool writeDictionary(const PlistDictionary &items, int level)
    {
        if (items.isEmpty()) {
            m_xml.writeEmptyElement(QStringLiteral("dict"));
            return true;
        }
        m_xml.writeStartElement(QStringLiteral("dict"));
        for (auto it = items.cbegin(); it != items.cend(); ++it) {
            newLine(level + 1);
            // Keys go through the same check as strings, so one control character in a key makes
            // the whole list unwritable.
            if (!writeTextElement(QStringLiteral("key"), it.key()))
                return false;
            newLine(level + 1);
            if (!writeValue(it.value(), level + 1))
                return false;
        }
        newLine(level);
        m_xml.writeEndElement();
        return true;
    }

    QBuffer m_buffer;
    QXmlStreamWriter m_xml;
};

} // namespace

PlistValue PropertyList::fromXml(const QByteArray &bytes)
{
    return XmlPlistReader(bytes).read();
}

QByteArray PropertyList::toXml(const PlistValue &root)
{
    QByteArray out;
    XmlPlistWriter writer(&out);
    // After a failure the buffer holds a document that is cut off, so empty bytes are returned in
    // its place.
    return writer.write(root) ? out : QByteArray();
}

PlistValue PropertyList::fromData(const QByteArray &bytes)
{
    // Anything without the binary signature is tried as XML, so unknown formats and empty input
    // end as nil through the XML parser's error.
    return bytes.startsWith("bplist00") ? fromBinary(bytes) : fromXml(bytes);
}

// A file that cannot be opened gives nil, just as a malformed one does; the caller cannot tell the
// two apart.
PlistValue PropertyList::fromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return PlistValue();
    return fromData(file.readAll());
}
