/*
 * Tests what deleting a group or a document does to an archive, and when it is refused. A
 * successful deletion removes the record from its list, appends the IDs to deleteIDSArray, adds a
 * log entry per document and marks the archive once; a refused one leaves all of these as they
 * were. The records find their owners through parent links, which the fixture sets by hand because
 * nothing is loaded from disk. The final two tests cover releasing and restoring the open lock,
 * and switching validation on through the settings.
 */
#include "ArchiveTestSupport.h"

#include "store/ArchiveDeletion.h"
#include "store/IntegrityValidation.h"
#include "store/OpenLock.h"

#include <QSignalSpy>

namespace {

// An archive in memory with two groups: "Inbox" with three documents, "Tax" with one.
class DeletionRulesTest : public ArchiveTest
{
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        archive.createInitialData();
        inbox = addGroup(QStringLiteral("Inbox"), 3);
        tax = addGroup(QStringLiteral("Tax"), 1);
        // Reset last, so that the tests count just the marks made by the deletion itself.
        archive.changeMarks = 0;
    }

    // Titles are numbered from 1, so the group "Inbox" holds "Inbox 1" to "Inbox 3". Each item
    // gets its parent before it joins the list, since deletion looks for the owning group through
    // that link.
    std::shared_ptr<KalventoGroup> addGroup(const QString &title, int documents)
    {
        auto group = std::make_shared<KalventoGroup>();
        group->setGroupTitle(title);
        group->setParent(archive.container().get());
        for (int i = 0; i < documents; ++i) {
            auto item = std::make_shared<KalventoDocument>();
            item->setTitle(QStringLiteral("%1 %2").arg(title).arg(i + 1));
            item->setParent(group.get());
            group->appendDocuments({item});
        }
        archive.container()->appendGroups({group});
        return group;
    }

    // Keeps the order of the log, which lets a test check the sequence of entries as well as their
    // content.
    QStringList loggedIDs() const
    {
        QStringList ids;
        for (const auto &log : archive.container()->logs())
            ids.append(log->objectUniqueID());
        return ids;
    }

    CountingDocument archive;
    // These pointers keep the groups alive after the archive has dropped them, so a test can still
    // look at a deleted group.
    std::shared_ptr<KalventoGroup> inbox;
    std::shared_ptr<KalventoGroup> tax;
};

TEST_F(DeletionRulesTest, AGroupGoesWithItsDocumentsListedAndLoggedInOrder)
{
    // Collected before the deletion, while the documents can still be reached through the group.
    const QStringList ids = {inbox->documentAt(0)->uniqueID(), inbox->documentAt(1)->uniqueID(),
                             inbox->documentAt(2)->uniqueID()};
    // An ID that is already waiting shows that new ones are appended and the list is not replaced.
    archive.setDeleteIDSArray({QStringLiteral("earlier")});
    QSignalSpy removed(archive.container().get(), &KalventoContainer::groupsRemoved);

    ASSERT_TRUE(ArchiveDeletion::deleteGroup(archive, *inbox));
    EXPECT_EQ(archive.deleteIDSArray(), QStringList{QStringLiteral("earlier")} + ids);
    EXPECT_EQ(loggedIDs(), ids);
    for (const auto &log : archive.container()->logs())
        EXPECT_EQ(log->logKind(), 1);
    ASSERT_EQ(removed.count(), 1);
    // The signal carries the index the group had, 0 for "Inbox" as the first one added.
    EXPECT_EQ(removed.at(0).at(0).toInt(), 0);
    EXPECT_EQ(archive.container()->groups(), QList<std::shared_ptr<KalventoGroup>>{tax});
    // Three documents went, but the deletion counts as one change.
    EXPECT_EQ(archive.changeMarks, 1);
}

TEST_F(DeletionRulesTest, ADocumentGoesFromItsOwnGroup)
{
    // Holds its own reference, because the unique ID is still read after the group has let the
    // document go.
    const auto second = inbox->documentAt(1);
    QSignalSpy willCount(inbox.get(), &KalventoGroup::documentCountAboutToChange);
    QSignalSpy didCount(inbox.get(), &KalventoGroup::documentCountChanged);

    ASSERT_TRUE(ArchiveDeletion::deleteDocument(archive, *second));
    EXPECT_EQ(archive.deleteIDSArray(), QStringList{second->uniqueID()});
    EXPECT_EQ(loggedIDs(), QStringList{second->uniqueID()});
    EXPECT_EQ(inbox->documentCount(), 2);
    // The count alone would not show which document was removed; -1 confirms that it was this one.
    EXPECT_EQ(inbox->indexOfDocument(second.get()), -1);
    // Views need both signals as a pair around the change, and one deletion must send them once.
    EXPECT_EQ(willCount.count(), 1);
    EXPECT_EQ(didCount.count(), 1);
    EXPECT_EQ(tax->documentCount(), 1);
    EXPECT_EQ(archive.changeMarks, 1);
}

struct LockCase
{
    const char *name;
    bool groupLocked;
    // An index into the "Inbox" group, so 0 to 2 are possible.
    int lockedDocument; // -1: none
    // Describes the state before anything is deleted; a locked group or one locked document in it
    // is enough for false.
    bool groupMayGo;
    // False when document 0 or its group is locked. A lock on a sibling does not matter.
    bool documentZeroMayGo;
};

class DeletionLockTest : public DeletionRulesTest, public ::testing::WithParamInterface<LockCase>
{};

