/*
 * Tests saving a package folder through FileWrapper trees, with the disk state checked as
 * snapshots. The fixture builds a small package, a static helper opens and edits it in memory, and
 * writeToPath puts the edit on disk. Several tests first count the file operations of a successful
 * save, then repeat it with a failure or a simulated crash at one operation after another. The
 * switches and counters in FileOperations are static, so tests reset them around the save under
 * test. Later groups repeat this without atomic exchange and check the order of flushes and
 * renames.
 */
#include "store/PackageWriter.h"
#include "PackageSnapshot.h"
#include "store/FileOperations.h"
#include "store/FileWrapper.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Tells a file that was left alone from one that was replaced: renaming a temporary file over a
// path gives it another inode even when the bytes are equal. A failed lookup gives 0.
ino_t inodeOf(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// A package on disk with a database, two record folders, an unknown extra file and a link,
// and the edit a save makes: a new database, one record added and one removed.
class PackageWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_package = m_dir.path() + QStringLiteral("/Archive.kvtdoc");
        makeOldPackage(m_package);
        m_old = packageSnapshot(m_package);
        // The expected result is the old snapshot with the edit of openAndEdit applied by hand, so
        // the two must change together. Untouched entries such as Notes.txt carry over.
        m_new = m_old;
        m_new["Kalvento.kvtdb"] = "file:NEW DATABASE";
        m_new["Files/C"] = "dir";
        m_new["Files/C/Letter"] = "file:letter bytes";
        m_new.erase("Files/B");
        m_new.erase("Files/B/Receipt");
        m_new.erase("Files/B/Receipt.png");
    }
    // 0 switches the injected failure off; the setting is static and would otherwise reach the
    // next test.
    void TearDown() override { FileOperations::failAtOperation(0); }

    static void makeOldPackage(const QString &package)
    {
        writeTestFile(package + QStringLiteral("/Kalvento.kvtdb"), "OLD DATABASE");
        writeTestFile(package + QStringLiteral("/Files/A/Invoice"), "invoice bytes");
        writeTestFile(package + QStringLiteral("/Files/A/Invoice.png"), "thumbnail");
        writeTestFile(package + QStringLiteral("/Files/B/Receipt"), "receipt bytes");
        writeTestFile(package + QStringLiteral("/Files/B/Receipt.png"), "thumbnail");
        writeTestFile(package + QStringLiteral("/Notes.txt"), "kept as it is");
        // The link text is relative, so packages built in different folders have equal snapshots.
        QFile::link(QStringLiteral("Files/A/Invoice"), package + QStringLiteral("/Shortcut"));
    }

    // Opens the package and makes the save's changes to its wrappers.
    static std::shared_ptr<FileWrapper> openAndEdit(const QString &package)
    {
        std::shared_ptr<FileWrapper> root = FileWrapper::initWithPath(package);
        // The old wrapper has to go first: a name that is still taken makes the directory choose
        // another, as a second "Files" becomes "Files 2" in the test of child names below.
        root->removeFileWrapper(root->fileWrapperNamed(QStringLiteral("Kalvento.kvtdb")));
        root->addRegularFileWithContents("NEW DATABASE", QStringLiteral("Kalvento.kvtdb"));
        std::shared_ptr<FileWrapper> files = root->fileWrapperNamed(QStringLiteral("Files"));
        std::shared_ptr<FileWrapper> record = FileWrapper::initDirectoryWithFileWrappers();
        record->setPreferredFilename(QStringLiteral("C"));
        record->addRegularFileWithContents("letter bytes", QStringLiteral("Letter"));
        files->addFileWrapper(record);
        files->removeFileWrapper(files->fileWrapperNamed(QStringLiteral("B")));
        return root;
    }

    // What may be on disk after a failed save: the old package, or the new one with some of
    // the removed entries still there.
    bool isOldOrNewWithLeftovers(const Snapshot &state) const
    {
        if (state == m_old)
            return true;
        // Everything of the new package has to be there with its new contents. A new database
        // without Files/C fails here, and so does Files/C beside the old database.
        for (const auto &[path, entry] : m_new)
            if (!state.count(path) || state.at(path) != entry)
                return false;
        // Anything beyond that must be an old entry with its old contents: Files/B/Receipt may
        // linger, a temporary file may not.
        for (const auto &[path, entry] : state)
            if (!m_new.count(path) && (!m_old.count(path) || m_old.at(path) != entry))
                return false;
        return true;
    }

    QTemporaryDir m_dir;
    QString m_package;
    Snapshot m_old;
    Snapshot m_new;
};

