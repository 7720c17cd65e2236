/*
 * Follows a batch of files from a drop, the open panel or a folder to the batch sheet and its OK
 * or Cancel. The ingest runs in the background, so a test waits for the sheet before it looks at
 * the result. Until then and while the sheet is open, the records sit in the controller's batch;
 * OK appends them to the group, numbers and logs them, and Cancel marks them for deletion. Batch
 * state stays on the controller between batches, so several tests run two in a row. The last test
 * compares the batch with files ingested one at a time.
 */
#include "ImportRoadsFixture.h"

#include "app/mainview/TagTokenField.h"
#include "store/KalventoLogObject.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

class BatchRoadsTest : public ImportRoadsFixture
{
protected:
    QList<QByteArray> threeFiles()
    {
        return {makeFile(QStringLiteral("a.txt"), "first"), makeFile(QStringLiteral("b.txt"), "second"),
                makeFile(QStringLiteral("c.txt"), "third")};
    }
    // Drops the files on the documents' drop zone and waits for the batch sheet.
    void dropBatch(const QList<QByteArray> &paths)
    {
        // The view passed in decides the road: this one takes files into the selected group, while
        // folderDragAndDropView turns a folder into a new group.
        controller->viewReceivedDroppedFiles(controller->simpleDragAndDropView(), paths);
        ASSERT_TRUE(waitFor([&] { return batchSheetOpen(); }));
    }
    // Gives the slip numbers in the group's order, with an empty string for a document that has
    // none.
    QStringList slipsOf(const std::shared_ptr<KalventoGroup> &group) const
    {
        QStringList slips;
        for (const auto &item : group->documents())
            slips << item->slipNumber();
        return slips;
    }
};

struct NumberingCase
{
    const char *name;
    bool numbering;
    int sheetNumber; // -1: as the sheet starts
    QStringList slips;
};

// GoogleTest finds this function through the type's namespace and prints the case's name in
// failure messages instead of its raw bytes.
void PrintTo(const NumberingCase &c, std::ostream *os)
{
    *os << c.name;
}

// The fixture already derives from the test class, so only the parameter interface is added;
// TestWithParam would bring in a second test base.
class BatchNumberingTest : public BatchRoadsTest, public ::testing::WithParamInterface<NumberingCase>
{};

