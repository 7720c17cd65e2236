/*
 * Drives the ways a file gets into an archive, by drop, open panel, scan or folder, and checks
 * what they leave behind: documents, voucher numbers, log entries, the database on disk and the
 * sheet on screen. An import goes on after the call that starts it returns, so the tests use
 * waitFor until a sheet or the lists appear. They use pass to let a set time go by, either for a
 * delayed save or to show that nothing more happens. The answer to an open panel has to be set
 * before the call that opens the panel.
 */
#include "ImportRoadsFixture.h"

#include "platform/LocalFiles.h"
#include "store/FileWrapper.h"
#include "store/KalventoLogObject.h"

#include <QLineEdit>
#include <QPushButton>
#include <sys/stat.h>

namespace {

class SingleFileRoadsTest : public ImportRoadsFixture
{};

// Every road that obeys the save-first rule, started in a never-saved archive.
struct SaveFirstCase
{
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char *name;
    std::function<void(ImportRoadsFixture &, MainViewController *, const QByteArray &file)> start;
};

// GoogleTest finds this by argument type when it prints a parameter, so it has to stay in the
// namespace of SaveFirstCase. Without it the struct would be printed as raw bytes.
void PrintTo(const SaveFirstCase &c, std::ostream *os)
{
    *os << c.name;
}

class SaveFirstRuleTest : public SingleFileRoadsTest, public ::testing::WithParamInterface<SaveFirstCase>
{};

TEST_P(SaveFirstRuleTest, AlertsThenSaves036SecondsLaterAndImportsNothing)
{
    archive.document.preferences()->setIsFirstSaveDone(false);
    selectGroup(inbox);
    const QByteArray file = makeFile(QStringLiteral("receipt.txt"), "Receipt 12,50 EUR");
    // A panel that opened in spite of the rule would get a usable file, and the document counts
    // below would show the import.
    PanelAnswers::setNextOpenPanelPaths({QFile::decodeName(file)});
    GetParam().start(*this, controller, file);

    QMessageBox *alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->icon(), QMessageBox::Critical);
    EXPECT_EQ(alert->text(), QStringLiteral("Error!"));
    EXPECT_EQ(alert->informativeText(),
              QStringLiteral("You need to name and save the current Kalvento document first."));
    pressAlertButton(0);
    // The two steps bracket the delay: nothing is on disk 0.3 seconds after the button, and the
    // database is there at 0.4.
    pass(0.3);
    EXPECT_FALSE(databaseOnDisk());
    pass(0.1);
    EXPECT_TRUE(databaseOnDisk());
    // Gives a late import time to show itself before the counts are checked. The inbox starts with
    // two documents and the archive with two groups.
    pass(1);
    EXPECT_EQ(inbox->documents().size(), 2);
    EXPECT_EQ(archive.document.container()->groups().size(), 2);
    EXPECT_FALSE(documentSheetOpen());
    EXPECT_FALSE(batchSheetOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Roads, SaveFirstRuleTest,
    ::testing::Values(
        SaveFirstCase{"drop", [](auto &, MainViewController *c,
                                 const QByteArray &file) { c->viewReceivedDroppedFiles(nullptr, {file}); }},
        SaveFirstCase{"panel", [](auto &, MainViewController *c, const QByteArray &) { c->addDocument(c); }},
        SaveFirstCase{"batch", [](auto &, MainViewController *c, const QByteArray &) { c->addBatchDocuments(c); }},
        SaveFirstCase{"folderGroup", [](auto &, MainViewController *c, const QByteArray &) { c->addFolderGroup(c); }},
        SaveFirstCase{"folderFromPath",
                      [](auto &, MainViewController *c, const QByteArray &file) {
                          // Cuts the file name off: /tmp/x/receipt.txt gives /tmp/x, with no slash
                          // at the end.
                          c->createFolderGroupFromFolderPath(file.left(file.lastIndexOf('/')));
                      }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SingleFileRoadsTest, PanelImportNumbersAddsSavesAndOpensTheSheetWithVoucherFocus)
{
    setNumbering(true, QStringLiteral("R-"), 7);
    selectGroup(inbox);
    const QByteArray file = makeFile(QStringLiteral("Invoice 7.txt"), "Invoice number 7");
    PanelAnswers::setNextOpenPanelPaths({QFile::decodeName(file)});
    controller->addDocument(controller);
    // The prepared answer has been used up, so the panel was really asked. The checks after it run
    // before the import has finished: the lists are hidden and the progress indicator turns.
    EXPECT_TRUE(PanelAnswers::isEmpty());
    EXPECT_FALSE(controller->mainSplitView()->isVisibleTo(window));
    EXPECT_TRUE(controller->progressIndicator()->isVisibleTo(window));
    EXPECT_TRUE(controller->progressIndicator()->isAnimating());

    ASSERT_TRUE(waitFor([&] { return documentSheetOpen(); }));
    ASSERT_EQ(inbox->documents().size(), 3);
    const auto added = inbox->documents().last();
    EXPECT_EQ(added->title(), QStringLiteral("Invoice 7"));
    // The number is the prefix and the counter, R- and 7, and the counter then moves on to 8. The
    // title is the file name without its ending.
    EXPECT_EQ(added->slipNumber(), QStringLiteral("R-7"));
    EXPECT_EQ(archive.document.preferences()->voucherNumber(), 8);
    EXPECT_EQ(controller->currentDocument(), added);
    EXPECT_TRUE(databaseOnDisk());
    EXPECT_TRUE(listsShown());
    EXPECT_TRUE(controller->documentCancelButton()->isVisibleTo(controller->addDocumentSheet()));
    // The focus may arrive a moment after the sheet is open.
    pass(0.2);
    EXPECT_TRUE(controller->singleDocumentVoucherTextField()->hasFocus());
    // The sheet's OK writes the entry; the road itself wrote none.
    EXPECT_TRUE(logs().isEmpty());

    // Cancelling takes back the document and its number as well: the counter returns from 8 to 7,
    // so the next import leaves no gap.
    controller->cancelAddDocumentSheet();
    EXPECT_EQ(inbox->documents().size(), 2);
    EXPECT_EQ(archive.document.preferences()->voucherNumber(), 7);
}

TEST_F(SingleFileRoadsTest, WithoutNumberingTheVoucherStaysEmptyAndTheTitleHasTheFocus)
{
    setNumbering(false, QStringLiteral("R-"), 7);
    selectGroup(inbox);
    controller->viewReceivedDroppedFiles(nullptr, {makeFile(QStringLiteral("letter.txt"), "Dear Sir")});
    ASSERT_TRUE(waitFor([&] { return documentSheetOpen(); }));
    pass(0.2);
    EXPECT_TRUE(inbox->documents().last()->slipNumber().isEmpty());
    EXPECT_EQ(archive.document.preferences()->voucherNumber(), 7);
    EXPECT_TRUE(controller->singleDocumentTitleTextField()->hasFocus());
    controller->closeAddDocumentSheet();
    // The one entry comes from closing the sheet.
    ASSERT_EQ(logs().size(), 1);
    EXPECT_EQ(logs().first()->logKind(), 0);
}

TEST_F(SingleFileRoadsTest, CancellingThePanelStillSaves036SecondsLater)
{
    selectGroup(inbox);
    // An empty list of paths stands for a cancelled panel.
    PanelAnswers::setNextOpenPanelPaths({});
    controller->addDocument(controller);
    EXPECT_TRUE(listsShown());
    // The same bracket as in the save-first test: not yet saved after 0.3 seconds, saved after
    // 0.4.
    pass(0.3);
    EXPECT_FALSE(databaseOnDisk());
    pass(0.1);
    EXPECT_TRUE(databaseOnDisk());
    EXPECT_EQ(inbox->documents().size(), 2);
}

TEST_F(SingleFileRoadsTest, DroppedFolderOrMissingPathOrNothingBeepsAndChangesNothing)
{
    selectGroup(inbox);
    const QByteArray folder = makeFolder(QStringLiteral("Receipts"));
    // A folder, a path inside it that does not exist, and a drop with no files at all.
    const QList<QList<QByteArray>> drops{{folder}, {folder + "/missing.pdf"}, {}};
    int beeps = import()->beepCount();
    for (const QList<QByteArray> &drop : drops) {
        controller->viewReceivedDroppedFiles(nullptr, drop);
        // The counter goes up before it is compared, so each drop must add exactly one beep.
        EXPECT_EQ(import()->beepCount(), ++beeps);
        EXPECT_TRUE(listsShown());
        EXPECT_EQ(shownAlert(), nullptr);
    }
    // After a whole second there is still no database: unlike a cancelled panel, a refused drop
    // sets off no save.
    pass(1);
    EXPECT_EQ(inbox->documents().size(), 2);
    EXPECT_FALSE(databaseOnDisk());
}

TEST_F(SingleFileRoadsTest, PackageIsRefusedOnEveryRoadAndTheListsComeBack)
{
    selectGroup(inbox);
    const QByteArray archivePackage = makeFolder(QStringLiteral("Old.kvtdoc"));
    makeFile(QStringLiteral("Old.kvtdoc/Kalvento.kvtdb"), "db");
    const QByteArray bundle = makeFolder(QStringLiteral("Tool.app"));
    for (const QByteArray &package : {archivePackage, bundle}) {
        controller->viewReceivedDroppedFiles(nullptr, {package});
        QMessageBox *alert = shownAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->informativeText(), QStringLiteral("File format not supported."));
        // The lists stay hidden while the alert is open and come back once its button is pressed.
        EXPECT_FALSE(listsShown());
        pressAlertButton(0);
        EXPECT_TRUE(listsShown());
    }
    PanelAnswers::setNextOpenPanelPaths({QFile::decodeName(bundle)});
    controller->addDocument(controller);
    // On the panel's road the alert needs some time to appear, while after a drop it is there as
    // soon as the call returns.
    pass(0.4);
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->informativeText(), QStringLiteral("File format not supported."));
    pressAlertButton(0);
    EXPECT_TRUE(listsShown());
    pass(1);
    EXPECT_EQ(inbox->documents().size(), 2);
}

TEST_F(SingleFileRoadsTest, WithoutSelectedGroupTheRoadsAskForOneAndImportNothing)
{
    // An empty selection has to be allowed before the selection is removed; the assertion below
    // makes sure that no group is left selected.
    controller->groupsArrayController()->setAvoidsEmptySelection(false);
    controller->groupsArrayController()->removeSelection();
    ASSERT_EQ(controller->currentGroup(), nullptr);
    const QByteArray file = makeFile(QStringLiteral("a.txt"), "a");
    controller->viewReceivedDroppedFiles(nullptr, {file});
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->informativeText(), QStringLiteral("Choose a group for the new documents first."));
    pressAlertButton(0);
    controller->addDocument(controller);
    ASSERT_NE(shownAlert(), nullptr);
    pressAlertButton(0);
    pass(1);
    EXPECT_TRUE(listsShown());
    // Counted over both groups, so that a file landing in the wrong one would be noticed: the
    // inbox keeps its two and the other stays empty.
    EXPECT_EQ(inbox->documents().size() + other->documents().size(), 2);
}

