#include "store/PackageWriter.h"

#include "store/FileOperations.h"
#include "store/FileWrapper.h"

#include "store/PackagePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
#include <QSet>
#include <QtDebug>
#include <algorithm>
#include <sys/stat.h>

namespace {
const QLatin1String kTemporaryPrefix(".kvtsave-");
// Written while folders are swapped before the commit: how to undo them after a crash.
const QLatin1String kJournalName(".kvtsave-journal");

ino_t inodeOf(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

bool isSwappedFolder(const FileWrapper &wrapper, const QString &path)
{
    return wrapper.isDirectory() || FileOperations::isDirectory(path);
}

QString parentOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}
} // namespace

struct PackageWriter::Plan
{
    struct Item
    {
        std::shared_ptr<FileWrapper> wrapper;
        QString path;      // final place
        QString temporary; // where it is written first
    };
    QList<Item> added;
    QList<Item> replaced;
    // Directories that were looked at, with the path they live at.
    QList<std::pair<FileWrapper *, QString>> directories;
    struct Removal
    {
        FileWrapper *directory;
        QString name;
        QString path;
    };
    QList<Removal> removals;
};

bool PackageWriter::isTemporaryName(const QString &name)
{
    return name.startsWith(kTemporaryPrefix);
}

QString PackageWriter::temporaryPath(const QString &directory, const QString &name)
{
    const QString random = QString::number(QRandomGenerator::global()->generate64(), 36);
    return directory + QLatin1Char('/') + kTemporaryPrefix + random + QLatin1Char('-') + name;
}

bool PackageWriter::write(const std::shared_ptr<FileWrapper> &root, const QString &path, QString *error)
{
    if (!root || path.isEmpty()) {
        if (error)
            *error = QStringLiteral("Nothing to write");
        return false;
    }
    // A link as the target itself is the user's choice of place: the package is where it leads.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString target = canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
    if (root->isDirectory() && root->diskPath() == target && FileOperations::isDirectory(target))
        return writeInPlace(*root, target, error);
    return writeWhole(*root, target, error);
}

void PackageWriter::planDirectory(FileWrapper &directory, const QString &path, Plan &plan)
{
    // A directory never listed was never changed.
    if (!directory.m_listed)
        return;
    plan.directories.append({&directory, path});
    for (auto it = directory.m_children.begin(); it != directory.m_children.end(); ++it) {
        const QString childPath = path + QLatin1Char('/') + it.key();
        FileWrapper &child = *it.value();
        if (child.diskPath() == childPath) {
            if (child.isDirectory())
                planDirectory(child, childPath, plan);
            continue;
        }
        Plan::Item item{it.value(), childPath, temporaryPath(path, it.key())};
        if (FileOperations::exists(childPath))
            plan.replaced.append(item);
        else
            plan.added.append(item);
    }
    for (const QString &name : std::as_const(directory.m_diskNames))
        if (!directory.m_children.contains(name))
            plan.removals.append({&directory, name, path + QLatin1Char('/') + name});
}

bool PackageWriter::writeNode(FileWrapper &wrapper, const QString &path, bool flushEach, QString *error)
{
    const auto flush = flushEach ? FileOperations::Flush::Now : FileOperations::Flush::Later;
    switch (wrapper.kind()) {
    case FileWrapper::Kind::RegularFile:
        if (wrapper.m_hasContents || wrapper.diskPath().isEmpty())
            return FileOperations::writeFile(path, wrapper.m_contents, error, flush);
        // Copied in chunks: a record is never loaded whole to be saved.
        return FileOperations::copyFile(wrapper.diskPath(), path, error, flush);
    case FileWrapper::Kind::SymbolicLink:
        return FileOperations::makeSymbolicLink(wrapper.symbolicLinkDestination(), path, error);
    case FileWrapper::Kind::Directory: {
        if (!FileOperations::makeDirectory(path, error))
            return false;
        wrapper.listDirectory();
        for (auto it = wrapper.m_children.begin(); it != wrapper.m_children.end(); ++it)
            if (!writeNode(*it.value(), path + QLatin1Char('/') + it.key(), flushEach, error))
                return false;
        return !flushEach || FileOperations::syncDirectory(path, error);
    }
    }
    return false;
}