TEST_P(BatchNumberingTest, OkNumbersFromTheSheetAndAdvancesTheRunningNumberByTheCount)
{
    const NumberingCase &c = GetParam();
    setNumbering(c.numbering, QStringLiteral("R-"), 10, QStringLiteral("/26"));
    selectGroup(other);
    dropBatch(threeFiles());
    EXPECT_EQ(import()->batchSheet()->voucherNumberField()->isEnabled(), c.numbering);
    if (c.sheetNumber >= 0)
        import()->batchSheet()->voucherNumberField()->setValue(c.sheetNumber);
    // In the package, in no group yet.
    EXPECT_TRUE(other->documents().isEmpty());
    // The records exist and count as the batch, but the group's own list stays empty until OK.
    EXPECT_EQ(controller->batchArrayCount(), 3);
    import()->batchSheet()->okButton()->click();
    EXPECT_FALSE(batchSheetOpen());
    EXPECT_EQ(titlesOf(other), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(slipsOf(other), c.slips);
    // The running number moves by the number of documents, 10 + 3 = 13, in all three cases. A
    // start of 50 typed into the sheet changes the slips but doesn't carry over to it, and it
    // moves even with numbering off.
    EXPECT_EQ(archive.document.preferences()->voucherNumber(), 13);
    ASSERT_EQ(logs().size(), 3);
    // One log entry per document, in the same order as the documents in the group.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(logs()[i]->objectUniqueID(), other->documents()[i]->uniqueID());
    EXPECT_EQ(controller->currentDocument(), nullptr);
}

// A slip is prefix, number and suffix joined: "R-", 10 and "/26" give "R-10/26", and the number
// rises by one for each document.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchNumberingTest,
    ::testing::Values(NumberingCase{"fromTheSettings", true, -1, {"R-10/26", "R-11/26", "R-12/26"}},
                      NumberingCase{"sheetSays50", true, 50, {"R-50/26", "R-51/26", "R-52/26"}},
                      NumberingCase{"noNumbering", false, -1, {"", "", ""}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BatchRoadsTest, SheetValuesGoOnEveryDocumentAndBatchTagsFollowTheirOwn)
{
    selectGroup(other);
    dropBatch({makeFile(QStringLiteral("tagged.txt"), "x"), makeFile(QStringLiteral("plain.txt"), "y")});
    EXPECT_EQ(controller->batch().sheetTitle, QStringLiteral("2 new documents"));
    EXPECT_EQ(import()->batchSheet()->titleLabel()->text(), QStringLiteral("2 new documents"));
    // Tags the ingest found on the first file.
    controller->batch().documents[0]->setTags({QStringLiteral("A"), QStringLiteral("B")});
    controller->batch().documents[1]->setComment(QStringLiteral("comment the file had"));
    TagTokenField *tags = import()->batchSheet()->tagField();
    tags->setTags({QStringLiteral("C")});
    // The signal is sent by hand because the test takes the place of a user typing. For the
    // comment below this is essential: QLineEdit emits textEdited for typing but not for setText.
    emit tags->tagsEdited({QStringLiteral("C")});
    QLineEdit *comment = controller->batchDocumentsCommentTextField();
    comment->setText(QStringLiteral("Quartal 3"));
    emit comment->textEdited(comment->text());
    import()->batchSheet()->lockCheckBox()->setChecked(true);
    import()->batchSheet()->okButton()->click();

    const auto documents = other->documents();
    ASSERT_EQ(documents.size(), 2);
    // The document's own tags come first and the sheet's are added after them. The comment works
    // differently: the sheet's text replaces the one the file brought along.
    EXPECT_EQ(documents[0]->tags(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(documents[1]->tags(), QStringList{"C"});
    for (const auto &item : documents) {
        EXPECT_EQ(item->comment(), QStringLiteral("Quartal 3"));
        EXPECT_TRUE(item->isLocked());
        EXPECT_EQ(item->documentColorTag(), 7);
    }
}

TEST_F(BatchRoadsTest, BatchStateOutlivesABatchAndALockedGroupStartsLocked)
{
    selectGroup(other);
    dropBatch(threeFiles());
    QLineEdit *comment = controller->batchDocumentsCommentTextField();
    comment->setText(QStringLiteral("Belege März"));
    emit comment->textEdited(comment->text());
    import()->batchSheet()->okButton()->click();

    // The first batch was imported without the lock, so a ticked box on the next sheet can only
    // come from the group's state.
    other->setIsLocked(true);
    PanelAnswers::setNextOpenPanelPaths({QFile::decodeName(makeFile(QStringLiteral("d.txt"), "d")),
                                         QFile::decodeName(makeFile(QStringLiteral("e.txt"), "e"))});
    controller->addBatchDocuments(controller);
    ASSERT_TRUE(waitFor([&] { return batchSheetOpen(); }));
    EXPECT_EQ(comment->text(), QStringLiteral("Belege März"));
    EXPECT_TRUE(import()->batchSheet()->lockCheckBox()->isChecked());
    // Comment text is carried over to the next batch, but tags start empty again.
    EXPECT_TRUE(controller->batch().tags.isEmpty());
    pass(0.2);
    EXPECT_TRUE(comment->hasFocus());
    import()->batchSheet()->okButton()->click();
    ASSERT_EQ(other->documents().size(), 5);
    EXPECT_EQ(other->documents().last()->comment(), QStringLiteral("Belege März"));
    EXPECT_TRUE(other->documents().last()->isLocked());
}

TEST_F(BatchRoadsTest, CancelDropsTheRecordsAtTheNextSaveAndLeavesTheRunningNumber)
{
    setNumbering(true, QString(), 4);
    selectGroup(other);
    dropBatch(threeFiles());
    // The IDs are noted before Cancel, since the check needs them after the batch has been given
    // up.
    const QStringList ids{controller->batch().documents[0]->uniqueID(), controller->batch().documents[1]->uniqueID(),
                          controller->batch().documents[2]->uniqueID()};
    import()->batchSheet()->cancelButton()->click();
    EXPECT_TRUE(other->documents().isEmpty());
    EXPECT_EQ(archive.document.deleteIDSArray(), ids);
    // No number is used up by a cancelled batch: 4 stays 4, and the next import begins there.
    EXPECT_EQ(archive.document.preferences()->voucherNumber(), 4);
    EXPECT_TRUE(logs().isEmpty());
    EXPECT_EQ(archive.document.container()->groups().size(), 2);
}

TEST_F(BatchRoadsTest, MissingFoldersAndPackagesAmongTheDroppedPathsAreSkipped)
{
    selectGroup(other);
    // Of the four paths, only the plain file survives. Folders are not opened on this road, and a
    // path that doesn't exist neither stops the batch nor leaves a gap in it.
    dropBatch({makeFile(QStringLiteral("kept.txt"), "k"), makeFolder(QStringLiteral("sub")),
               makeFolder(QStringLiteral("Other.kvtdoc")), QByteArray("/nonexistent/gone.pdf")});
    EXPECT_EQ(controller->batchArrayCount(), 1);
    import()->batchSheet()->okButton()->click();
    EXPECT_EQ(titlesOf(other), QStringList{"kept"});
}

class FolderGroupTest : public BatchRoadsTest
{
protected:
    QByteArray invoicesFolder()
    {
        // The files are made in the order b, a, c while the tests expect a, b, c, so the order of
        // creation must not show. The hidden file and the one in the subfolder must not be taken
        // in.
        makeFile(QStringLiteral("Rechnungen 2026/b.txt"), "b");
        makeFile(QStringLiteral("Rechnungen 2026/a.txt"), "a");
        makeFile(QStringLiteral("Rechnungen 2026/c.txt"), "c");
        makeFile(QStringLiteral("Rechnungen 2026/.hidden"), "h");
        makeFile(QStringLiteral("Rechnungen 2026/sub/deep.txt"), "d");
        return makeFolder(QStringLiteral("Rechnungen 2026"));
    }
    std::shared_ptr<KalventoGroup> lastGroup() const { return archive.document.container()->groups().last(); }
};

TEST_F(FolderGroupTest, FolderOfThreeFilesSubfolderAndHiddenFileBecomesAGroupOfThree)
{
    PanelAnswers::setNextOpenPanelPaths({QFile::decodeName(invoicesFolder())});
    controller->addFolderGroup(controller);
    ASSERT_TRUE(waitFor([&] { return batchSheetOpen(); }));
    // The group is already there while the sheet is open, and it is the current one; only its
    // documents wait for OK.
    ASSERT_EQ(archive.document.container()->groups().size(), 3);
    EXPECT_EQ(lastGroup()->groupTitle(), QStringLiteral("Rechnungen 2026"));
    EXPECT_EQ(controller->currentGroup(), lastGroup());
    EXPECT_EQ(controller->batchArrayCount(), 3);
    import()->batchSheet()->okButton()->click();
    EXPECT_EQ(titlesOf(lastGroup()), (QStringList{"a", "b", "c"}));
    for (const auto &item : lastGroup()->documents())
        EXPECT_EQ(item->group(), lastGroup().get());
}

TEST_F(FolderGroupTest, CancelRemovesTheNewGroupAndALaterCancelledBatchKeepsEveryGroup)
{
    controller->createFolderGroupFromFolderPath(invoicesFolder());
    ASSERT_TRUE(waitFor([&] { return batchSheetOpen(); }));
    EXPECT_TRUE(controller->batch().isFolderGroupBatchAction);
    import()->batchSheet()->cancelButton()->click();
    EXPECT_EQ(archive.document.container()->groups().size(), 2);
    EXPECT_EQ(archive.document.deleteIDSArray().size(), 3);

    selectGroup(other);
    dropBatch(threeFiles());
    // The flag from the folder batch must be cleared by now. Cancel uses this kind of batch to
    // remove the new group, and a stale flag would cost the archive an existing one.
    EXPECT_FALSE(controller->batch().isFolderGroupBatchAction);
    import()->batchSheet()->cancelButton()->click();
    EXPECT_EQ(archive.document.container()->groups().size(), 2);
    // Marked IDs add up over both cancelled batches, 3 + 3 = 6, as no save comes between them to
    // clear them.
    EXPECT_EQ(archive.document.deleteIDSArray().size(), 6);
}

TEST_F(FolderGroupTest, UnlistableFolderGivesAnEmptyBatchWhoseOkKeepsTheGroup)
{
    setNumbering(true, QString(), 9);
    // A path that can't be listed still yields a group named after its last part, and a sheet with
    // nothing in it. OK with zero documents leaves the running number at 9.
    controller->createFolderGroupFromFolderPath(QByteArray("/nonexistent/Leer"));
    ASSERT_TRUE(waitFor([&] { return batchSheetOpen(); }));
    EXPECT_EQ(controller->batch().sheetTitle, QStringLiteral("0 new documents"));
    import()->batchSheet()->okButton()->click();
    EXPECT_EQ(lastGroup()->groupTitle(), QStringLiteral("Leer"));
    EXPECT_TRUE(lastGroup()->documents().isEmpty());
    EXPECT_EQ(archive.document.preferences()->voucherNumber(), 9);
}

TEST_F(FolderGroupTest, FolderDroppedOnTheFolderZoneBecomesAGroup)
{
    controller->viewReceivedDroppedFiles(controller->folderDragAndDropView(), {invoicesFolder()});
    ASSERT_TRUE(waitFor([&] { return batchSheetOpen(); }));
    EXPECT_EQ(lastGroup()->groupTitle(), QStringLiteral("Rechnungen 2026"));
    EXPECT_EQ(controller->batchArrayCount(), 3);
}

} // namespace

#include "import/KalventoIngest.h"

#include <QPainter>

namespace {

TEST_F(BatchRoadsTest, ParallelBatchGivesTheDocumentsOfTheSequentialIngestInTheSameOrder)
{
    QList<QByteArray> paths;
    for (int i = 0; i < 4; ++i) {
        // Even positions are text files and odd ones are pictures of text, so neighbouring files
        // need different amounts of work and could finish out of order.
        if (i % 2 == 0) {
            paths << makeFile(QStringLiteral("note %1.txt").arg(i), QStringLiteral("Beleg Nummer %1").arg(i).toUtf8());
            continue;
        }
        QImage image(360, 90, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QFont font = painter.font();
        font.setPixelSize(36);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Rechnung %1").arg(i));
        // Painting has to end before the image is saved, since the painter is still at work on it
        // until then.
        painter.end();
        const QString path = QDir(sources.path()).filePath(QStringLiteral("scan %1.png").arg(i));
        ASSERT_TRUE(image.save(path));
        paths << QFile::encodeName(path);
    }
    selectGroup(other);
    dropBatch(paths);
    // The list is copied with its shared pointers, which keeps the records alive for the
    // comparison below.
    const QList<std::shared_ptr<KalventoDocument>> parallel = controller->batch().documents;

    // The sequential run gets an archive of its own, so that it neither adds to nor numbers on
    // from the records of the batch.
    RecordFixture sequentialArchive;
    sequentialArchive.document.checkForFilesWrapper();
    const KalventoIngest ingest(&sequentialArchive.document);
    ASSERT_EQ(parallel.size(), paths.size());
    for (int i = 0; i < paths.size(); ++i) {
        const IngestResult result = ingest.kalventoForURL(QUrl::fromLocalFile(QFile::decodeName(paths[i])), nullptr);
        ASSERT_TRUE(result.isStored()) << i;
        const KalventoDocument &expected = *result.document;
        const KalventoDocument &actual = *parallel[i];
        EXPECT_EQ(actual.title(), expected.title()) << i;
        EXPECT_EQ(actual.extension(), expected.extension()) << i;
        EXPECT_EQ(actual.fileKind(), expected.fileKind()) << i;
        EXPECT_EQ(actual.contentString(), expected.contentString()) << i;
        EXPECT_EQ(actual.string(), expected.string()) << i;
        EXPECT_EQ(actual.storedValue(QStringLiteral("fileSize")), expected.storedValue(QStringLiteral("fileSize")))
            << i;
        EXPECT_EQ(actual.fileID(), expected.fileID()) << i;
        // Each record already points to its group although OK was not clicked; what is still
        // missing at this stage is the entry in the group's list.
        EXPECT_EQ(actual.group(), other.get()) << i;
    }
    // Position 1 is a picture. Without this check, two runs that both read no text from it would
    // compare as equal and the test would pass.
    EXPECT_FALSE(parallel[1]->contentString().isEmpty());
}

} // namespace