TEST_F(SingleFileRoadsTest, ScanIsImportedLoggedAndItsFileDeleted)
{
    // With an empty prefix the voucher number is the bare counter, 3.
    setNumbering(true, QString(), 3);
    selectGroup(other);
    const QByteArray scan = makeFile(QStringLiteral("scan.pdf"), "%PDF-1.4 not really");
    controller->addScanDocumentWithURL(QUrl::fromLocalFile(QFile::decodeName(scan)));
    ASSERT_TRUE(waitFor([&] { return documentSheetOpen(); }));
    EXPECT_FALSE(QFile::exists(QFile::decodeName(scan)));
    ASSERT_EQ(other->documents().size(), 1);
    EXPECT_EQ(other->documents().first()->slipNumber(), QStringLiteral("3"));
    // The entry is already there while the sheet is open. With the open panel it is closing the
    // sheet that writes it.
    ASSERT_EQ(logs().size(), 1);
    EXPECT_EQ(logs().first()->objectUniqueID(), other->documents().first()->uniqueID());
    EXPECT_TRUE(databaseOnDisk());
}

TEST_F(SingleFileRoadsTest, AllowedAttachmentTypesComeFromTheBundleAndChangeNothing)
{
    EXPECT_TRUE(ImportController::allowedAttachmentTypes().isEmpty());
}

} // namespace

