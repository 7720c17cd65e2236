#pragma once

#include <QByteArray>
#include <QList>

class QUrl;

// Local files named by their raw path bytes, as the file system has them. A name that is not
// valid UTF-8 does not survive a round trip through QString, so drops, panels and folder
// listings hand paths on as bytes, and these checks never decode them.
class LocalFiles
{
public:
    enum class Kind { Missing, RegularFile, Directory, Other };

    // What is at `path`, following symbolic links.
    static Kind kindAt(const QByteArray &path);
    // A directory that the file manager shows as one document: an archive package or another
    // program's bundle, told by its extension.
    static bool isFilePackageAtPath(const QByteArray &path);
    // The entries directly inside `folder` (no descendants, no hidden names), as full paths in
    // byte order of their names; empty when the folder cannot be listed.
    static QList<QByteArray> contentsOfFolder(const QByteArray &folder);
    // The local paths of a "text/uri-list": each "file:" URI of this host, percent-decoded to
    // the bytes it names. Comments, other schemes and remote hosts are left out.
    static QList<QByteArray> pathsFromUriList(const QByteArray &uriList);
    // The "file:" URI of a path, each byte outside the unreserved set percent-encoded.
    static QByteArray uriForPath(const QByteArray &path);
    // The last path component ("Invoices" of "/home/a/Invoices/").
    static QByteArray lastPathComponent(const QByteArray &path);
};