TEST_F(PackageWriterTest, InPlaceSaveWritesOnlyWhatChangedAndNeverLoadsRecords)
{
    // Inodes and the read counter are taken before the package is opened, so the comparisons below
    // cover opening, editing and saving together.
    const ino_t invoice = inodeOf(m_package + QStringLiteral("/Files/A/Invoice"));
    const ino_t notes = inodeOf(m_package + QStringLiteral("/Notes.txt"));
    const quint64 readsBefore = FileWrapper::contentsReadCount();

    std::shared_ptr<FileWrapper> root = openAndEdit(m_package);
    QString error;
    ASSERT_TRUE(root->writeToPath(m_package, &error)) << qPrintable(error);

    EXPECT_EQ(packageSnapshot(m_package), m_new);
    EXPECT_EQ(inodeOf(m_package + QStringLiteral("/Files/A/Invoice")), invoice);
    EXPECT_EQ(inodeOf(m_package + QStringLiteral("/Notes.txt")), notes);
    EXPECT_EQ(FileWrapper::contentsReadCount(), readsBefore);
    // The new record now lives on disk and reads from there.
    EXPECT_EQ(root->fileWrapperNamed("Files")->fileWrapperNamed("C")->fileWrapperNamed("Letter")->diskPath(),
              m_package + QStringLiteral("/Files/C/Letter"));
}

TEST_F(PackageWriterTest, ASecondSaveWithoutChangesWritesOnlyTheDatabaseAgain)
{
    // The same wrapper tree serves both saves. After the first it must know that Files/C is on
    // disk, or the record would be written again and the count below would exceed six.
    std::shared_ptr<FileWrapper> root = openAndEdit(m_package);
    ASSERT_TRUE(root->writeToPath(m_package, nullptr));
    const ino_t letter = inodeOf(m_package + QStringLiteral("/Files/C/Letter"));
    root->removeFileWrapper(root->fileWrapperNamed(QStringLiteral("Kalvento.kvtdb")));
    root->addRegularFileWithContents("THIRD", QStringLiteral("Kalvento.kvtdb"));
    FileOperations::resetOperationCount();
    ASSERT_TRUE(root->writeToPath(m_package, nullptr));
    // Write, flush, close and create the temporary file, rename it, flush the folder.
    EXPECT_EQ(FileOperations::operationCount(), 6);
    EXPECT_EQ(inodeOf(m_package + QStringLiteral("/Files/C/Letter")), letter);
    m_new["Kalvento.kvtdb"] = "file:THIRD";
    EXPECT_EQ(packageSnapshot(m_package), m_new);
}

TEST_F(PackageWriterTest, AFailureAtAnyStepLeavesAWholePackageAndTheNextSaveCompletesIt)
{
    // Count the steps of a successful save on a copy.
    const QString probe = m_dir.path() + QStringLiteral("/Probe.kvtdoc");
    makeOldPackage(probe);
    FileOperations::resetOperationCount();
    ASSERT_TRUE(openAndEdit(probe)->writeToPath(probe, nullptr));
    const int steps = FileOperations::operationCount();
    // The loop below proves little if hardly any operations are counted, so a broken counter is
    // caught here.
    ASSERT_GT(steps, 10);

    for (int failing = 1; failing <= steps; ++failing) {
        SCOPED_TRACE(failing);
        const QString package = m_dir.path() + QStringLiteral("/Run%1.kvtdoc").arg(failing);
        makeOldPackage(package);
        std::shared_ptr<FileWrapper> root = openAndEdit(package);
        FileOperations::failAtOperation(failing);
        QString error;
        // Each counted step has to make the save fail visibly, with a message; a step whose error
        // was swallowed would show up here.
        EXPECT_FALSE(root->writeToPath(package, &error));
        EXPECT_FALSE(error.isEmpty());
        FileOperations::failAtOperation(0);
        EXPECT_TRUE(isOldOrNewWithLeftovers(packageSnapshot(package)));

        // The same tree is saved again, so a failed save must not mark the edit as written. This
        // time the result must be exact: leftovers tolerated above have to be gone.
        ASSERT_TRUE(root->writeToPath(package, &error)) << qPrintable(error);
        EXPECT_EQ(packageSnapshot(package), m_new);
    }
}

TEST_F(PackageWriterTest, SavingElsewhereCopiesTheWholeTreeAndLeavesTheOriginal)
{
    const QString target = m_dir.path() + QStringLiteral("/Copy.kvtdoc");
    std::shared_ptr<FileWrapper> root = openAndEdit(m_package);
    const quint64 readsBefore = FileWrapper::contentsReadCount();
    ASSERT_TRUE(root->writeToPath(target, nullptr));
    EXPECT_EQ(packageSnapshot(target), m_new);
    EXPECT_EQ(packageSnapshot(m_package), m_old);
    EXPECT_EQ(FileWrapper::contentsReadCount(), readsBefore);
    // The tree now refers to the copy, although it was opened from m_package.
    EXPECT_EQ(root->diskPath(), target);
}

