/*
 * Checks dragging in the main view: moving group rows, moving documents between groups, taking
 * files in through the groups list or the drop zone, and handing a document out as a file. No real
 * drag is run; the tests call the drag sources and the zone directly, in the order a view would. A
 * source writes its rows into MIME data, validation answers with an action and may change the drop
 * target, and acceptance receives that changed target. A null source widget stands for a drag that
 * did not start in one of the lists.
 */
#include "ImportRoadsFixture.h"

#include "app/mainview/DocumentsArrayController.h"
#include "app/mainview/QXDragAndDropArrayController.h"
#include "app/mainview/RowsPasteboard.h"
#include "controls/QXDragAndDropView.h"
#include "controls/lists/QXTableView.h"
#include "platform/LocalFiles.h"
#include "store/KalventoDocumentRecord.h"

#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using DragInfo = QXTableViewDragDataSource::DragInfo;
using DropTarget = QXTableViewDragDataSource::DropTarget;
using DropOperation = QXTableViewDragDataSource::DropOperation;

struct MoveCase
{
    const char *name;
    QList<int> rows;
    // Index of a gap in the list before the move: 0 is above the first row and 5 is below the last
    // of the five.
    int insertion;
    // Rows that the moved objects occupy afterwards, counted in the new order.
    QList<int> destination;
    QStringList order;
};

void PrintTo(const MoveCase &c, std::ostream *os)
{
    *os << c.name;
}

class MoveObjectsTest : public ::testing::TestWithParam<MoveCase>
{};

// The first destination is the insertion index less the moved rows that lie before it. For rows 1
// and 4 with insertion 3, only row 1 lies before the gap, so the block starts at 3 - 1 = 2 and
// fills rows 2 and 3, giving 0, 2, 1, 4, 3.
TEST_P(MoveObjectsTest, DestinationStartsAtInsertionLessTheRowsBelowIt)
{
    // Each object is named after its starting row, so the expected order reads as a list of old
    // indexes.
    QStringList objects{"0", "1", "2", "3", "4"};
    EXPECT_EQ(RowsPasteboard::moveObjects(objects, GetParam().rows, GetParam().insertion), GetParam().destination);
    EXPECT_EQ(objects, GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveObjectsTest,
                         ::testing::Values(MoveCase{"oneDown", {1}, 4, {3}, {"0", "2", "3", "1", "4"}},
                                           MoveCase{"oneToTop", {3}, 0, {0}, {"3", "0", "1", "2", "4"}},
                                           MoveCase{"toTheEnd", {0}, 5, {4}, {"1", "2", "3", "4", "0"}},
                                           MoveCase{"twoAroundInsertion", {1, 4}, 3, {2, 3}, {"0", "2", "1", "4", "3"}},
                                           MoveCase{"ontoItself", {2}, 2, {2}, {"0", "1", "2", "3", "4"}}),
                         [](const auto &info) { return std::string(info.param.name); });

class DragAndDropTest : public ImportRoadsFixture
{
protected:
    QXDragAndDropArrayController *groupsDrag() const { return controller->groupsDragController(); }
    DocumentsArrayController *documentsDrag() const { return controller->documentsDragController(); }
    QXTableView *groupsTable() const { return controller->groupsTableView(); }
    QXTableView *documentsTable() const { return controller->documentsTableView(); }

    // The dragged row is the controller's current selection, so a document must be selected first.
    // The caller owns the result, which is null when the source refuses the drag.
    std::unique_ptr<QMimeData> dragOfSelectedDocument()
    {
        Qt::DropActions actions;
        Qt::DropAction defaultAction = Qt::IgnoreAction;
        std::unique_ptr<QMimeData> data(documentsDrag()->tableViewWriteRows(
            documentsTable(), {controller->documentsArrayController()->selectionIndex()}, &actions, &defaultAction));
        return data;
    }
    // Validates and drops the drag on `row` of the groups list, as the view would.
    bool dropOnGroups(const DragInfo &drag, int row, DropOperation operation)
    {
        // Validation gets a pointer to the target and may rewrite its row or operation; acceptance
        // must see the rewritten one. False means that either step refused.
        DropTarget target{row, operation};
        if (groupsDrag()->tableViewValidateDrop(groupsTable(), drag, &target) == Qt::IgnoreAction)
            return false;
        return groupsDrag()->tableViewAcceptDrop(groupsTable(), drag, target);
    }
    // Builds a text/uri-list with one URI per line, each ended by CRLF. Paths stay byte arrays, so
    // names that are not valid UTF-8 can be used too.
    static std::unique_ptr<QMimeData> fileDrag(const QList<QByteArray> &paths)
    {
        auto data = std::make_unique<QMimeData>();
        QByteArray uris;
        for (const QByteArray &path : paths)
            uris += LocalFiles::uriForPath(path) + "\r\n";
        data->setData(QStringLiteral("text/uri-list"), uris);
        return data;
    }
};

TEST_F(DragAndDropTest, GroupRowsMoveByDraggingAndTheMovedRowIsSelected)
{
    const auto third = archive.addGroup(QStringLiteral("Third"));
    // The third group went straight into the archive, so the controller's rows are refreshed
    // before a drop below row 2 is tried.
    controller->groupsArrayController()->rearrangeObjects();
    Qt::DropActions actions;
    Qt::DropAction defaultAction = Qt::IgnoreAction;
    std::unique_ptr<QMimeData> data(groupsDrag()->tableViewWriteRows(groupsTable(), {0}, &actions, &defaultAction));
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasFormat(RowsPasteboard::copiedRowsType()));
    // The move payload carries row indexes and not the groups themselves.
    EXPECT_EQ(RowsPasteboard::rowsFromArchive(data->data(RowsPasteboard::movedRowsType())), QList<int>{0});
    EXPECT_EQ(defaultAction, Qt::MoveAction);

    // Gap 3 lies below the last of three rows. Taking row 0 out shifts the gap to 3 - 1 = 2, so
    // the order becomes other, third, inbox.
    EXPECT_TRUE(dropOnGroups({groupsTable(), data.get(), Qt::NoModifier}, 3, DropOperation::Above));
    const auto groups = archive.document.container()->groups();
    EXPECT_EQ(groups, (QList<std::shared_ptr<KalventoGroup>>{other, third, inbox}));
    EXPECT_EQ(controller->currentGroup(), inbox);
    // With the copy key held nothing is copied yet.
    EXPECT_FALSE(dropOnGroups({groupsTable(), data.get(), Qt::ControlModifier}, 0, DropOperation::Above));
    EXPECT_EQ(archive.document.container()->groups(), groups);
}

