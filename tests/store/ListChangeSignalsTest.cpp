/*
 * Pins down the signals that a group's record list and a container's group list send when rows are
 * inserted, removed or replaced. Views depend on the order: an announcement before the change, a
 * confirmation after it, and the same row numbers in both. SignalLog writes down the sequence
 * together with the count at that moment, while QSignalSpy supplies the row arguments. Refused
 * calls must leave the list alone and send nothing.
 */
#include "store/KalventoContainer.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Each record is a separate object, so comparing pointers tells the rows apart.
QList<std::shared_ptr<KalventoDocument>> makeDocuments(int count)
{
    QList<std::shared_ptr<KalventoDocument>> documents;
    for (int i = 0; i < count; ++i)
        documents.append(std::make_shared<KalventoDocument>());
    return documents;
}

// Gives the first and last row, both inclusive, that an emission carried. The call counts from 0
// and has to exist in the spy.
QList<int> rows(const QSignalSpy &spy, int call = 0)
{
    return {spy.at(call).at(0).toInt(), spy.at(call).at(1).toInt()};
}

// Records the order of the group's signals, with the count each one sees.
struct SignalLog
{
    explicit SignalLog(KalventoGroup &group)
    {
        // Builds a slot that appends the signal's name and the count at the time of sending, such
        // as "inserted:5". The count shows whether the list had already changed.
        auto note = [this, &group](const char *name) {
            return
                [this, &group, name] { entries.append(QStringLiteral("%1:%2").arg(name).arg(group.documentCount())); };
        };
        QObject::connect(&group, &KalventoGroup::documentCountAboutToChange, &context, note("willCount"));
        QObject::connect(&group, &KalventoGroup::documentsAboutToBeInserted, &context, note("aboutToInsert"));
        QObject::connect(&group, &KalventoGroup::documentsInserted, &context, note("inserted"));
        QObject::connect(&group, &KalventoGroup::documentsAboutToBeRemoved, &context, note("aboutToRemove"));
        QObject::connect(&group, &KalventoGroup::documentsRemoved, &context, note("removed"));
        QObject::connect(&group, &KalventoGroup::documentsChanged, &context, note("documents"));
        QObject::connect(&group, &KalventoGroup::documentCountChanged, &context, note("didCount"));
    }
    // Receiver of the connections. When the log is destroyed they are cut with it, so no slot is
    // left pointing at a dead log.
    QObject context;
    QStringList entries;
};

TEST(GroupDocumentRows, InsertAnnouncesTheRowsBeforeAndAfterThenTheCount)
{
    KalventoGroup group;
    group.appendDocuments(makeDocuments(2));
    // Created after the list is filled, so the log holds just the signals of the insertion.
    SignalLog log(group);
    QSignalSpy aboutToInsert(&group, &KalventoGroup::documentsAboutToBeInserted);
    QSignalSpy inserted(&group, &KalventoGroup::documentsInserted);
    const auto added = makeDocuments(3);

    ASSERT_TRUE(group.insertDocuments(1, added));
    // Three records inserted at row 1 take the rows 1 to 3.
    EXPECT_EQ(rows(aboutToInsert), (QList<int>{1, 3}));
    EXPECT_EQ(rows(inserted), (QList<int>{1, 3}));
    // The two signals before the change still see 2 records, the three after it see 5.
    EXPECT_EQ(log.entries, (QStringList{"willCount:2", "aboutToInsert:2", "inserted:5", "documents:5", "didCount:5"}));
    EXPECT_EQ(group.documentAt(1), added[0]);
    EXPECT_EQ(group.documentAt(3), added[2]);
    EXPECT_EQ(group.indexOfDocument(added[1].get()), 2);
}

TEST(GroupDocumentRows, RemoveAnnouncesTheRowsAndKeepsTheRest)
{
    KalventoGroup group;
    const auto documents = makeDocuments(5);
    group.setDocuments(documents);
    SignalLog log(group);
    QSignalSpy aboutToRemove(&group, &KalventoGroup::documentsAboutToBeRemoved);
    QSignalSpy removed(&group, &KalventoGroup::documentsRemoved);

    ASSERT_TRUE(group.removeDocuments(1, 2));
    // The call takes a row and a count, the signal a first and a last row. Two rows from row 1 end
    // at 1 + 2 - 1 = 2, so the equal numbers are a coincidence.
    EXPECT_EQ(rows(aboutToRemove), (QList<int>{1, 2}));
    EXPECT_EQ(rows(removed), (QList<int>{1, 2}));
    EXPECT_EQ(log.entries, (QStringList{"willCount:5", "aboutToRemove:5", "removed:3", "documents:3", "didCount:3"}));
    EXPECT_EQ(group.documents(), (QList<std::shared_ptr<KalventoDocument>>{documents[0], documents[3], documents[4]}));
    // A record that is not in the list has index -1.
    EXPECT_EQ(group.indexOfDocument(documents[1].get()), -1);
}

struct BadRange
{
    const char *name;
    int row;
    int count;
};

class GroupRejectedRange : public ::testing::TestWithParam<BadRange>
{};