TEST_F(PackageWriterTest, AFailedSaveElsewhereLeavesNothingBehindOrTheOldTargetAsItWas)
{
    const QString probe = m_dir.path() + QStringLiteral("/Probe.kvtdoc");
    FileOperations::resetOperationCount();
    ASSERT_TRUE(openAndEdit(m_package)->writeToPath(probe, nullptr));
    const int steps = FileOperations::operationCount();

    const QString existing = m_dir.path() + QStringLiteral("/Existing.kvtdoc");
    writeTestFile(existing + QStringLiteral("/Kalvento.kvtdb"), "SOMEONE ELSE'S");
    const Snapshot existingState = packageSnapshot(existing);
    for (int failing = 1; failing <= steps; ++failing) {
        SCOPED_TRACE(failing);
        for (const QString &target : {m_dir.path() + QStringLiteral("/New.kvtdoc"), existing}) {
            // The snapshot is of the parent folder, so a temporary sibling left beside the target,
            // or a change to the source package, breaks the comparison too.
            const auto before = packageSnapshot(m_dir.path());
            FileOperations::failAtOperation(failing);
            const bool written = FileWrapper::initWithPath(m_package)->writeToPath(target, nullptr);
            FileOperations::failAtOperation(0);
            if (written) // the last step (removing the replaced tree) is not part of the save
                continue;
            EXPECT_EQ(packageSnapshot(m_dir.path()), before);
        }
    }
    EXPECT_EQ(packageSnapshot(existing), existingState);
}

TEST_F(PackageWriterTest, LinksAreKeptAsLinksAndNeverFollowed)
{
    const QString target = m_dir.path() + QStringLiteral("/Copy.kvtdoc");
    std::shared_ptr<FileWrapper> root = FileWrapper::initWithPath(m_package);
    std::shared_ptr<FileWrapper> link = root->fileWrapperNamed(QStringLiteral("Shortcut"));
    ASSERT_TRUE(link && link->isSymbolicLink());
    // Null contents show that Shortcut is not read through to the invoice it points at.
    EXPECT_TRUE(link->regularFileContents().isNull());
    ASSERT_TRUE(root->writeToPath(target, nullptr));
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/Shortcut")).isSymLink());
}

TEST_F(PackageWriterTest, LeftoversOfAnInterruptedSaveGoWithTheNextSave)
{
    // Written after SetUp took its snapshots, so m_new does not list it and equality with m_new
    // proves that the save deleted it. Until then the reader hides it, which is why no wrapper is
    // found.
    writeTestFile(m_package + QStringLiteral("/.kvtsave-abc-Kalvento.kvtdb"), "half written");
    std::shared_ptr<FileWrapper> root = openAndEdit(m_package);
    EXPECT_FALSE(root->fileWrapperNamed(QStringLiteral(".kvtsave-abc-Kalvento.kvtdb")));
    ASSERT_TRUE(root->writeToPath(m_package, nullptr));
    EXPECT_EQ(packageSnapshot(m_package), m_new);
}

TEST(FileWrapper, ChildrenAreFoundUnderTheNameTheyWereAddedWith)
{
    std::shared_ptr<FileWrapper> directory = FileWrapper::initDirectoryWithFileWrappers();
    EXPECT_EQ(directory->addRegularFileWithContents("a", QStringLiteral("Files")), QStringLiteral("Files"));
    EXPECT_EQ(directory->fileWrapperNamed(QStringLiteral("Files"))->regularFileContents(), QByteArray("a"));
    EXPECT_EQ(directory->addRegularFileWithContents("b", QStringLiteral("Files")), QStringLiteral("Files 2"));
    // These are empty, point to the folder itself or its parent, contain a separator or use the
    // prefix of the writer's temporaries. A refused name comes back empty and adds no child, so
    // the size stays at 2.
    for (const char *bad : {"", ".", "..", "a/b", ".kvtsave-x"})
        EXPECT_TRUE(directory->addRegularFileWithContents("c", QString::fromUtf8(bad)).isEmpty()) << bad;
    EXPECT_EQ(directory->fileWrappers().size(), 2);
    directory->removeFileWrapper(directory->fileWrapperNamed(QStringLiteral("Files")));
    EXPECT_EQ(directory->fileWrappers().keys(), QStringList{QStringLiteral("Files 2")});
}

} // namespace