TEST_F(DragAndDropTest, DocumentMovesToAnotherGroupButNotOntoItsOwn)
{
    selectDocument(inbox->documents()[1]);
    const auto moved = inbox->documents()[1];
    std::unique_ptr<QMimeData> data = dragOfSelectedDocument();
    ASSERT_TRUE(data);
    const auto copies = RowsPasteboard::documentsFromArchive(data->data(RowsPasteboard::copiedItemsType()));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(copies.first()->uniqueID(), moved->uniqueID());
    EXPECT_EQ(copies.first()->title(), moved->title());

    const DragInfo drag{documentsTable(), data.get(), Qt::NoModifier};
    DropTarget target{0, DropOperation::Above};
    // Validation allows the document's own group and turns the drop between rows into one on the
    // row; it is acceptance that refuses it and leaves the group unchanged.
    EXPECT_EQ(groupsDrag()->tableViewValidateDrop(groupsTable(), drag, &target), Qt::CopyAction);
    EXPECT_EQ(target.operation, DropOperation::On);
    EXPECT_FALSE(groupsDrag()->tableViewAcceptDrop(groupsTable(), drag, target));
    EXPECT_EQ(inbox->documents().size(), 2);

    // The spies start after the refused drop, so they count signals from the successful one only.
    QSignalSpy inboxCount(inbox.get(), &KalventoGroup::documentCountChanged);
    QSignalSpy otherCount(other.get(), &KalventoGroup::documentCountChanged);
    EXPECT_TRUE(dropOnGroups(drag, 1, DropOperation::Above));
    EXPECT_EQ(inbox->documents().size(), 1);
    ASSERT_EQ(other->documents().size(), 1);
    // The group receives the very same object, not one of the copies decoded from the drag data
    // above.
    EXPECT_EQ(other->documents().first(), moved);
    EXPECT_EQ(moved->group(), other.get());
    EXPECT_EQ(controller->currentGroup(), other);
    EXPECT_EQ(controller->currentDocument(), moved);
    // At least one signal is required from each group; the exact number is left open.
    EXPECT_GE(inboxCount.count(), 1);
    EXPECT_GE(otherCount.count(), 1);
}

