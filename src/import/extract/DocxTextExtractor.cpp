/*
 * Streams the main XML part of a Word document once and rebuilds its text paragraph by paragraph.
 * extract() gets the inflated part from ZipEntryReader, then keeps a stack of open paragraphs: a
 * paragraph start pushes an empty string, text and breaks go to the innermost one, and a paragraph
 * end moves it to the result. Malformed XML gives a null string rather than partial text.
 */
#include "import/extract/DocxTextExtractor.h"

#include "import/extract/ZipEntryReader.h"

#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace {

const QString kWordNamespace = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

} // namespace

DocxTextExtractor::DocxTextExtractor(qint64 maxDocumentBytes) : m_maxDocumentBytes(maxDocumentBytes) {}

bool DocxTextExtractor::canExtract(const QString &extension) const
{
    return extension == u"docx";
}

QString DocxTextExtractor::extract(const QString &path) const
{
    const auto xml = ZipEntryReader::read(path, "word/document.xml", m_maxDocumentBytes);
    if (!xml)
        return QString();

    // Text lives in <w:t> runs; tabs and breaks are elements of their own, and each <w:p> is
    // a paragraph (text boxes nest paragraphs inside paragraphs). Deleted text (<w:delText>)
    // and field codes (<w:instrText>) are not text.
    QXmlStreamReader reader(*xml);
    QStringList paragraphs;
    // The innermost open paragraph is last. A nested paragraph ends first, so it is listed before
    // the one around it, whose own text stays in one piece.
    QStringList open;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token != QXmlStreamReader::StartElement && token != QXmlStreamReader::EndElement)
            continue;
        // Other vocabularies embedded in the document can also have elements called p or t;
        // matching on the local name alone would mix them in.
        if (reader.namespaceUri() != kWordNamespace)
            continue;
        const QStringView name = reader.name();
        if (token == QXmlStreamReader::EndElement) {
            if (name == u"p" && !open.isEmpty())
                paragraphs += open.takeLast();
            continue;
        }
        if (name == u"p") {
            open += QString();
            continue;
        }
        // Outside a paragraph there is no string to append to, and last() needs a non-empty list.
        if (open.isEmpty())
            continue;
        // readElementText() also consumes the closing tag, so the loop does not see the end of a
        // text run.
        if (name == u"t")
            open.last() += reader.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (name == u"tab")
            open.last() += QLatin1Char('\t');
        else if (name == u"br" || name == u"cr")
            open.last() += QLatin1Char('\n');
    }
    if (reader.hasError())
        return QString();
    return paragraphs.join(QLatin1Char('\n')).trimmed();
}