namespace {

// Without an atomic exchange a folder is swapped by three renames; a crash between them must
// leave, once the archive is next opened, the old package or the new one, whole.
class ExchangeFallbackTest : public PackageWriterTest
{
protected:
    void SetUp() override
    {
        PackageWriterTest::SetUp();
        FileOperations::setAtomicExchangeAvailable(false);
        m_replaced = m_old;
        m_replaced["Kalvento.kvtdb"] = "file:NEW DATABASE";
        m_replaced["Files/A/Invoice"] = "file:new invoice bytes";
        // The new folder "A" holds only Invoice. A merge of both folders would keep the old
        // thumbnail and so match neither m_old nor m_replaced.
        m_replaced.erase("Files/A/Invoice.png");
    }
    void TearDown() override
    {
        FileOperations::setAtomicExchangeAvailable(true);
        FileOperations::stopAfterOperation(0);
        PackageWriterTest::TearDown();
    }
    // A new database, and record folder "A" replaced by a new one of the same name.
    static std::shared_ptr<FileWrapper> openAndReplaceRecord(const QString &package)
    {
        std::shared_ptr<FileWrapper> root = FileWrapper::initWithPath(package);
        root->removeFileWrapper(root->fileWrapperNamed(QStringLiteral("Kalvento.kvtdb")));
        root->addRegularFileWithContents("NEW DATABASE", QStringLiteral("Kalvento.kvtdb"));
        std::shared_ptr<FileWrapper> files = root->fileWrapperNamed(QStringLiteral("Files"));
        // Removing the old folder frees its name, so the new one is again "A" and the save has to
        // swap two folders at the same path.
        files->removeFileWrapper(files->fileWrapperNamed(QStringLiteral("A")));
        std::shared_ptr<FileWrapper> record = FileWrapper::initDirectoryWithFileWrappers();
        record->setPreferredFilename(QStringLiteral("A"));
        record->addRegularFileWithContents("new invoice bytes", QStringLiteral("Invoice"));
        files->addFileWrapper(record);
        return root;
    }
    // The package as the reader sees it: the writer's temporaries are not part of it.
    static Snapshot visible(const Snapshot &state)
    {
        Snapshot result;
        // The search covers the whole path, because a file inside a temporary folder has an
        // ordinary last name. Names ending in .kvtswap stay in, so a folder still set aside after
        // recovery makes the comparison fail.
        for (const auto &[path, entry] : state)
            if (!QString::fromStdString(path)
                     .split(QLatin1Char('/'))
                     .constLast()
                     .startsWith(QLatin1String(".kvtsave-")) &&
                path.find(".kvtsave-") == std::string::npos)
                result[path] = entry;
        return result;
    }
    // The reset comes right before the callable runs, so whatever it does while opening is counted
    // too. EXPECT is used because ASSERT does not compile in a function that returns a value.
    template<typename Save>
    static int stepsOf(Save save)
    {
        FileOperations::resetOperationCount();
        EXPECT_TRUE(save());
        return FileOperations::operationCount();
    }

