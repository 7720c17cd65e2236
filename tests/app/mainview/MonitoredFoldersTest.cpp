/*
 * Runs the import of watched folders against real files in a temporary directory and checks which
 * documents, slip numbers, log entries and locks come out of it. The fixtures put their groups
 * into the archive before the window opens, because the opening starts the first sweep; a test
 * then waits for that sweep or starts another and reads the groups. The voucher settings start at
 * 20, so the expected numbers can be counted from there. The last tests drive the group sheet's
 * controls instead, with panel and alert answers queued before the click that needs them.
 */
#include "MainViewFixture.h"

#include "app/mainview/GroupSheet.h"
#include "app/mainview/folders/MonitoredFolderControls.h"
#include "app/mainview/folders/StartupFolderImport.h"
#include "controls/BrisvelBeachBallView.h"
#include "platform/FileNumber.h"
#include "store/FileWrapper.h"
#include "store/KalventoLogObject.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Groups that watch folders of small text files, swept when the view has taken over the window.
class MonitoredFoldersTest : public MainViewFixture
{
protected:
    // A slip number is prefix, running number and suffix, so the first import becomes R-20/26 and
    // the setting then stands at 21.
    void prepareArchive() override
    {
        auto preferences = archive.document.preferences();
        preferences->setAutoVoucherNumbering(true);
        // Off, so that a document's lock comes from its group, which is what LockTest compares.
        preferences->setAutoLockDocuments(false);
        preferences->setVoucherPrefix(QStringLiteral("R-"));
        preferences->setVoucherSuffix(QStringLiteral("/26"));
        preferences->setVoucherNumber(20);
        // Comes last so that a fixture can overrule a setting made above, as NumberingOffTest does
        // with automatic numbering.
        prepareGroups();
    }

    virtual void prepareGroups() {}

    // Each file gets a text of its own, such as "text of a1.txt". An empty list leaves an empty
    // folder, which is enough for choosing it in a panel.
    QString makeFolder(const QString &name, const QStringList &files)
    {
        const QString path = folders.path() + QLatin1Char('/') + name;
        QDir().mkpath(path);
        for (const QString &file : files)
            RecordFixture::writeFile(path + QLatin1Char('/') + file, ("text of " + file).toUtf8());
        return path;
    }

    // The switch and the path are separate settings of a group, and a watching group needs both.
    // The folder need not exist: MissingFolderTest hands in a path that it has already removed.
    std::shared_ptr<KalventoGroup> watchingGroup(const QString &title, const QString &folder, bool locked = false)
    {
        auto group = archive.addGroup(title);
        group->setHasMonitoredFolder(true);
        group->setFolderPath(folder);
        group->setIsLocked(locked);
        return group;
    }

    // Waits for the sweep that the window's opening started (or that the test starts).
    void waitForSweep()
    {
        StartupFolderImport *sweep = controller->startupFolderImport();
        // qWaitFor keeps the event loop turning while it polls, for at most 20 s. On a timeout
        // ASSERT_TRUE fails the test but only leaves this helper, so the caller's own checks still
        // run.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sweep->isRunning(); }, 20000));
        QApplication::processEvents();
    }

    void sweepAgain()
    {
        // The spy has to exist before the import is started, or a signal emitted within the call
        // would be missed.
        QSignalSpy finished(controller->startupFolderImport(), &StartupFolderImport::finished);
        controller->doTheStartupFolderImport();
        // The count covers a sweep that ended within the call. wait() looks only for a further
        // signal and would then sit out its 20 s and fail.
        ASSERT_TRUE(finished.count() == 1 || finished.wait(20000));
        QApplication::processEvents();
    }

    // Keeps the group's own order, so a comparison with a list checks the order of import as well
    // as the titles.
    static QStringList titles(const KalventoGroup &group)
    {
        QStringList result;
        for (const auto &item : group.documents())
            result << item->title();
        return result;
    }

    // Runs parallel to titles(): the same index means the same document.
    static QStringList slipNumbers(const KalventoGroup &group)
    {
        QStringList result;
        for (const auto &item : group.documents())
            result << item->slipNumber();
        return result;
    }

    // Removes its directory together with the fixture, so each test starts with fresh folders.
    QTemporaryDir folders;
};

