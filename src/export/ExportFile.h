#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// How exported files reach the disk: whole or not at all, never outside the folder they are
// meant for, and with their Finder tags and comment set on the finished file.
class ExportFile
{
public:
    // `name` as one plain entry of a folder: "/" and NUL become "_", and a name that is
    // empty, "." or ".." becomes "_". Names of stored documents come from the archive, which
    // is outside input.
    static QString plainFileName(const QString &name);
    // The path of the plain entry `fileName` in `folder`, or the empty text when `fileName`
    // is not one.
    static QString pathInFolder(const QString &folder, const QString &fileName);
    // True when `path` lies inside the package directory `packagePath` (or is it): an export
    // written there would replace a stored record.
    static bool isInsidePackage(const QString &path, const QString &packagePath);

    // Writes `bytes` to a new temporary file in the folder of `path`, flushes it to the disk
    // and renames it to `path`, replacing the file (or link) there. A crash leaves either the
    // old file or the whole new one under that name. False with `error` set; the temporary
    // file is removed again.
    static bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr);

    // 0.18 s later on the main queue, after the copy is finished (a rename would lose them):
    // the Finder tags, and with the comment also the Finder comment. Failures are logged.
    static void setFinderTagsLater(const QString &path, const QStringList &tags);
    static void setFinderTagsAndCommentLater(const QString &path, const QStringList &tags, const QString &comment);

    // The delay of the tagging calls.
    static constexpr double taggingDelay = 0.18;

private:
    static void setFinderTags(const QString &path, const QStringList &tags);
};
