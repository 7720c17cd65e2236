/*
 * Checks that a file really starts as RTF, has unrtf turn it into HTML and reduces that HTML to
 * trimmed text; a failure at either of the first two steps gives an empty string.
 */
#include "import/extract/RtfTextExtractor.h"

#include "import/extract/ExternalConverter.h"
#include "import/extract/HtmlPlainText.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

namespace {

bool startsLikeRtf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // White space before the marker is tolerated within the first 64 bytes, so a leading line
    // break passes, while a file without the marker never reaches unrtf.
    return file.read(64).trimmed().startsWith("{\\rtf");
}

} // namespace

RtfTextExtractor::RtfTextExtractor(const ConverterOptions &options) : m_options(options) {}

bool RtfTextExtractor::canExtract(const QString &extension) const
{
    return extension == u"rtf";
}

QString RtfTextExtractor::extract(const QString &path) const
{
    if (!startsLikeRtf(path))
        return QString();
    const ExternalConverter unrtf(m_options.unrtfProgram, m_options.timeoutMs, m_options.maxOutputBytes);
    // HTML keeps every character as an entity; unrtf's plain-text mode loses non-ASCII ones.
    const auto output =
        unrtf.run({QStringLiteral("--html"), QStringLiteral("--nopict"), QFileInfo(path).absoluteFilePath()});
    if (!output)
        return QString();
    return HtmlPlainText::fromBytes(*output).trimmed();
}