// An unwatched group stands between the two watching ones, so the numbering has to pass over it
// without using up a number.
class TwoGroupsTest : public MonitoredFoldersTest
{
protected:
    void prepareGroups() override
    {
        first = watchingGroup(QStringLiteral("Receipts"), makeFolder(QStringLiteral("a"), {"a1.txt", "a2.txt"}));
        archive.addGroup(QStringLiteral("Not watching"));
        second = watchingGroup(QStringLiteral("Invoices"), makeFolder(QStringLiteral("b"), {"b1.txt", "b2.txt"}));
    }
    std::shared_ptr<KalventoGroup> first;
    std::shared_ptr<KalventoGroup> second;
};

// The numbers run on across the groups: 20 and 21 go to a1 and a2, 22 and 23 to b1 and b2, and the
// setting ends at 24, the next number to give.
TEST_F(TwoGroupsTest, NumbersInTheOrderOfGroupsAndListingsAndAdvancesTheRunningNumber)
{
    waitForSweep();
    EXPECT_EQ(titles(*first), QStringList({"a1", "a2"}));
    EXPECT_EQ(titles(*second), QStringList({"b1", "b2"}));
    EXPECT_EQ(slipNumbers(*first), QStringList({"R-20/26", "R-21/26"}));
    EXPECT_EQ(slipNumbers(*second), QStringList({"R-22/26", "R-23/26"}));
    EXPECT_EQ(archive.document.preferences()->voucherNumber(), 24);

    // One "added" entry per document, in import order; each document's record is in the package.
    const auto entries = logs();
    ASSERT_EQ(entries.size(), 4);
    // Joining the lists in group order gives the import order, so index i pairs a log entry with
    // its document. 0 and 1 belong to the first group, 2 and 3 to the second.
    const QList<std::shared_ptr<KalventoDocument>> imported = first->documents() + second->documents();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(entries[i]->logKind(), 0);
        EXPECT_EQ(entries[i]->objectUniqueID(), imported[i]->uniqueID());
        EXPECT_EQ(imported[i]->group(), i < 2 ? first.get() : second.get());
        EXPECT_FALSE(imported[i]->string().isEmpty());
        EXPECT_TRUE(archive.document.filesFileWrapper()->fileWrapperNamed(imported[i]->uniqueID()));
    }
    // The sheet is gone and the archive was saved.
    EXPECT_FALSE(controller->folderImportSheet()->isVisible());
    EXPECT_FALSE(controller->folderImportSheet()
                     ->findChild<BrisvelBeachBallView *>(QStringLiteral("folderImportIndicator"))
                     ->isAnimating())
        << "the sheet's spinner stops with the sweep";
    EXPECT_TRUE(QFile::exists(archive.package + QStringLiteral("/Kalvento.kvtdb")));
    // The string still holds the last imported title after the sheet has closed.
    EXPECT_EQ(controller->folderImportString(), QStringLiteral("b2"));
}

// The second sweep finds all four files already held, so the running number stays at 24. Once a2
// is removed, only that file counts as new: it takes 24, its former number 21 is not given out
// again, and the setting moves on to 25.
TEST_F(TwoGroupsTest, ASecondOpeningSkipsWhatIsThereAndADeletedDocumentComesBack)
{
    waitForSweep();
    sweepAgain();
    EXPECT_EQ(first->documentCount(), 2);
    EXPECT_EQ(second->documentCount(), 2);
    EXPECT_EQ(archive.document.preferences()->voucherNumber(), 24);

    // Deleting a2 from its group makes the next opening import it again, with a new number.
    QList<std::shared_ptr<KalventoDocument>> kept = first->documents();
    kept.removeLast();
    // Only the group's list changes. The file a2.txt stays in the folder, which is why the next
    // sweep can find it.
    first->setDocuments(kept);
    sweepAgain();
    EXPECT_EQ(titles(*first), QStringList({"a1", "a2"}));
    EXPECT_EQ(first->documents().last()->slipNumber(), QStringLiteral("R-24/26"));
    EXPECT_EQ(archive.document.preferences()->voucherNumber(), 25);
}

class SkipTest : public MonitoredFoldersTest
{
protected:
    void prepareGroups() override
    {
        const QString folder = makeFolder(QStringLiteral("f"), {"F1.pdf", "F2.txt"});
        group = watchingGroup(QStringLiteral("Inbox"), folder);
        // F1 came in an earlier opening.
        auto earlier = ArchiveFixture::addDocument(group, QStringLiteral("F1"));
        // The file number is what the sweep compares, so the document gets the number of the real
        // file, and gets it before the window opens.
        earlier->setFileID(FileNumber::fileNumber(folder + QStringLiteral("/F1.pdf")));
    }
    std::shared_ptr<KalventoGroup> group;
};