TEST_P(DeletionLockTest, LockedRecordsStayAndNothingIsMarked)
{
    const LockCase &c = GetParam();
    inbox->setIsLocked(c.groupLocked);
    if (c.lockedDocument >= 0)
        inbox->documentAt(c.lockedDocument)->setIsLocked(true);
    const auto first = inbox->documentAt(0);
    // The questions are asked first and must agree with what the delete calls then do.
    EXPECT_EQ(ArchiveDeletion::mayDeleteGroup(*inbox), c.groupMayGo);
    EXPECT_EQ(ArchiveDeletion::mayDeleteDocument(*first), c.documentZeroMayGo);

    EXPECT_EQ(ArchiveDeletion::deleteDocument(archive, *first), c.documentZeroMayGo);
    if (!c.documentZeroMayGo) {
        EXPECT_EQ(inbox->documentCount(), 3);
        EXPECT_TRUE(archive.deleteIDSArray().isEmpty());
        EXPECT_TRUE(archive.container()->logs().isEmpty());
        EXPECT_EQ(archive.changeMarks, 0);
    }
    // Document 0 may just have been deleted, so the ID list is emptied and the log size noted to
    // judge the group deletion by itself.
    archive.setDeleteIDSArray({});
    const qsizetype logsBefore = archive.container()->logs().size();
    // Asked again because the group may have changed. In "oneOtherDocumentLocked" document 0 is
    // gone by now, but the locked one remains, so the group still has to stay and the log keeps
    // its one entry.
    const bool groupGoes = ArchiveDeletion::mayDeleteGroup(*inbox);
    EXPECT_EQ(ArchiveDeletion::deleteGroup(archive, *inbox), groupGoes);
    if (!groupGoes) {
        EXPECT_EQ(archive.container()->groupCount(), 2);
        EXPECT_TRUE(archive.deleteIDSArray().isEmpty());
        EXPECT_EQ(archive.container()->logs().size(), logsBefore);
    }
}

// With document 2 locked the group must stay while document 0 may go, which separates the two
// rules. With the group locked, neither may go.
INSTANTIATE_TEST_SUITE_P(Locks, DeletionLockTest,
                         ::testing::Values(LockCase{"nothingLocked", false, -1, true, true},
                                           LockCase{"groupLocked", true, -1, false, false},
                                           LockCase{"oneOtherDocumentLocked", false, 2, false, true},
                                           LockCase{"theDocumentLocked", false, 0, false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DeletionRulesTest, RecordsOutsideTheArchiveAreRefused)
{
    // Neither this group nor the document below has a parent, so no place in the archive can be
    // found for them.
    KalventoGroup stranger;
    EXPECT_FALSE(ArchiveDeletion::deleteGroup(archive, stranger));
    KalventoDocument loose;
    EXPECT_FALSE(ArchiveDeletion::deleteDocument(archive, loose));
    // A document whose owner link names a group of the archive but that is not in its list.
    auto detached = std::make_shared<KalventoDocument>();
    // The parent link alone is not enough; the group's own list must contain the document too.
    detached->setParent(inbox.get());
    EXPECT_FALSE(ArchiveDeletion::deleteDocument(archive, *detached));
    EXPECT_TRUE(archive.deleteIDSArray().isEmpty());
    EXPECT_TRUE(archive.container()->logs().isEmpty());
    EXPECT_EQ(archive.changeMarks, 0);
}

TEST_F(ArchiveTest, ReleasingTheOpenLockAnswersTheOneItHadForRestoring)
{
    Document archive;
    archive.createInitialData();
    // Puts this computer and user in as the host, which is what makes the archive count as already
    // open.
    OpenLock::thisComputer().applyTo(archive);
    EXPECT_EQ(archive.host(), std::optional<QString>(myLockText()));
    EXPECT_TRUE(archive.isAlreadyOpen());

    const OpenLock held = OpenLock::release(archive);
    EXPECT_EQ(held, OpenLock::thisComputer());
    // Released means an empty text, which is not the same as having no host at all.
    EXPECT_EQ(archive.host(), std::optional<QString>(QString("")));
    EXPECT_FALSE(archive.isAlreadyOpen());
    EXPECT_EQ(OpenLock::of(archive), OpenLock::released());

    // The lock returned by the release is complete enough to put the earlier state back.
    held.applyTo(archive);
    EXPECT_EQ(OpenLock::of(archive), held);

    // An archive that never had a host gets back just that.
    Document fresh;
    // Releasing here returns a lock without a host. Applying it must bring back the missing value
    // and not the empty text that a release leaves.
    const OpenLock none = OpenLock::release(fresh);
    EXPECT_EQ(none.host, std::nullopt);
    none.applyTo(fresh);
    EXPECT_EQ(fresh.host(), std::nullopt);
}

TEST_F(ArchiveTest, ValidationBecomesPossibleByKeyValueSetting)
{
    CountingDocument archive;
    archive.createInitialData();
    // Gives the settings their owner, as createInitialData alone is not relied on for the link.
    archive.preferences()->setParent(&archive);
    ASSERT_FALSE(archive.preferences()->validationPosssible());
    QSignalSpy changed(archive.preferences().get(), &KalventoPreferences::validationPosssibleChanged);
    IntegrityValidation::setValidationPossible(archive);
    EXPECT_TRUE(archive.preferences()->validationPosssible());
    // The change signal must come once, so that anything bound to the property is told of it.
    EXPECT_EQ(changed.count(), 1);
    // Without settings there is nothing to set.
    Document bare;
    // No initial data was created for this one, so the call has to return without touching any
    // settings.
    IntegrityValidation::setValidationPossible(bare);
}

} // namespace