TEST_F(DragAndDropTest, FolderDroppedOnTheGroupsListBecomesAFolderGroupAndAFileIsRefused)
{
    const QByteArray file = makeFile(QStringLiteral("Belege/one.txt"), "1");
    makeFile(QStringLiteral("Belege/two.txt"), "2");
    const QByteArray folder = makeFolder(QStringLiteral("Belege"));
    const auto fileData = fileDrag({file});
    EXPECT_FALSE(dropOnGroups({nullptr, fileData.get(), Qt::NoModifier}, 1, DropOperation::On));
    // A directory ending in .kvtdoc is refused like a single file, although a plain folder is
    // accepted below.
    const auto packageData = fileDrag({makeFolder(QStringLiteral("Alt.kvtdoc"))});
    EXPECT_FALSE(dropOnGroups({nullptr, packageData.get(), Qt::NoModifier}, 1, DropOperation::On));
    // The group count is checked after a pause, so an import that started late would be noticed as
    // well.
    pass(0.5);
    EXPECT_EQ(archive.document.container()->groups().size(), 2);

    const auto folderData = fileDrag({folder});
    DropTarget target{1, DropOperation::On};
    EXPECT_EQ(groupsDrag()->tableViewValidateDrop(groupsTable(), {nullptr, folderData.get(), {}}, &target),
              Qt::CopyAction);
    // A folder is not dropped into the group under the cursor: the target changes from on row 1 to
    // above it.
    EXPECT_EQ(target.operation, DropOperation::Above);
    EXPECT_TRUE(groupsDrag()->tableViewAcceptDrop(groupsTable(), {nullptr, folderData.get(), {}}, target));
    // The sheet does not have to be open when the drop returns, so the test waits for it before
    // pressing OK.
    ASSERT_TRUE(waitFor([&] { return batchSheetOpen(); }));
    import()->batchSheet()->okButton()->click();
    const auto group = archive.document.container()->groups().last();
    EXPECT_EQ(group->groupTitle(), QStringLiteral("Belege"));
    // Titles are the file names without their extension, so one.txt becomes "one".
    EXPECT_EQ(titlesOf(group), (QStringList{"one", "two"}));
}

TEST_F(DragAndDropTest, DragOutHandsTheFileManagerTheRecordsExactBytes)
{
    // The length is given because the bytes contain a NUL, at which a plain C string would end: 9
    // for "Rechnung " with its space, 2 for the escapes and 7 for " binary" make 18. The byte 0xFF
    // is never valid in UTF-8, so any detour through text would show in the comparison.
    const QByteArray bytes("Rechnung \x00\xff binary", 18);
    const auto item = inbox->documents()[0];
    // Set before the drag is written, since the exported file's name has to end in this extension.
    item->setExtension(QStringLiteral("bin"));
    archive.storeRecord(*item, bytes);
    selectDocument(item);
    std::unique_ptr<QMimeData> data = dragOfSelectedDocument();
    ASSERT_TRUE(data);
    const QList<QByteArray> paths = LocalFiles::pathsFromUriList(data->data(QStringLiteral("text/uri-list")));
    ASSERT_EQ(paths.size(), 1);
    EXPECT_TRUE(paths.first().endsWith('/' + item->name().toUtf8() + ".bin"));
    QFile copy(QFile::decodeName(paths.first()));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), bytes);
    // The same drag data also carries the row index, so one drag serves both the file manager and
    // the lists.
    EXPECT_EQ(RowsPasteboard::rowsFromArchive(data->data(RowsPasteboard::movedItemsType())),
              QList<int>{controller->documentsArrayController()->selectionIndex()});

    // A row other than the selected one does not start a drag.
    Qt::DropActions actions;
    Qt::DropAction defaultAction = Qt::IgnoreAction;
    // With two documents, 1 minus the selected index is the other row: 0 gives 1 and 1 gives 0.
    // The name hides the fixture's group of the same name here.
    const int other = 1 - controller->documentsArrayController()->selectionIndex();
    EXPECT_EQ(documentsDrag()->tableViewWriteRows(documentsTable(), {other}, &actions, &defaultAction), nullptr);
}

// Stands in for the controller as the zone's delegate and keeps what it receives. Both lists grow
// together, so views[i] belongs to drops[i].
class DelegateRecorder : public QXDragAndDropViewDelegate
{
public:
    void viewReceivedDroppedFiles(QXDragAndDropView *view, const QList<QByteArray> &paths) override
    {
        views.append(view);
        drops.append(paths);
    }
    QList<QXDragAndDropView *> views;
    QList<QList<QByteArray>> drops;
};