// If F1.pdf were imported again, it would take 20 and F2 would get R-21/26. R-20/26 on F2 shows
// that a skipped file uses up no number.
TEST_F(SkipTest, AFileWhoseNumberTheGroupHoldsIsSkipped)
{
    waitForSweep();
    EXPECT_EQ(titles(*group), QStringList({"F1", "F2"}));
    EXPECT_EQ(group->documents().last()->slipNumber(), QStringLiteral("R-20/26"));
    EXPECT_EQ(archive.document.preferences()->voucherNumber(), 21);
}

class SharedFolderTest : public MonitoredFoldersTest
{
protected:
    void prepareGroups() override
    {
        const QString folder = makeFolder(QStringLiteral("shared"), {"one.txt", "two.txt"});
        first = watchingGroup(QStringLiteral("First"), folder);
        second = watchingGroup(QStringLiteral("Second"), folder);
    }
    std::shared_ptr<KalventoGroup> first;
    std::shared_ptr<KalventoGroup> second;
};

// Whether a file is already there is decided for each group by itself: what First holds does not
// keep Second from importing it. The repeated sweep must add nothing, so both lists stay at two.
TEST_F(SharedFolderTest, TwoGroupsOnOneFolderEachGetEveryFileOnce)
{
    waitForSweep();
    sweepAgain();
    EXPECT_EQ(titles(*first), QStringList({"one", "two"}));
    EXPECT_EQ(titles(*second), QStringList({"one", "two"}));
    // Distinct documents and records, one per group.
    EXPECT_NE(first->documents()[0]->uniqueID(), second->documents()[0]->uniqueID());
    // Both documents come from one.txt, so they share its file number although their own IDs
    // differ.
    EXPECT_EQ(first->documents()[0]->fileID(), second->documents()[0]->fileID());
}

class LockTest : public MonitoredFoldersTest
{
protected:
    void prepareGroups() override
    {
        locked = watchingGroup(QStringLiteral("Locked"), makeFolder(QStringLiteral("l"), {"x.txt"}), true);
        open = watchingGroup(QStringLiteral("Open"), makeFolder(QStringLiteral("o"), {"y.txt"}));
    }
    std::shared_ptr<KalventoGroup> locked;
    std::shared_ptr<KalventoGroup> open;
};

TEST_F(LockTest, DocumentsTakeTheLockOfTheirGroupWhenTheSettingsDoNotLockEverything)
{
    waitForSweep();
    // ASSERT rather than EXPECT, because documents()[0] below must not be reached with an empty
    // list.
    ASSERT_EQ(locked->documentCount(), 1);
    ASSERT_EQ(open->documentCount(), 1);
    EXPECT_TRUE(locked->documents()[0]->isLocked());
    EXPECT_FALSE(open->documents()[0]->isLocked());
}

class MissingFolderTest : public MonitoredFoldersTest
{
protected:
    void prepareGroups() override
    {
        const QString gone = makeFolder(QStringLiteral("gone"), {"lost.txt"});
        QDir(gone).removeRecursively();
        // The missing folder belongs to the first group, so the import into the second shows that
        // the sweep carries on past it.
        missing = watchingGroup(QStringLiteral("Gone"), gone);
        // Hidden files, folders and pipes are not swept either.
        const QString mixed = makeFolder(QStringLiteral("mixed"), {".hidden.txt", "kept.txt"});
        QDir().mkpath(mixed + QStringLiteral("/sub"));
        present = watchingGroup(QStringLiteral("Present"), mixed);
    }
    std::shared_ptr<KalventoGroup> missing;
    std::shared_ptr<KalventoGroup> present;
};

TEST_F(MissingFolderTest, AFolderThatIsGoneImportsNothingAndTheSweepStillEndsAndSaves)
{
    waitForSweep();
    EXPECT_EQ(missing->documentCount(), 0);
    // Of the mixed folder only kept.txt comes in; the dot file and the subfolder are left out.
    EXPECT_EQ(titles(*present), QStringList({"kept"}));
    EXPECT_FALSE(controller->folderImportSheet()->isVisible());
    EXPECT_TRUE(QFile::exists(archive.package + QStringLiteral("/Kalvento.kvtdb")));
}