namespace {

TEST_F(SingleFileRoadsTest, FileThatCannotBeIngestedLeavesNothingBehind)
{
    selectGroup(inbox);
    const QByteArray fifo = QFile::encodeName(QDir(sources.path()).filePath(QStringLiteral("pipe")));
    // A FIFO exists but is neither a folder nor a regular file, and a plain read would wait for a
    // writer. It gets past the check for missing paths and fails only at the import.
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // Counted beforehand to catch a record that stays in the package without a document belonging
    // to it.
    const auto recordsBefore = archive.document.filesFileWrapper()->fileWrappers().size();
    const int beeps = import()->beepCount();
    controller->viewReceivedDroppedFiles(nullptr, {fifo});
    ASSERT_TRUE(waitFor([&] { return listsShown(); }));
    pass(0.5);
    EXPECT_EQ(import()->beepCount(), beeps + 1);
    EXPECT_FALSE(documentSheetOpen());
    EXPECT_EQ(inbox->documents().size(), 2);
    EXPECT_EQ(archive.document.filesFileWrapper()->fileWrappers().size(), recordsBefore);
}

} // namespace

namespace {

TEST_F(SingleFileRoadsTest, AnotherRoadWhileFilesAreImportedBeepsAndWaits)
{
    selectGroup(inbox);
    controller->viewReceivedDroppedFiles(nullptr, {makeFile(QStringLiteral("first.txt"), "1")});
    // The first import is still running when the call returns; without that the second drop would
    // not meet it.
    ASSERT_TRUE(import()->isImporting());
    const int beeps = import()->beepCount();
    controller->viewReceivedDroppedFiles(nullptr, {makeFile(QStringLiteral("second.txt"), "2")});
    EXPECT_EQ(import()->beepCount(), beeps + 1);
    ASSERT_TRUE(waitFor([&] { return documentSheetOpen(); }));
    // The second file was turned away and not queued: its title is missing when the first one's
    // sheet opens.
    EXPECT_EQ(titlesOf(inbox), (QStringList{"Inbox 1", "Inbox 2", "first"}));
}

} // namespace

