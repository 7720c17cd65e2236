/*
 * Stores a file's tags and comment as extended attributes of the file itself. Tags pass through a
 * comma-separated UTF-8 form with backslash escapes, comments are plain UTF-8, and both go through
 * the same three calls that read, set and remove one attribute. Setting an empty value removes the
 * attribute, and a failed read looks the same as having no tags or no comment.
 */
#include "platform/ExtendedAttributes.h"

#include <QFile>
#include <cerrno>
#include <sys/xattr.h>

namespace {
constexpr ssize_t largestValue = 64 * 1024; // the kernel's limit for one attribute value

QString failure(const QString &path, const char *name, int error)
{
    return QStringLiteral("%1 (%2): %3").arg(path, QString::fromLatin1(name), qt_error_string(error));
}
} // namespace

QStringList ExtendedAttributes::finderTags(const QString &path)
{
    const std::optional<QByteArray> value = attribute(path, tagsAttribute);
    return value ? decodeTags(*value) : QStringList();
}

bool ExtendedAttributes::setFinderTags(const QString &path, const QStringList &tags, QString *errorText)
{
    const QByteArray value = encodeTags(tags);
    // Also reached by a list that holds only blank names, since encodeTags() skips those.
    if (value.isEmpty())
        return removeAttribute(path, tagsAttribute, errorText);
    return setAttribute(path, tagsAttribute, value, errorText);
}

QString ExtendedAttributes::finderComment(const QString &path)
{
    const std::optional<QByteArray> value = attribute(path, commentAttribute);
    return value ? QString::fromUtf8(*value) : QString();
}

bool ExtendedAttributes::setFinderComment(const QString &path, const QString &comment, QString *errorText)
{
    if (comment.isEmpty())
        return removeAttribute(path, commentAttribute, errorText);
    return setAttribute(path, commentAttribute, comment.toUtf8(), errorText);
}

// The tags "red" and "a,b" become red,a\,b and decodeTags() gives them back, apart from
// surrounding blanks.
QByteArray ExtendedAttributes::encodeTags(const QStringList &tags)
{
    QByteArray value;
    for (const QString &tag : tags) {
        const QString name = tag.trimmed();
        if (name.isEmpty())
            continue;
        // Tests the output rather than the position in the list, so a skipped blank tag leaves no
        // stray comma.
        if (!value.isEmpty())
            value += ',';
        // Escaping byte by byte works because UTF-8 uses no ASCII byte inside a longer character.
        for (const char c : name.toUtf8()) {
            if (c == ',' || c == '\\')
                value += '\\';
            value += c;
        }
    }
    return value;
}

QStringList ExtendedAttributes::decodeTags(const QByteArray &value)
{
    QStringList tags;
    QByteArray current;
    const auto finish = [&] {
        const QString name = QString::fromUtf8(current).trimmed();
        if (!name.isEmpty())
            tags.append(name);
        current.clear();
    };
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value.at(i);
        // A backslash before any other character, or at the very end, is kept as an ordinary
        // character.
        if (c == '\\' && i + 1 < value.size() && (value.at(i + 1) == ',' || value.at(i + 1) == '\\'))
            current += value.at(++i);
        else if (c == ',')
            finish();
        else
            current += c;
    }
    // The last tag has no comma after it to finish it.
    finish();
    return tags;
}

std::optional<QByteArray> ExtendedAttributes::attribute(const QString &path, const char *name)
{
    const QByteArray file = QFile::encodeName(path);
    // Bounded, so a value that keeps growing cannot hold the caller in the loop.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // A null buffer of size zero asks for the length alone.
        const ssize_t size = getxattr(file.constData(), name, nullptr, 0);
        if (size < 0 || size > largestValue)
            return std::nullopt;
        QByteArray value(size, Qt::Uninitialized);
        const ssize_t read = getxattr(file.constData(), name, value.data(), size_t(value.size()));
        if (read >= 0) {
            // The value may have shrunk since its length was asked.
            value.truncate(read);
            return value;
        }
        if (errno != ERANGE) // ERANGE: it grew between the two calls
            return std::nullopt;
    }
    return std::nullopt;
}

bool ExtendedAttributes::setAttribute(const QString &path, const char *name, const QByteArray &value,
                                      QString *errorText)
{
    const QByteArray file = QFile::encodeName(path);
    // Flags of 0 create the attribute or replace its value.
    if (setxattr(file.constData(), name, value.constData(), size_t(value.size()), 0) == 0)
        return true;
    if (errorText)
        *errorText = failure(path, name, errno);
    return false;
}

bool ExtendedAttributes::removeAttribute(const QString &path, const char *name, QString *errorText)
{
    const QByteArray file = QFile::encodeName(path);
    // A file system without attributes has none to remove.
    if (removexattr(file.constData(), name) == 0 || errno == ENODATA || errno == ENOTSUP)
        return true;
    if (errorText)
        *errorText = failure(path, name, errno);
    return false;
}