class NumberingOffTest : public MonitoredFoldersTest
{
protected:
    void prepareGroups() override
    {
        // Overrules the base setting before the window opens, so neither the opening nor the
        // direct call in the test may start a sweep.
        archive.document.preferences()->setAutoVoucherNumbering(false);
        group = watchingGroup(QStringLiteral("Inbox"), makeFolder(QStringLiteral("n"), {"n.txt"}));
    }
    std::shared_ptr<KalventoGroup> group;
};

// There is no end of a sweep to wait for: right after the call nothing is running, and the number
// is still the initial 20.
TEST_F(NumberingOffTest, WithoutAutomaticNumberingNoFolderIsSwept)
{
    controller->doTheStartupFolderImport();
    QApplication::processEvents();
    EXPECT_FALSE(controller->startupFolderImport()->isRunning());
    EXPECT_FALSE(controller->folderImportSheet()->isVisible());
    EXPECT_EQ(group->documentCount(), 0);
    EXPECT_EQ(archive.document.preferences()->voucherNumber(), 20);
}

// The check box and button of the group sheet.
class FolderControlsTest : public MonitoredFoldersTest
{
protected:
    // The group starts unwatched, so the first click on the check box switches it on.
    void prepareGroups() override { group = archive.addGroup(QStringLiteral("Inbox")); }

    void openSheet()
    {
        // editGroup() is not told which group to edit, so the selection has to be made first.
        selectGroup(group);
        controller->editGroup(controller);
        QApplication::processEvents();
    }
    QCheckBox *checkBox() const { return sheetChild<QCheckBox>("groupFolderCheckBox"); }
    QPushButton *changeButton() const { return sheetChild<QPushButton>("groupFolderChangeButton"); }
    QLabel *pathLabel() const { return sheetChild<QLabel>("groupFolderPathLabel"); }
    template<class T>
    T *sheetChild(const char *name) const
    {
        return controller->groupSheet()->window()->findChild<T *>(QString::fromLatin1(name));
    }

    std::shared_ptr<KalventoGroup> group;
};

// The answers are queued first because the panel opens during the click. Afterwards the panel's
// answer is used up but the alert's is still waiting, which shows that the hint has not come yet.
// Advancing the clock by 0.36 s brings the hint and empties the queue.
TEST_F(FolderControlsTest, SwitchingOnAsksForAFolderSavesAndShowsTheHintLater)
{
    openSheet();
    const QString folder = makeFolder(QStringLiteral("watched"), {});
    PanelAnswers::setNextOpenPanelPaths({folder});
    PanelAnswers::setNextAlertAnswer(0);
    checkBox()->click();
    EXPECT_TRUE(group->hasMonitoredFolder());
    EXPECT_EQ(group->folderPath(), folder);
    EXPECT_TRUE(QFile::exists(archive.package + QStringLiteral("/Kalvento.kvtdb")));
    EXPECT_EQ(pathLabel()->text(), folder);
    // The hint comes 0.36 s later.
    EXPECT_FALSE(PanelAnswers::isEmpty());
    clock.advance(0.36);
    QApplication::processEvents();
    EXPECT_TRUE(PanelAnswers::isEmpty());

    // Another folder through the button.
    const QString other = makeFolder(QStringLiteral("other"), {});
    PanelAnswers::setNextOpenPanelPaths({other});
    PanelAnswers::setNextAlertAnswer(0);
    changeButton()->click();
    EXPECT_EQ(group->folderPath(), other);

    // Switching off forgets the folder at once.
    checkBox()->click();
    EXPECT_FALSE(group->hasMonitoredFolder());
    EXPECT_EQ(group->folderPath(), QString());
    // isHidden() asks about the label itself, so the result does not depend on whether its window
    // is on the screen.
    EXPECT_TRUE(pathLabel()->isHidden());
}

// An empty list of paths stands for a cancelled panel. The click turns the box on, and the
// cancelling has to turn it off again without touching the path that was stored before.
TEST_F(FolderControlsTest, CancellingThePanelSwitchesTheBoxOffAndKeepsThePath)
{
    group->setFolderPath(QStringLiteral("/earlier/folder"));
    openSheet();
    PanelAnswers::setNextOpenPanelPaths({});
    checkBox()->click();
    EXPECT_FALSE(group->hasMonitoredFolder());
    EXPECT_FALSE(checkBox()->isChecked());
    EXPECT_EQ(group->folderPath(), QStringLiteral("/earlier/folder"));
    // The button does nothing while the group watches no folder.
    controller->monitoredFolderControls()->changeFolderPath();
    EXPECT_TRUE(PanelAnswers::isEmpty());
}

} // namespace
