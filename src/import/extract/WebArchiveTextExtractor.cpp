/*
 * Takes the main resource out of a web archive's property list and decodes its bytes by MIME type:
 * plain text through TextDecoder, HTML through HtmlPlainText, with the archive's own encoding name
 * passed along in both cases. Other types give an empty string.
 */
#include "import/extract/WebArchiveTextExtractor.h"

#include "import/extract/HtmlPlainText.h"
#include "import/extract/TextDecoder.h"
#include "platform/archive/PropertyList.h"

#include <QFile>
#include <QString>

bool WebArchiveTextExtractor::canExtract(const QString &extension) const
{
    return extension == u"webarchive";
}

QString WebArchiveTextExtractor::extract(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const PlistValue archive = PropertyList::fromData(file.readAll());
    const PlistValue mainResource = archive[QStringLiteral("WebMainResource")];
    const PlistValue data = mainResource[QStringLiteral("WebResourceData")];
    if (!data.isData())
        return QString();
    const QString mimeType = mainResource[QStringLiteral("WebResourceMIMEType")].toString().toLower();
    const QByteArray encoding = mainResource[QStringLiteral("WebResourceTextEncodingName")].toString().toLatin1();
    const QByteArray bytes = data.ownedData();
    if (mimeType.startsWith(u"text/plain"))
        return TextDecoder::decode(bytes, encoding);
    // A missing type is taken as HTML; contains() also admits "application/xhtml+xml", while
    // "image/png" falls through to the empty result.
    if (mimeType.isEmpty() || mimeType.contains(u"html"))
        return HtmlPlainText::fromBytes(bytes, encoding);
    return QString();
}