bool PackageWriter::writeInPlace(FileWrapper &root, const QString &path, QString *error)
{
    Plan plan;
    planDirectory(root, path, plan);
    // Directories are swapped (which can be undone) before files are renamed over (which
    // cannot): the first file rename is the point from which the new package stands.
    std::stable_partition(plan.replaced.begin(), plan.replaced.end(),
                          [](const Plan::Item &item) { return item.wrapper->isDirectory(); });

    QStringList made; // entries to remove when undoing
    QList<std::pair<QString, QString>> exchanged;
    bool committed = false;
    auto undo = [&] {
        if (!committed) {
            for (auto it = exchanged.crbegin(); it != exchanged.crend(); ++it)
                FileOperations::exchange(it->first, it->second, nullptr);
            for (const QString &entry : made)
                FileOperations::removeRecursively(entry, nullptr);
        } else {
            for (const Plan::Item &item : plan.replaced)
                if (made.contains(item.temporary))
                    FileOperations::removeRecursively(item.temporary, nullptr);
        }
        return false;
    };

    // 1. New entries, each complete under a temporary name before it gets its own.
    QSet<QString> touched;
    for (const Plan::Item &item : plan.added) {
        made.append(item.temporary);
        if (!writeNode(*item.wrapper, item.temporary, true, error))
            return undo();
        if (!FileOperations::rename(item.temporary, item.path, error))
            return undo();
        made.last() = item.path;
        touched.insert(parentOf(item.path));
    }
    for (const QString &directory : std::as_const(touched))
        if (!FileOperations::syncDirectory(directory, error))
            return undo();

    // 2. Changed entries: written beside the old ones, then put in their place.
    touched.clear();
    for (const Plan::Item &item : plan.replaced) {
        made.append(item.temporary);
        if (!writeNode(*item.wrapper, item.temporary, true, error))
            return undo();
    }
    // Folders are swapped before the commit: a journal says how to undo them should the
    // program stop before the new package stands (recoverInterruptedSave).
    const QString journal = path + QLatin1Char('/') + kJournalName;
    QByteArray journalText;
    const QDir packageDirectory(path);
    for (const Plan::Item &item : plan.replaced) {
        const bool folder = isSwappedFolder(*item.wrapper, item.path);
        journalText += (folder ? "d\t" + QByteArray::number(quint64(inodeOf(item.path))) : QByteArray("f\t")) + '\t' +
                       packageDirectory.relativeFilePath(item.path).toUtf8() + '\t' +
                       packageDirectory.relativeFilePath(item.temporary).toUtf8() + '\n';
    }
    const bool journaled = std::any_of(plan.replaced.cbegin(), plan.replaced.cend(), [](const Plan::Item &item) {
        return isSwappedFolder(*item.wrapper, item.path);
    });
    if (journaled) {
        made.append(journal);
        if (!FileOperations::writeFile(journal, journalText, error) || !FileOperations::syncDirectory(path, error))
            return undo();
    }
    QStringList oldEntries;
    for (const Plan::Item &item : plan.replaced) {
        if (!item.wrapper->isDirectory() && !FileOperations::isDirectory(item.path)) {
            if (!FileOperations::rename(item.temporary, item.path, error))
                return undo();
            committed = true;
            made.removeOne(item.temporary);
        } else {
            if (!FileOperations::exchange(item.temporary, item.path, error))
                return undo();
            exchanged.append({item.temporary, item.path});
            made.removeOne(item.temporary);
            oldEntries.append(item.temporary);
        }
        touched.insert(parentOf(item.path));
    }
    for (const QString &directory : std::as_const(touched))
        if (!FileOperations::syncDirectory(directory, error))
            return undo();

    // The new package is complete on disk.
    if (journaled) {
        QString journalError;
        if (!FileOperations::removeRecursively(journal, &journalError))
            qWarning("Cannot remove %s: %s", qPrintable(journal), qPrintable(journalError));
    }
    for (const Plan::Item &item : plan.added)
        item.wrapper->adopt(item.path);
    for (const Plan::Item &item : plan.replaced)
        item.wrapper->adopt(item.path);
    for (const auto &[directory, directoryPath] : plan.directories)
        for (auto it = directory->m_children.cbegin(); it != directory->m_children.cend(); ++it)
            directory->m_diskNames.insert(it.key());

    // 3. Removed entries, and the old versions of swapped directories. What cannot be removed
    // now stays known, so the next save tries again.
    bool removedAll = true;
    QString removalError;
    touched.clear();
    for (const Plan::Removal &removal : plan.removals) {
        if (FileOperations::removeRecursively(removal.path, &removalError)) {
            removal.directory->m_diskNames.remove(removal.name);
            touched.insert(parentOf(removal.path));
        } else {
            qWarning("Cannot remove %s: %s", qPrintable(removal.path), qPrintable(removalError));
            removedAll = false;
        }
    }
    for (const QString &entry : std::as_const(oldEntries)) {
        if (FileOperations::removeRecursively(entry, &removalError))
            touched.insert(parentOf(entry));
        else
            qWarning("Cannot remove %s: %s", qPrintable(entry), qPrintable(removalError));
    }
    for (const QString &directory : std::as_const(touched))
        if (!FileOperations::syncDirectory(directory, &removalError))
            removedAll = false;
    if (!removedAll && error)
        *error = removalError;
    return removedAll;
}

