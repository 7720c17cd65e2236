/*
 * Reduces a folder tree to a map that tests compare with ==, so that names, file bytes, entry
 * kinds and link targets count while times, permissions and inodes do not, and writes files
 * together with the folders above them.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <map>
#include <string>
#include <unistd.h>

// Everything below a folder, by relative path: "dir", "file:<bytes>" or "link:<target>".
// Links are listed, never followed.
using Snapshot = std::map<std::string, std::string>;

inline Snapshot packageSnapshot(const QString &root)
{
    Snapshot entries;
    // A missing root gives an empty map. exists() follows links, so a dangling link needs the
    // second test to get past this point.
    if (!QFileInfo::exists(root) && !QFileInfo(root).isSymLink())
        return entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const std::string relative = QDir(root).relativeFilePath(info.filePath()).toStdString();
        if (info.isSymLink()) {
            char target[4096];
            // readlink adds no terminating zero, so the returned length bounds the string; a
            // failure (-1) becomes an empty target.
            const ssize_t length = ::readlink(QFile::encodeName(info.filePath()).constData(), target, sizeof target);
            entries[relative] = "link:" + std::string(target, size_t(std::max<ssize_t>(length, 0)));
        } else if (info.isDir()) {
            entries[relative] = "dir";
        } else {
            QFile file(info.filePath());
            file.open(QIODevice::ReadOnly);
            entries[relative] = "file:" + file.readAll().toStdString();
        }
    }
    return entries;
}

inline void writeTestFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(contents);
}