namespace {

TEST_F(SingleFileRoadsTest, ScanWaitsForTheOpenBatchInsteadOfBreakingIt)
{
    selectGroup(other);
    controller->viewReceivedDroppedFiles(
        nullptr, {makeFile(QStringLiteral("a.txt"), "a"), makeFile(QStringLiteral("b.txt"), "b")});
    const QByteArray scan = makeFile(QStringLiteral("scan.pdf"), "%PDF-1.4 not really");
    // Called while the batch is still on its way. Unlike a second drop, a scan is put off and not
    // turned away.
    controller->addScanDocumentWithURL(QUrl::fromLocalFile(QFile::decodeName(scan)));
    ASSERT_TRUE(waitFor([&] { return batchSheetOpen(); }));
    // As long as the batch sheet is open, the scan's file stays on disk and no document sheet
    // appears.
    pass(1);
    EXPECT_TRUE(QFile::exists(QFile::decodeName(scan)));
    EXPECT_FALSE(documentSheetOpen());
    import()->batchSheet()->okButton()->click();
    // Accepting the batch lets the scan go ahead, so it comes after both batch files, and its file
    // is deleted.
    ASSERT_TRUE(waitFor([&] { return documentSheetOpen(); }));
    EXPECT_EQ(titlesOf(other), (QStringList{"a", "b", "scan"}));
    EXPECT_FALSE(QFile::exists(QFile::decodeName(scan)));
}

} // namespace

namespace {

TEST_F(SingleFileRoadsTest, ScanThatCannotBeStoredIsKept)
{
    selectGroup(other);
    const QByteArray pipe = QFile::encodeName(QDir(sources.path()).filePath(QStringLiteral("scan-pipe")));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    controller->addScanDocumentWithURL(QUrl::fromLocalFile(QFile::decodeName(pipe)));
    // Hidden lists or a running import would mean that the attempt is not over yet.
    ASSERT_TRUE(waitFor([&] { return listsShown() && !import()->isImporting(); }));
    pass(0.5);
    EXPECT_TRUE(other->documents().isEmpty());
    // A scan's file is deleted after a good import. Here nothing was stored, so the pipe must
    // still be in its place.
    EXPECT_EQ(LocalFiles::kindAt(pipe), LocalFiles::Kind::Other);
}

} // namespace
