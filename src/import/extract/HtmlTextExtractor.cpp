/*
 * Passes the raw bytes of an HTML file to HtmlPlainText, which works out the encoding; a file that
 * cannot be opened gives a null string.
 */
#include "import/extract/HtmlTextExtractor.h"

#include "import/extract/HtmlPlainText.h"

#include <QFile>
#include <QString>

bool HtmlTextExtractor::canExtract(const QString &extension) const
{
    return extension == u"html" || extension == u"htm";
}

QString HtmlTextExtractor::extract(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return HtmlPlainText::fromBytes(file.readAll());
}
