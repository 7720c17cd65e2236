/*
 * Turns HTML into plain text by letting QTextDocument parse it with resource loading switched off.
 * fromBytes() settles on an encoding name, has TextDecoder decode the bytes and passes the result
 * to fromHtml().
 */
#include "import/extract/HtmlPlainText.h"

#include "import/extract/TextDecoder.h"

#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

namespace {

// QTextDocument reads local files named by <link> and <img> unless told otherwise.
class ResourcelessTextDocument : public QTextDocument
{
public:
    ResourcelessTextDocument()
    {
        // Both this provider and the loadResource() override answer with an invalid QVariant, so
        // neither way of asking for a resource opens a file.
        setResourceProvider([](const QUrl &) { return QVariant(); });
    }

protected:
    QVariant loadResource(int, const QUrl &) override { return QVariant(); }
};

QByteArray metaCharset(const QByteArray &bytes)
{
    // The charset must be declared near the top of a document.
    static const QRegularExpression charset(QStringLiteral("<meta[^>]*charset\\s*=\\s*[\"']?([A-Za-z0-9._:-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Latin-1 maps every byte to one character, so the ASCII declaration can be searched before
    // the encoding is known: <meta charset="utf-8"> yields utf-8. Without a match the name is
    // empty.
    const QString head = QString::fromLatin1(bytes.left(4096));
    const QRegularExpressionMatch match = charset.match(head);
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

} // namespace

QString HtmlPlainText::fromHtml(const QString &html)
{
    ResourcelessTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

QString HtmlPlainText::fromBytes(const QByteArray &bytes, const QByteArray &encodingName)
{
    const QByteArray encoding = encodingName.isEmpty() ? metaCharset(bytes) : encodingName;
    return fromHtml(TextDecoder::decode(bytes, encoding));
}
