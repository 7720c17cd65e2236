#pragma once

#include <QByteArray>
#include <QString>

// The plain text of an HTML document, as a reader sees it. Nothing the document links to
// (style sheets, images) is loaded: an imported page must not make us read other files.
class HtmlPlainText
{
public:
    static QString fromHtml(const QString &html);
    // Bytes whose encoding comes from a byte-order mark, `encodingName` when given, the
    // document's own meta charset, or detection, in that order.
    static QString fromBytes(const QByteArray &bytes, const QByteArray &encodingName = QByteArray());
};
