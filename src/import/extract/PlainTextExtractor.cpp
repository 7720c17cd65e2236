/*
 * Reads the whole file into memory and leaves the choice of encoding to TextDecoder; a failed open
 * or read is logged and gives an empty string.
 */
#include "import/extract/PlainTextExtractor.h"

#include "import/extract/TextDecoder.h"

#include <QFile>
#include <QString>
#include <QtDebug>

bool PlainTextExtractor::canExtract(const QString &extension) const
{
    return extension == u"txt" || extension == u"md" || extension == u"xml" || extension == u"eml";
}

QString PlainTextExtractor::extract(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << QStringLiteral("encError: %1").arg(file.errorString());
        return QString();
    }
    const QByteArray bytes = file.readAll();
    // readAll() does not report a failure itself, so without this check a partly read file would
    // pass as complete.
    if (file.error() != QFileDevice::NoError) {
        qWarning().noquote() << QStringLiteral("encError: %1").arg(file.errorString());
        return QString();
    }
    return TextDecoder::decode(bytes);
}