    Snapshot m_replaced;
};

TEST_F(ExchangeFallbackTest, ACrashBetweenTheRenamesOfAnInPlaceSaveIsRecoveredAtTheNextOpening)
{
    const QString probe = m_dir.path() + QStringLiteral("/Probe.kvtdoc");
    makeOldPackage(probe);
    const int steps = stepsOf([&] { return openAndReplaceRecord(probe)->writeToPath(probe, nullptr); });
    ASSERT_EQ(packageSnapshot(probe), m_replaced);
    bool sawAside = false;
    // Stopping after the last operation would be a finished save, so the loop ends one short: 12
    // steps would give crashes after 1 to 11.
    for (int crash = 1; crash < steps; ++crash) {
        SCOPED_TRACE(crash);
        const QString package = m_dir.path() + QStringLiteral("/Run%1.kvtdoc").arg(crash);
        makeOldPackage(package);
        std::shared_ptr<FileWrapper> root = openAndReplaceRecord(package);
        FileOperations::stopAfterOperation(crash);
        // The return value means nothing for a simulated crash; only the disk state counts.
        root->writeToPath(package, nullptr);
        FileOperations::stopAfterOperation(0);
        // Looked up before recovery, which may move or remove the folder. Without one hit the loop
        // would pass without having tested the gap between the renames.
        sawAside = sawAside || QFileInfo::exists(package + QStringLiteral("/Files/A.kvtswap"));

        PackageWriter::recoverInterruptedSave(package);
        const Snapshot state = visible(packageSnapshot(package));
        EXPECT_TRUE(state == m_old || state == m_replaced) << [&] {
            std::string text;
            for (const auto &[path, entry] : packageSnapshot(package))
                text += path + " = " + entry.substr(0, 30) + "\n";
            return text;
        }();
    }
    EXPECT_TRUE(sawAside) << "some crash fell between the renames";
}

TEST_F(ExchangeFallbackTest, ASaveOverAnExistingPackageIsWholeAfterAFailureOrACrashAtAnyStep)
{
    const QString probe = m_dir.path() + QStringLiteral("/Probe.kvtdoc");
    // The target has to exist while counting, so that the count includes replacing it, as in the
    // loop.
    writeTestFile(probe + QStringLiteral("/Kalvento.kvtdb"), "SOMEONE ELSE'S");
    const int steps = stepsOf([&] { return FileWrapper::initWithPath(m_package)->writeToPath(probe, nullptr); });
    const QString existing = m_dir.path() + QStringLiteral("/Existing.kvtdoc");
    for (int step = 1; step <= steps; ++step) {
        SCOPED_TRACE(step);
        for (const bool crash : {false, true}) {
            // A run that succeeds leaves a copy of m_package here, so the package to be replaced
            // is rebuilt for each run.
            QDir(existing).removeRecursively();
            writeTestFile(existing + QStringLiteral("/Kalvento.kvtdb"), "SOMEONE ELSE'S");
            const Snapshot before = packageSnapshot(existing);
            crash ? FileOperations::stopAfterOperation(step) : FileOperations::failAtOperation(step);
            const bool written = FileWrapper::initWithPath(m_package)->writeToPath(existing, nullptr);
            FileOperations::stopAfterOperation(0);
            PackageWriter::recoverInterruptedSave(existing);
            const Snapshot state = packageSnapshot(existing);
            EXPECT_TRUE(state == before || state == m_old) << "crash " << crash;
            // A reported failure is held to more than a crash: the caller was told that nothing
            // was saved, so even a complete new package is not accepted.
            if (!crash && !written) {
                EXPECT_EQ(state, before) << "a failed save leaves the target as it was";
            }
            // The name used for setting aside is a sibling of the package, outside the snapshot
            // above, and needs its own check.
            EXPECT_FALSE(QFileInfo::exists(existing + QStringLiteral(".kvtswap")));
        }
    }
}

} // namespace

namespace {

// A new record gets its name only when everything in it has reached the disk: a crash can
// leave a half-written record only under a temporary name, which nobody reads.
TEST_F(PackageWriterTest, ANewRecordIsFlushedWholeBeforeItIsRenamedIntoPlace)
{
    QStringList events;
    FileOperations::setTrace([&events](const QString &event) { events.append(event); });
    ASSERT_TRUE(openAndEdit(m_package)->writeToPath(m_package, nullptr));
    // The empty function replaces the one that refers to the local list, so later operations no
    // longer append to it.
    FileOperations::setTrace({});

    const QString target = m_package + QStringLiteral("/Files/C");
    const auto renameTo = [&events](const QString &to) {
        for (qsizetype i = 0; i < events.size(); ++i)
            if (events[i].startsWith(QLatin1String("renamed ")) && events[i].endsWith(QStringLiteral(" to ") + to))
                return i;
        return qsizetype(-1);
    };
    const qsizetype renamed = renameTo(target);
    ASSERT_GE(renamed, 0) << qPrintable(events.join('\n'));
    // In "renamed X to Y" word 1, counted from 0, is X, provided the path holds no space. The
    // temporary name is not known beforehand, so it is taken from the trace.
    const QString temporary = events[renamed].section(QLatin1Char(' '), 1, 1);
    const QStringList before = events.mid(0, renamed);
    EXPECT_TRUE(before.contains(QStringLiteral("flushed ") + temporary + QStringLiteral("/Letter")));
    EXPECT_TRUE(before.contains(QStringLiteral("flushed ") + temporary)) << "its folder, too";
    // And the new name itself is flushed before the database that refers to it is replaced.
    const qsizetype database = renameTo(m_package + QStringLiteral("/Kalvento.kvtdb"));
    ASSERT_GT(database, renamed);
    // The window runs from the record's rename up to, but not including, the database's: with
    // indexes 20 and 25 it holds events 20 to 24. A flush of Files before the rename would not
    // make the new name durable and does not count.
    EXPECT_TRUE(events.mid(renamed, database - renamed)
                    .contains(QStringLiteral("flushed ") + m_package + QStringLiteral("/Files")));
}

} // namespace
