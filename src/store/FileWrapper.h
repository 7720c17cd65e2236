#pragma once

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <memory>

// A tree of files as the document sees its package: directories keyed by file name, regular
// files and symbolic links. A wrapper read from disk lists its directory and reads its
// contents only when asked, and does not keep file contents, so opening or saving an archive
// never loads its stored records. Saving writes only what changed (PackageWriter).
class FileWrapper : public std::enable_shared_from_this<FileWrapper>
{
public:
    enum class Kind { Directory, RegularFile, SymbolicLink };
    using Children = QMap<QString, std::shared_ptr<FileWrapper>>;

    static std::shared_ptr<FileWrapper> initDirectoryWithFileWrappers(const Children &children = {});
    static std::shared_ptr<FileWrapper> initRegularFileWithContents(const QByteArray &contents);
    static std::shared_ptr<FileWrapper> initSymbolicLinkWithDestination(const QString &destination);
    // What is at `path`, never following a symbolic link there; nothing when there is nothing
    // or something other than a directory, a regular file or a link.
    static std::shared_ptr<FileWrapper> initWithPath(const QString &path, QString *error = nullptr);

    Kind kind() const { return m_kind; }
    bool isDirectory() const { return m_kind == Kind::Directory; }
    bool isRegularFile() const { return m_kind == Kind::RegularFile; }
    bool isSymbolicLink() const { return m_kind == Kind::SymbolicLink; }

    QString preferredFilename() const { return m_preferredFilename; }
    void setPreferredFilename(const QString &name) { m_preferredFilename = name; }
    // The name under which the parent directory keeps this wrapper.
    QString filename() const { return m_filename; }

    // Directory children by name (the directory is listed on first use).
    Children fileWrappers();
    std::shared_ptr<FileWrapper> fileWrapperNamed(const QString &name);
    // Adds `child` under its preferred name, or a variant of it when that is taken; answers the
    // name used, or the empty text when the name is unusable (empty, ".", "..", with "/").
    QString addFileWrapper(const std::shared_ptr<FileWrapper> &child);
    QString addRegularFileWithContents(const QByteArray &contents, const QString &preferredFilename);
    void removeFileWrapper(const std::shared_ptr<FileWrapper> &child);

    // A regular file's bytes: kept for a wrapper made in memory until it has been written,
    // read from disk on each call otherwise. Null when unreadable.
    QByteArray regularFileContents() const;
    QString symbolicLinkDestination() const;

    // Where this wrapper's contents are on disk; empty for a wrapper made in memory.
    QString diskPath() const { return m_diskPath; }

    // Writes the tree to `path` (PackageWriter): in place when it was read from there,
    // otherwise as a whole new tree that replaces what is there only once complete.
    bool writeToPath(const QString &path, QString *error);

    // How often a regular file's contents have been read from disk (tests).
    static quint64 contentsReadCount();

private:
    friend class PackageWriter;
    explicit FileWrapper(Kind kind) : m_kind(kind) {}
    static std::shared_ptr<FileWrapper> wrapperForEntry(const QString &path, unsigned char type);
    void listDirectory();
    // After a successful write at `path`: the wrapper and everything below now live there.
    void adopt(const QString &path);
    static QString uniqueVariant(const QString &name, const Children &taken);

    Kind m_kind;
    QString m_preferredFilename;
    QString m_filename;
    QString m_diskPath;
    // Regular files made in memory.
    QByteArray m_contents;
    bool m_hasContents = false;
    QString m_linkDestination;
    // Directories: children, whether the disk listing has been read, and the names on disk at
    // the last listing or write (what a save may have to remove).
    Children m_children;
    bool m_listed = true;
    QSet<QString> m_diskNames;
};