// Every range is tried on a list of three records, whose valid rows are 0 to 2.
TEST_P(GroupRejectedRange, ChangesNothingAndSignalsNothing)
{
    KalventoGroup group;
    const auto documents = makeDocuments(3);
    group.setDocuments(documents);
    SignalLog log(group);
    const BadRange &range = GetParam();
    EXPECT_FALSE(group.removeDocuments(range.row, range.count));
    EXPECT_EQ(group.documents(), documents);
    EXPECT_TRUE(log.entries.isEmpty()) << log.entries.join(' ').toStdString();
}

// A start before the list, a start just behind it, a range from row 2 that would reach row 3, and
// a count of 0. The last is refused too, although it would remove nothing.
INSTANTIATE_TEST_SUITE_P(Ranges, GroupRejectedRange,
                         ::testing::Values(BadRange{"negative", -1, 1}, BadRange{"pastTheEnd", 3, 1},
                                           BadRange{"overlappingTheEnd", 2, 2}, BadRange{"empty", 0, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(GroupDocumentRows, InsertOutsideTheListIsRefused)
{
    KalventoGroup group;
    group.setDocuments(makeDocuments(2));
    SignalLog log(group);
    // With two records, row 2 would be the last place to insert at, so 3 is already outside.
    EXPECT_FALSE(group.insertDocuments(3, makeDocuments(1)));
    EXPECT_FALSE(group.insertDocuments(-1, makeDocuments(1)));
    EXPECT_EQ(group.documentCount(), 2);
    EXPECT_TRUE(log.entries.isEmpty());
    // Appending nothing is no change.
    EXPECT_TRUE(group.appendDocuments({}));
    EXPECT_TRUE(log.entries.isEmpty());
}

TEST(GroupDocumentRows, ReplacingOrDecodingTheListIsAReset)
{
    KalventoGroup group;
    QSignalSpy aboutToReset(&group, &KalventoGroup::documentsAboutToBeReset);
    QSignalSpy reset(&group, &KalventoGroup::documentsReset);
    QSignalSpy counted(&group, &KalventoGroup::documentCountChanged);
    group.setDocuments(makeDocuments(2));
    EXPECT_EQ(aboutToReset.count(), 1);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(counted.count(), 1);

    // A value of the wrong kind is refused before anything is announced.
    EXPECT_FALSE(group.setStoredValue(QStringLiteral("documents"), PlistValue(QStringLiteral("no list"))));
    EXPECT_EQ(aboutToReset.count(), 1);
    EXPECT_EQ(group.documentCount(), 2);

    // Nil is accepted where a text was not: it empties the list and is announced as a second
    // reset.
    EXPECT_TRUE(group.setStoredValue(QStringLiteral("documents"), PlistValue()));
    EXPECT_EQ(aboutToReset.count(), 2);
    EXPECT_EQ(reset.count(), 2);
    EXPECT_EQ(group.documentCount(), 0);
}

TEST(GroupDocumentRows, AnnouncedCountChangesNothing)
{
    KalventoGroup group;
    group.setDocuments(makeDocuments(1));
    SignalLog log(group);
    // Sends the pair of count signals around no change at all, and no row signals.
    group.announceDocumentCount();
    EXPECT_EQ(log.entries, (QStringList{"willCount:1", "didCount:1"}));
}

TEST(ContainerGroupRows, InsertAndRemoveCarryTheirRows)
{
    KalventoContainer container;
    QSignalSpy aboutToInsert(&container, &KalventoContainer::groupsAboutToBeInserted);
    QSignalSpy inserted(&container, &KalventoContainer::groupsInserted);
    QSignalSpy aboutToRemove(&container, &KalventoContainer::groupsAboutToBeRemoved);
    QSignalSpy removed(&container, &KalventoContainer::groupsRemoved);
    QSignalSpy changed(&container, &KalventoContainer::groupsChanged);
    const auto first = std::make_shared<KalventoGroup>();
    const auto second = std::make_shared<KalventoGroup>();
    const auto third = std::make_shared<KalventoGroup>();

    ASSERT_TRUE(container.appendGroups({first, third}));
    ASSERT_TRUE(container.insertGroups(1, {second}));
    // Appending two groups to an empty container fills rows 0 and 1. The later insertion of one
    // group at row 1 begins and ends there.
    EXPECT_EQ(rows(aboutToInsert, 0), (QList<int>{0, 1}));
    EXPECT_EQ(rows(inserted, 1), (QList<int>{1, 1}));
    EXPECT_EQ(container.groups(), (QList<std::shared_ptr<KalventoGroup>>{first, second, third}));

    // Without a count one row is removed. The third group stands at row 2, so first and last row
    // are both 2.
    ASSERT_TRUE(container.removeGroups(container.indexOfGroup(third.get())));
    EXPECT_EQ(rows(aboutToRemove), (QList<int>{2, 2}));
    EXPECT_EQ(rows(removed), (QList<int>{2, 2}));
    // One change each for the append, the insertion and the removal.
    EXPECT_EQ(changed.count(), 3);
    // The group is gone, so the index found for it is no valid row and the call is refused. The
    // change count below stays at 3.
    EXPECT_FALSE(container.removeGroups(container.indexOfGroup(third.get())));
    EXPECT_FALSE(container.insertGroups(4, {third}));
    EXPECT_EQ(container.groupCount(), 2);
    EXPECT_EQ(changed.count(), 3);
}

} // namespace
