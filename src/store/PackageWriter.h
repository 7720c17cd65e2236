#pragma once

#include <QString>
#include <memory>

class FileWrapper;

// Writes a wrapper tree so that no failure tears what was on disk before.
//
// In place (the tree was read from, or last written to, the same path): new entries are
// written under temporary names and renamed into place first, then changed files (the
// database) are written beside the old ones, flushed and renamed over them, and removed
// entries go last. A failure before the last step undoes what it made and leaves the old
// package as it was; a failure while removing leaves the new package whole, and the next save
// tries the removal again.
//
// Elsewhere (a new place, or a tree made in memory): the whole tree is written to a
// temporary folder beside the target and then swapped in with one rename.
class PackageWriter
{
public:
    static bool write(const std::shared_ptr<FileWrapper> &root, const QString &path, QString *error);

    // Names of the writer's temporary entries.
    static bool isTemporaryName(const QString &name);

    // Puts back what a save that was interrupted while swapping without an atomic exchange left
    // under an aside name: inside the package an entry's old version (the database was not yet
    // replaced, so the old package stands), and for a save over the whole package the old
    // package when the new one is not in its place yet. Run before the package is read.
    static void recoverInterruptedSave(const QString &packagePath);

private:
    struct Plan;
    static void planDirectory(FileWrapper &directory, const QString &path, Plan &plan);
    // `flushEach`: flush every file and folder as it is written; otherwise the caller flushes
    // the file system once when the tree is complete.
    static bool writeNode(FileWrapper &wrapper, const QString &path, bool flushEach, QString *error);
    static QString temporaryPath(const QString &directory, const QString &name);
    static bool writeInPlace(FileWrapper &root, const QString &path, QString *error);
    static bool writeWhole(FileWrapper &root, const QString &path, QString *error);
    static void undoJournaledSwaps(const QString &package);
};
