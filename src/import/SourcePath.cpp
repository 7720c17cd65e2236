/*
 * Finds a path that Qt can open for a file given by its raw bytes. The constructor settles this
 * once: bytes that survive decoding and encoding are used directly, others are reached through a
 * symbolic link in a temporary folder, and if no link can be made the decoded path serves as
 * fallback.
 */
#include "import/SourcePath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>

namespace {

QByteArray lastComponent(const QByteArray &rawPath)
{
    // "/a/b//" gives "b"; "/" alone gives an empty name.
    QByteArray trimmed = rawPath;
    while (trimmed.size() > 1 && trimmed.endsWith('/'))
        trimmed.chop(1);
    return trimmed.mid(trimmed.lastIndexOf('/') + 1);
}

} // namespace

SourcePath::SourcePath(const QByteArray &rawPath) : m_rawPath(rawPath)
{
    if (rawPath.isEmpty() || rawPath.contains('\0'))
        return;
    if (isRepresentable(rawPath)) {
        m_path = QFile::decodeName(rawPath);
        return;
    }
    // A relative link target would be resolved from the link's own folder, so it is made absolute
    // first.
    QByteArray target = rawPath;
    if (!target.startsWith('/'))
        target = QFile::encodeName(QDir::currentPath()) + '/' + target;
    auto alias = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/Kalvento-import-XXXXXX"));
    QString name = displayedFileName();
    if (name.isEmpty() || name == u"." || name == u"..")
        name = QStringLiteral("file");
    const QString link = alias->isValid() ? alias->filePath(name) : QString();
    if (link.isEmpty() || ::symlink(target.constData(), QFile::encodeName(link).constData()) != 0) {
        m_path = QFile::decodeName(rawPath);
        return;
    }
    m_path = link;
    // Keeps the folder, and the link in it, until this object is destroyed.
    m_alias = std::move(alias);
}

SourcePath::~SourcePath() = default;

QString SourcePath::displayedFileName() const
{
    return QFile::decodeName(lastComponent(m_rawPath));
}

bool SourcePath::isRepresentable(const QByteArray &rawPath)
{
    return QFile::encodeName(QFile::decodeName(rawPath)) == rawPath;
}
