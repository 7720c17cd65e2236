/*
 * Checks that changes to an archive's groups and documents arrive in the list models, and that the
 * two list controllers keep their order and selection right. A test changes the data directly or
 * through a controller, then reads rows, roles and the current object back. Signal spies tell row
 * changes from full resets. The models behind groupsModel and documentsModel report rows in stored
 * order, while arrangedObjects and arrangedDocuments give the order after sorting.
 */
#include "ArchiveFixture.h"

#include "app/mainview/DocumentRowImageCache.h"
#include "app/mainview/DocumentsController.h"
#include "app/mainview/DocumentsListModel.h"
#include "app/mainview/GroupsController.h"
#include "app/mainview/GroupsListModel.h"
#include "app/mainview/ListRoles.h"
#include "app/mainview/QXSortDescriptor.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Gives the titles in the order the controller arranges them, which can differ from the order in
// the group.
QStringList titles(const DocumentsController &controller)
{
    QStringList result;
    for (const auto &document : controller.arrangedDocuments())
        result.append(document->title());
    return result;
}

class ListModelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The container is attached while it is still empty, so groups that a test adds later
        // reach the controller as changes.
        groups.setContainer(archive.document.container());
        // Row images come from this stub as null images, so the documents in these tests need no
        // real content to draw.
        documents.rowImages()->setLoader([](const RowImageRequest &) { return RowImage{QImage(), false}; });
    }

    // Members are destroyed in reverse order, so the archive must stay declared before the
    // controllers that work on its container and groups.
    ArchiveFixture archive;
    GroupsController groups;
    DocumentsController documents;
};

