#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The file-system steps of the package writer, each answering false with an error text.
// Nothing here follows a symbolic link at the last component.
//
// Every step counts as one operation; a test can make the Nth operation fail to show that a
// save interrupted at any point leaves the previous archive whole.
class FileOperations
{
public:
    // Whether a written file is flushed to the disk at once, or later with the rest of a whole
    // tree by syncFileSystem() (one flush instead of one per file).
    enum class Flush { Now, Later };

    static bool makeDirectory(const QString &path, QString *error);
    // Creates `path` (which must not exist) and writes `contents`.
    static bool writeFile(const QString &path, const QByteArray &contents, QString *error, Flush flush = Flush::Now);
    // Copies the regular file `source` to the new file `path` in chunks.
    static bool copyFile(const QString &source, const QString &path, QString *error, Flush flush = Flush::Now);
    static bool makeSymbolicLink(const QString &destination, const QString &path, QString *error);
    // Atomic replace of whatever is at `to` (not a directory).
    static bool rename(const QString &from, const QString &to, QString *error);
    // Swaps the entries at `a` and `b` atomically where the file system can; elsewhere by three
    // renames through `b`'s aside name.
    static bool exchange(const QString &a, const QString &b, QString *error);
    static bool syncDirectory(const QString &path, QString *error);
    // Flushes everything written to the file system that holds `path`.
    static bool syncFileSystem(const QString &path, QString *error);
    // Removes a file, a link or a whole directory tree without following links.
    static bool removeRecursively(const QString &path, QString *error);

    // Not counted: whether anything (even a dangling link) is at `path`.
    static bool exists(const QString &path);
    static bool isDirectory(const QString &path);

    // Where exchange() keeps `path`'s old version while it swaps without an atomic exchange.
    static QString exchangeAsideName(const QString &path);

    // Fault injection for tests: the `n`th counted operation from now fails (0: none).
    static void failAtOperation(int n);
    // A crash for tests: every counted operation after the `n`th from now fails, the steps
    // that would clean up included (0: none).
    static void stopAfterOperation(int n);
    // For tests: each file or folder flushed ("flushed <path>") and each rename ("renamed <from>
    // to <to>"), as it happens on this thread; nothing to stop.
    static void setTrace(std::function<void(const QString &event)> trace);
    // For tests: behave as on a file system without an atomic exchange.
    static void setAtomicExchangeAvailable(bool available);
    // Counted operations since the last failAtOperation() or resetOperationCount().
    static int operationCount();
    static void resetOperationCount();

private:
    static bool step(QString *error);
    static bool removeNative(const QByteArray &path, QString *error);
};
