#include "import/extract/WordTextExtractor.h"

#include "import/extract/ExternalConverter.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

namespace {

// catdoc copies any file without the compound-document signature through unchanged, which
// would turn a mislabelled binary into "text".
bool hasCompoundDocumentSignature(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(8) == QByteArray::fromHex("D0CF11E0A1B11AE1");
}

} // namespace

WordTextExtractor::WordTextExtractor(const ConverterOptions &options) : m_options(options) {}

bool WordTextExtractor::canExtract(const QString &extension) const
{
    return extension == u"doc";
}

QString WordTextExtractor::extract(const QString &path) const
{
    if (!hasCompoundDocumentSignature(path))
        return QString();
    const ExternalConverter catdoc(m_options.catdocProgram, m_options.timeoutMs, m_options.maxOutputBytes);
    // An absolute path never starts with "-", so no file name reads as an option.
    const auto output =
        catdoc.run({QStringLiteral("-w"), QStringLiteral("-dutf-8"), QFileInfo(path).absoluteFilePath()});
    if (!output)
        return QString();
    return QString::fromUtf8(*output).trimmed();
}