TEST_F(ListModelsTest, GroupsListFollowsTheContainer)
{
    // The spies exist before the first group is added: two groups must give two insertions, and a
    // reset would show that the list was rebuilt instead.
    QSignalSpy inserted(groups.arrangedObjects(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(groups.arrangedObjects(), &QAbstractItemModel::modelReset);
    auto first = archive.addGroup(QStringLiteral("Inbox"), 2);
    auto second = archive.addGroup(QStringLiteral("Invoices"));
    EXPECT_EQ(inserted.count(), 2);
    EXPECT_EQ(reset.count(), 0);
    ASSERT_EQ(groups.arrangedCount(), 2);
    EXPECT_EQ(groups.arrangedObjects()->index(0, 0).data(ListRoles::BadgeText).toString(), QStringLiteral("2"));

    // Created after the insertions, so it records just the changes that follow.
    QSignalSpy changed(groups.arrangedObjects(), &QAbstractItemModel::dataChanged);
    second->setValue(QStringLiteral("groupTitle"), QStringLiteral("Receipts"));
    ASSERT_GE(changed.count(), 1);
    // Argument 0 of dataChanged is the top left index. The last signal is read because one edit
    // may send several; row 1 is the renamed second group.
    EXPECT_EQ(changed.last().at(0).value<QModelIndex>().row(), 1);
    EXPECT_EQ(groups.arrangedObjects()->index(1, 0).data().toString(), QStringLiteral("Receipts"));

    // A document added in place, with the count announced by hand, redraws the badge.
    changed.clear();
    ArchiveFixture::addDocument(first, QStringLiteral("late"));
    emit first->documentCountChanged();
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(groups.arrangedObjects()->index(0, 0).data(ListRoles::BadgeText).toString(), QStringLiteral("3"));
}

TEST_F(ListModelsTest, AddedGroupBecomesTheSelectionAndRemovalSelectsTheNext)
{
    archive.addGroup(QStringLiteral("A"));
    archive.addGroup(QStringLiteral("B"));
    auto added = std::make_shared<KalventoGroup>();
    QSignalSpy selection(&groups, &ListController::selectionIndexesChanged);
    // This goes through the controller, unlike archive.addGroup, and therefore also moves the
    // selection to the new row 2.
    groups.addObject(added);
    EXPECT_EQ(groups.currentGroup(), added);
    EXPECT_EQ(groups.selectionIndex(), 2);

    groups.setSelectionIndex(0);
    selection.clear();
    // With A gone, B moves up from row 1 to row 0 and becomes current.
    groups.removeObjectAtArrangedObjectIndex(0);
    EXPECT_EQ(archive.document.container()->groups().size(), 2);
    EXPECT_EQ(groups.currentGroup()->groupTitle(), QStringLiteral("B"));
    EXPECT_GE(selection.count(), 1);

    // Empties the list from the end, so that index 0 is still valid for the second removal. With
    // no row left, the selection is -1 and the current group is null.
    groups.setSelectionIndex(1);
    groups.removeObjectAtArrangedObjectIndex(1);
    groups.removeObjectAtArrangedObjectIndex(0);
    EXPECT_EQ(groups.selectionIndex(), -1);
    EXPECT_EQ(groups.currentGroup(), nullptr);
}

TEST_F(ListModelsTest, LockOfTheGroupShowsOnEveryDocumentRowAtOnce)
{
    auto group = archive.addGroup(QStringLiteral("Inbox"), 3);
    documents.setGroup(group);
    QSignalSpy changed(documents.arrangedObjects(), &QAbstractItemModel::dataChanged);
    // The lock is set on the group alone, yet all three document rows must report it. One signal
    // may cover several rows, so the count is only a lower bound.
    group->setValue(QStringLiteral("isLocked"), true);
    EXPECT_GE(changed.count(), 1);
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(documents.arrangedObjects()->index(row, 0).data(ListRoles::IsLocked).toBool()) << row;

    changed.clear();
    group->documents()[1]->setTitle(QStringLiteral("renamed"));
    ASSERT_EQ(changed.count(), 1);
    // The row is taken from the signal because position 1 in the group need not be row 1 in the
    // arranged list.
    const int row = changed.at(0).at(0).value<QModelIndex>().row();
    EXPECT_EQ(documents.arrangedObjects()->index(row, 0).data().toString(), QStringLiteral("renamed"));
}

// One sort order and direction, with the titles expected in that order joined into one string.
struct SortCase
{
    qint64 sortOrder;
    bool ascending;
    const char *expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so it must
// stay in the namespace of SortCase.
void PrintTo(const SortCase &c, std::ostream *os)
{
    *os << "order " << c.sortOrder << (c.ascending ? " ascending" : " descending");
}

// ListModelsTest is a plain test fixture, so the parameter comes from WithParamInterface instead
// of TestWithParam.
class DateAddedSortTest : public ListModelsTest, public ::testing::WithParamInterface<SortCase>
{};

TEST_P(DateAddedSortTest, UnknownOrdersSortByDateAdded)
{
    auto group = archive.addGroup(QStringLiteral("G"));
    const QDateTime base(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);
    // Added in the order b, c, a; their file dates run the other way.
    const QList<QPair<QString, int>> rows = {{"b", 2}, {"c", 3}, {"a", 1}};
    // For "b" the date added is 3 March and the file date 28 February. By date added the titles
    // run a, b, c; by file date they would run c, b, a, and in stored order b, c, a.
    for (const auto &[title, day] : rows) {
        auto document = ArchiveFixture::addDocument(group, title);
        document->setDateAdded(base.addDays(day));
        document->setFileDate(base.addDays(-day));
    }
    documents.setGroup(group);
    const SortCase &c = GetParam();
    documents.setSortDescriptor(QXSortDescriptor::forSortOrder(c.sortOrder, c.ascending));
    // The key is checked as well, since "cba" alone would also fit an ascending sort by file date.
    EXPECT_EQ(documents.sortDescriptor().key, QStringLiteral("dateAdded"));
    EXPECT_EQ(titles(documents).join(QString()), QString::fromLatin1(c.expected));
}

// Orders 1, 9 and -1 must all give the same result, each in both directions.
INSTANTIATE_TEST_SUITE_P(Orders, DateAddedSortTest,
                         ::testing::Values(SortCase{1, true, "abc"}, SortCase{9, true, "abc"},
                                           SortCase{-1, true, "abc"}, SortCase{1, false, "cba"},
                                           SortCase{9, false, "cba"}, SortCase{-1, false, "cba"}));

TEST_F(ListModelsTest, VoucherNumbersAndTitlesSortAsPeopleReadThem)
{
    auto group = archive.addGroup(QStringLiteral("G"));
    // Title and slip number are the same text, so the titles show the result for either sort key.
    for (const char *slip : {"R-10", "R-9", "r-100", "R-1"}) {
        auto document = ArchiveFixture::addDocument(group, QString::fromLatin1(slip));
        document->setSlipNumber(QString::fromLatin1(slip));
    }
    documents.setGroup(group);
    documents.setSortDescriptor(QXSortDescriptor::forSortOrder(4, true));
    // Runs of digits compare as numbers: 1, 9, 10, 100. A plain text comparison would put R-10
    // before R-9.
    EXPECT_EQ(titles(documents), QStringList({"R-1", "R-9", "R-10", "r-100"}));
    documents.setSortDescriptor(QXSortDescriptor::forSortOrder(5, false));
    EXPECT_EQ(titles(documents), QStringList({"r-100", "R-10", "R-9", "R-1"}));
    // Natural text comparison, code unit by code unit, for the kind.
    EXPECT_EQ(QXSortDescriptor::forSortOrder(7, true).comparison, QXSortDescriptor::Comparison::Natural);
}

TEST_F(ListModelsTest, RearrangingKeepsTheSelectedDocumentSelected)
{
    auto group = archive.addGroup(QStringLiteral("G"));
    for (const char *title : {"b", "a", "c"})
        ArchiveFixture::addDocument(group, QString::fromLatin1(title));
    documents.setGroup(group);
    documents.setSortDescriptor(QXSortDescriptor::forSortOrder(5, true));
    // Sorted by title the rows are a, b, c, so row 2 is "c", although it is the rename below that
    // puts the order to the test.
    documents.setSelectionIndex(2);
    ASSERT_EQ(documents.currentDocument()->title(), QStringLiteral("c"));

    documents.currentDocument()->setTitle(QStringLiteral("0"));
    // Edits alone do not move rows under the user.
    EXPECT_EQ(titles(documents), QStringList({"a", "b", "0"}));
    // Sorting moves the renamed document from row 2 to row 0, and the selection follows the
    // document, not the row number.
    documents.rearrangeObjects();
    EXPECT_EQ(titles(documents), QStringList({"0", "a", "b"}));
    EXPECT_EQ(documents.currentDocument()->title(), QStringLiteral("0"));
    EXPECT_EQ(documents.selectionIndex(), 0);
}

TEST_F(ListModelsTest, ChangingTheSortOrTheGroupKeepsASelection)
{
    auto group = archive.addGroup(QStringLiteral("G"));
    for (const char *title : {"b", "a", "c"})
        ArchiveFixture::addDocument(group, QString::fromLatin1(title));
    auto second = archive.addGroup(QStringLiteral("H"));
    for (const char *title : {"z", "y"})
        ArchiveFixture::addDocument(second, QString::fromLatin1(title));
    // The sort is set before there is a group, so the first content must already arrive sorted.
    documents.setSortDescriptor(QXSortDescriptor::forSortOrder(5, true));
    documents.setGroup(group);
    // A new content comes arranged, with its first row selected.
    EXPECT_EQ(titles(documents), QStringList({"a", "b", "c"}));
    EXPECT_EQ(documents.currentDocument()->title(), QStringLiteral("a"));
    documents.setSelectionIndex(1);
    documents.setSortDescriptor(QXSortDescriptor::forSortOrder(5, false));
    EXPECT_EQ(titles(documents), QStringList({"c", "b", "a"}));
    EXPECT_EQ(documents.currentDocument()->title(), QStringLiteral("b"));
    QSignalSpy selection(&documents, &ListController::selectionIndexesChanged);
    // The descending sort stays in force for the new group, giving z, y. The old selection at row
    // 1 is not carried over; row 0 is selected.
    documents.setGroup(second);
    EXPECT_EQ(titles(documents), QStringList({"z", "y"}));
    EXPECT_EQ(documents.currentDocument()->title(), QStringLiteral("z"));
    EXPECT_GE(selection.count(), 1);
}

TEST_F(ListModelsTest, NewDocumentShowsAtOnceAndIsSelected)
{
    auto group = archive.addGroup(QStringLiteral("G"), 2);
    documents.setGroup(group);
    auto added = std::make_shared<KalventoDocument>();
    added->setTitle(QStringLiteral("new"));
    added->setParent(group.get());
    // One call must update both sides: the arranged list grows to three rows, and the group itself
    // counts three documents.
    documents.addObject(added);
    EXPECT_EQ(documents.arrangedCount(), 3);
    EXPECT_EQ(documents.currentDocument(), added);
    EXPECT_EQ(group->documentCount(), 3);
}

} // namespace

namespace {

// Arguments 1 and 2 of the row signals are the first and last row, both inclusive; argument 0 is
// the parent index. The call must exist in the spy, so tests assert the count first.
QList<int> rowRange(const QSignalSpy &spy, int call = 0)
{
    return {spy.at(call).at(1).toInt(), spy.at(call).at(2).toInt()};
}

TEST_F(ListModelsTest, RowsOfTheGroupsChangesReachTheListAsTheyAre)
{
    archive.addGroup(QStringLiteral("A"));
    archive.addGroup(QStringLiteral("D"));
    ObjectListModel *content = groups.groupsModel();
    QSignalSpy aboutToInsert(content, &QAbstractItemModel::rowsAboutToBeInserted);
    QSignalSpy inserted(content, &QAbstractItemModel::rowsInserted);
    QSignalSpy aboutToRemove(content, &QAbstractItemModel::rowsAboutToBeRemoved);
    QSignalSpy removed(content, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(content, &QAbstractItemModel::modelReset);
    auto b = std::make_shared<KalventoGroup>();
    auto c = std::make_shared<KalventoGroup>();
    b->setGroupTitle(QStringLiteral("B"));
    c->setGroupTitle(QStringLiteral("C"));

    // Two groups inserted together must arrive as a single insertion of rows 1 to 2, not as two
    // insertions or a reset.
    archive.document.container()->insertGroups(1, {b, c});
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(rowRange(aboutToInsert), (QList<int>{1, 2}));
    EXPECT_EQ(rowRange(inserted), (QList<int>{1, 2}));
    QStringList shown;
    for (int row = 0; row < content->rowCount(); ++row)
        shown.append(content->index(row, 0).data().toString());
    EXPECT_EQ(shown, (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(content->rowOfObject(c.get()), 2);

    // Selects D, which moves from row 3 to row 1 when A and B are removed, and must remain the
    // current group.
    groups.setSelectionIndex(3);
    archive.document.container()->removeGroups(0, 2);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(rowRange(aboutToRemove), (QList<int>{0, 1}));
    EXPECT_EQ(content->rowCount(), 2);
    EXPECT_EQ(content->rowOfObject(b.get()), -1);
    EXPECT_EQ(groups.currentGroup()->groupTitle(), QStringLiteral("D"));
    // A field change of a removed group no longer reaches the list.
    QSignalSpy changed(content, &QAbstractItemModel::dataChanged);
    // The test's own shared pointer keeps the removed group alive, so it can still change and show
    // that the list has let go of it.
    b->setGroupTitle(QStringLiteral("gone"));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(reset.count(), 0);
}

TEST_F(ListModelsTest, DocumentsRemovedBehindTheSelectionKeepItAndABadgeFollows)
{
    auto group = archive.addGroup(QStringLiteral("Inbox"), 4);
    documents.setGroup(group);
    documents.setSortDescriptor(QXSortDescriptor::forSortOrder(5, true));
    const auto kept = group->documentAt(3);
    // Position 3 in the group is translated to its arranged row, as the title sort may have placed
    // it elsewhere.
    documents.setSelectionIndex(documents.arrangedIndexOfObject(kept.get()));
    QSignalSpy removed(documents.documentsModel(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy badge(groups.arrangedObjects(), &QAbstractItemModel::dataChanged);

    // The arguments are start and count, so stored rows 0 and 1 go. They are reported by
    // documentsModel, whatever rows they had in the sorted list.
    group->removeDocuments(0, 2);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(rowRange(removed), (QList<int>{0, 1}));
    EXPECT_EQ(documents.arrangedCount(), 2);
    EXPECT_EQ(documents.currentDocument(), kept);
    // The groups controller watches the same group, so its badge must drop from 4 to 2 without any
    // call to it.
    EXPECT_GE(badge.count(), 1);
    EXPECT_EQ(groups.arrangedObjects()->index(0, 0).data(ListRoles::BadgeText).toString(), QStringLiteral("2"));
}

TEST_F(ListModelsTest, ReplacedDocumentsListResetsTheRows)
{
    auto group = archive.addGroup(QStringLiteral("Inbox"), 2);
    documents.setGroup(group);
    QSignalSpy reset(documents.documentsModel(), &QAbstractItemModel::modelReset);
    // Replacing the whole list is announced as one reset, even though the remaining document was
    // already in it; that document moves from row 1 to row 0.
    group->setDocuments({group->documentAt(1)});
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(documents.arrangedCount(), 1);
    EXPECT_EQ(documents.documentsModel()->rowOfObject(group->documentAt(0).get()), 0);
}

} // namespace