bool PackageWriter::writeWhole(FileWrapper &root, const QString &path, QString *error)
{
    const QString parent = parentOf(path);
    const QString temporary = temporaryPath(parent, QFileInfo(path).fileName());
    // A whole archive can hold tens of thousands of files: one flush of the file system
    // before the swap instead of one per file.
    if (!writeNode(root, temporary, false, error) || !FileOperations::syncFileSystem(temporary, error)) {
        FileOperations::removeRecursively(temporary, nullptr);
        return false;
    }
    const bool replacing = FileOperations::exists(path);
    const bool swapped =
        replacing ? FileOperations::exchange(temporary, path, error) : FileOperations::rename(temporary, path, error);
    if (!swapped) {
        FileOperations::removeRecursively(temporary, nullptr);
        return false;
    }
    if (!FileOperations::syncDirectory(parent, error)) {
        // The new tree is in place but perhaps not yet durable; put the old one back.
        if (replacing && FileOperations::exchange(temporary, path, nullptr))
            FileOperations::removeRecursively(temporary, nullptr);
        else if (!replacing)
            FileOperations::removeRecursively(path, nullptr);
        return false;
    }
    root.adopt(path);
    if (replacing) {
        QString removalError;
        if (!FileOperations::removeRecursively(temporary, &removalError))
            qWarning("Cannot remove %s: %s", qPrintable(temporary), qPrintable(removalError));
    }
    return true;
}

void PackageWriter::recoverInterruptedSave(const QString &packagePath)
{
    const QString package = QDir::cleanPath(packagePath);
    const QString packageAside = FileOperations::exchangeAsideName(package);
    if (FileOperations::exists(packageAside)) {
        // The new package was complete on disk before the swap began: whichever of the two is
        // in its place is whole.
        QString error;
        const bool done = FileOperations::exists(package) ? FileOperations::removeRecursively(packageAside, &error)
                                                          : FileOperations::rename(packageAside, package, &error);
        if (!done)
            qWarning("Cannot recover %s: %s", qPrintable(packageAside), qPrintable(error));
    }
    if (!FileOperations::isDirectory(package))
        return;
    const QString suffix = FileOperations::exchangeAsideName(QString());
    for (const QString &folder : {package, package + QStringLiteral("/Files")}) {
        if (!FileOperations::isDirectory(folder))
            continue;
        const QStringList asides =
            QDir(folder).entryList({QLatin1Char('*') + suffix}, QDir::AllEntries | QDir::Hidden | QDir::System);
        for (const QString &name : asides) {
            const QString aside = folder + QLatin1Char('/') + name;
            const QString original = aside.chopped(suffix.size());
            // What stands at the original name is the uncommitted new version.
            QString error;
            if (!FileOperations::removeRecursively(original, &error) ||
                !FileOperations::rename(aside, original, &error))
                qWarning("Cannot recover %s: %s", qPrintable(aside), qPrintable(error));
        }
        QString error;
        if (!asides.isEmpty() && !FileOperations::syncDirectory(folder, &error))
            qWarning("Cannot flush %s: %s", qPrintable(folder), qPrintable(error));
    }
    undoJournaledSwaps(package);
}

void PackageWriter::undoJournaledSwaps(const QString &package)
{
    QFile file(package + QLatin1Char('/') + kJournalName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    struct Swap
    {
        bool folder;
        quint64 oldInode;
        QString path;
        QString temporary;
    };
    QList<Swap> swaps;
    // The journal lies in a package, which is outside input: only entries inside it, and only
    // the writer's own temporaries, are ever touched.
    for (const QByteArray &line : file.read(1 << 20).split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 4)
            continue;
        const std::optional<QString> path = PackagePath::resolve(package, QString::fromUtf8(fields[2]));
        const std::optional<QString> temporary = PackagePath::resolve(package, QString::fromUtf8(fields[3]));
        if (!path || !temporary || !isTemporaryName(QFileInfo(*temporary).fileName()) ||
            QFileInfo(*path).fileName() == kJournalName)
            continue;
        swaps.append({fields[0] == "d", fields[1].toULongLong(), *path, *temporary});
    }
    file.close();
    // The first file renamed into place is the commit: from there on the new package stands.
    const bool committed = std::any_of(swaps.cbegin(), swaps.cend(), [](const Swap &swap) {
        return !swap.folder && !FileOperations::exists(swap.temporary);
    });
    QString error;
    for (const Swap &swap : std::as_const(swaps)) {
        const bool swapped = swap.folder && quint64(inodeOf(swap.path)) != swap.oldInode;
        bool done = true;
        if (!committed && swapped && FileOperations::exists(swap.temporary))
            // The old version waits under the temporary name: it goes back in its place.
            done = FileOperations::removeRecursively(swap.path, &error) &&
                   FileOperations::rename(swap.temporary, swap.path, &error);
        else
            done = FileOperations::removeRecursively(swap.temporary, &error);
        if (!done)
            qWarning("Cannot recover %s: %s", qPrintable(swap.path), qPrintable(error));
    }
    if (FileOperations::removeRecursively(file.fileName(), &error))
        FileOperations::syncDirectory(package, &error);
}
