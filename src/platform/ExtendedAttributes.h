#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Finder tags and the Finder comment of a file, kept in the freedesktop extended attributes that
// file managers show: "user.xdg.tags" and "user.xdg.comment", UTF-8.
//
// "user.xdg.tags" is a comma-separated list with no escaping of its own. So that a tag name may
// hold a comma, we write a comma inside a name as "\," and a backslash as "\\"; other programs
// show such a name with its backslash, and we read their lists unchanged. Spaces around a name
// are not part of it, and empty names are left out.
//
// Copies made with QSaveFile or QFile::copy carry no attributes; set them on the copy.
class ExtendedAttributes
{
public:
    static constexpr const char *tagsAttribute = "user.xdg.tags";
    static constexpr const char *commentAttribute = "user.xdg.comment";

    // Empty when the file has no tags or cannot be read.
    static QStringList finderTags(const QString &path);
    // An empty list removes the attribute. On failure `errorText` says why.
    static bool setFinderTags(const QString &path, const QStringList &tags, QString *errorText = nullptr);
    // Empty when the file has no comment or cannot be read.
    static QString finderComment(const QString &path);
    // An empty comment removes the attribute. On failure `errorText` says why.
    static bool setFinderComment(const QString &path, const QString &comment, QString *errorText = nullptr);

    // The tag list's text form, both ways.
    static QByteArray encodeTags(const QStringList &tags);
    static QStringList decodeTags(const QByteArray &value);

    // Raw access: nullopt when the attribute is absent or unreadable.
    static std::optional<QByteArray> attribute(const QString &path, const char *name);
    static bool setAttribute(const QString &path, const char *name, const QByteArray &value,
                             QString *errorText = nullptr);
    // Removing an absent attribute succeeds.
    static bool removeAttribute(const QString &path, const char *name, QString *errorText = nullptr);
};