TEST_F(DragAndDropTest, DropZoneLightsUpForFilesAndRefusesRowsOfTheLists)
{
    QXDragAndDropView *zone = controller->simpleDragAndDropView();
    DelegateRecorder recorder;
    zone->setDelegate(&recorder);
    // The lone byte 0xE4 is not valid UTF-8. The same bytes must reach the delegate, so the path
    // may not be decoded and encoded as UTF-8 on the way.
    const QByteArray odd("/tmp/Beleg \xe4.pdf");
    const auto files = fileDrag({odd});

    // The data holds a file, yet the drag is refused because it comes from one of the window's own
    // lists; document rows carry a URI list too, so the format alone cannot tell them apart.
    EXPECT_EQ(zone->draggingEntered(documentsTable(), files.get(), Qt::CopyAction | Qt::LinkAction), Qt::IgnoreAction);
    EXPECT_FALSE(zone->isHighlighted());
    EXPECT_FALSE(zone->performDragOperation(groupsTable(), files.get()));
    EXPECT_TRUE(recorder.drops.isEmpty());

    // Link is chosen when the source offers copy and link. Further down, with copy and move on
    // offer, the choice is copy.
    EXPECT_EQ(zone->draggingEntered(nullptr, files.get(), Qt::CopyAction | Qt::LinkAction), Qt::LinkAction);
    EXPECT_TRUE(zone->isHighlighted());
    zone->draggingExited();
    EXPECT_FALSE(zone->isHighlighted());
    EXPECT_EQ(zone->draggingEntered(nullptr, files.get(), Qt::CopyAction | Qt::MoveAction), Qt::CopyAction);
    EXPECT_TRUE(zone->performDragOperation(nullptr, files.get()));
    // A drop ends the highlight by itself, with no draggingExited() before it.
    EXPECT_FALSE(zone->isHighlighted());
    ASSERT_EQ(recorder.drops.size(), 1);
    EXPECT_EQ(recorder.views.first(), zone);
    EXPECT_EQ(recorder.drops.first(), QList<QByteArray>{odd});

    QMimeData text;
    text.setText(QStringLiteral("just text"));
    EXPECT_EQ(zone->draggingEntered(nullptr, &text, Qt::CopyAction), Qt::IgnoreAction);
    EXPECT_FALSE(zone->isHighlighted());
    // The recorder is a local object, so the zone gets its usual delegate back before the recorder
    // is destroyed.
    zone->setDelegate(controller);
}

TEST_F(DragAndDropTest, DroppedFilesReachTheImportThroughTheZone)
{
    selectGroup(other);
    const auto files = fileDrag({makeFile(QStringLiteral("one.txt"), "1"), makeFile(QStringLiteral("two.txt"), "2")});
    QXDragAndDropView *zone = controller->simpleDragAndDropView();
    // Asserted because the drop below is meaningful only once the zone has accepted the drag. The
    // files then travel through the zone's delegate to the import, and two of them open the batch
    // sheet.
    ASSERT_EQ(zone->draggingEntered(nullptr, files.get(), Qt::CopyAction), Qt::CopyAction);
    EXPECT_TRUE(zone->performDragOperation(nullptr, files.get()));
    ASSERT_TRUE(waitFor([&] { return batchSheetOpen(); }));
    EXPECT_EQ(controller->batchArrayCount(), 2);
}

TEST_F(DragAndDropTest, ClicksOnTheDropZoneReachTheListBeneath)
{
    selectDocument(inbox->documents()[0]);
    // Picks the row that is not selected, so a click that gets through has to change the
    // selection.
    const int row = 1 - controller->documentsArrayController()->selectionIndex();
    const QRect rowRect = documentsTable()->visualRect(documentsTable()->model()->index(row, 0));
    QXDragAndDropView *zone = controller->simpleDragAndDropView();
    // The table's viewport and the zone have different origins, so the row's centre is converted
    // through global coordinates.
    const QPoint inZone = zone->mapFromGlobal(documentsTable()->viewport()->mapToGlobal(rowRect.center()));
    // Without this overlap the click would miss the zone, and the checks below would say nothing
    // about passing it on.
    ASSERT_TRUE(zone->rect().contains(inZone));
    // The lookup takes a point in the parent's coordinates, hence mapToParent(). It returns the
    // viewport, the child widget of the table that receives its mouse events.
    EXPECT_EQ(zone->findNextSiblingBelowEventLocation(zone->mapToParent(inZone)), documentsTable()->viewport());
    QTest::mouseClick(zone, Qt::LeftButton, Qt::NoModifier, inZone);
    EXPECT_EQ(controller->documentsArrayController()->selectionIndex(), row);
    EXPECT_TRUE(documentsTable()->hasFocus());
}

} // namespace
