/*
 * Exercises a Document without a real main view: building its initial data, collecting file kinds,
 * linking parents, creating the file wrappers, and storing and restoring the list selections. The
 * parent test opens an archive from disk, while the others work on a Document held in memory.
 * FakeLists takes the place of the two lists and records what the document asks of them. Restoring
 * a selection is delayed, so that test installs a TestClock and moves time by hand.
 */
#include "ArchiveTestSupport.h"
#include "platform/Clock.h"
#include "store/DocumentSelectionLists.h"
#include "store/Seal.h"

namespace {

using DocumentServices = ArchiveTest;

// Goes through the generic setter, so a test can store a nil kind as well as a text.
std::shared_ptr<KalventoDocument> documentOfKind(const PlistValue &kind)
{
    auto document = std::make_shared<KalventoDocument>();
    document->setStoredValue(QStringLiteral("fileKind"), kind);
    return document;
}

TEST_F(DocumentServices, AllFileKindsAreTheDistinctKindsAsOneKeyDictionaries)
{
    Document document;
    document.createInitialData();
    auto first = std::make_shared<KalventoGroup>();
    auto second = std::make_shared<KalventoGroup>();
    // Four records with the kinds "PDF document", empty, "PDF document" and nil. Two entries are
    // expected: the repeated kind is folded into one across groups, and the nil kind adds no third
    // entry.
    first->setDocuments({documentOfKind("PDF document"), documentOfKind("")});
    second->setDocuments({documentOfKind("PDF document"), documentOfKind(PlistValue())});
    document.container()->setGroups({first, second});

    QList<QVariantMap> kinds = document.allFileKinds();
    // Sorted here so that the test does not depend on the order in which the kinds come back.
    std::sort(kinds.begin(), kinds.end(), [](const QVariantMap &a, const QVariantMap &b) {
        return a.value("fileKind").toString() < b.value("fileKind").toString();
    });
    EXPECT_EQ(kinds, (QList<QVariantMap>{{{"fileKind", QString("")}}, {{"fileKind", QString("PDF document")}}}));
    // The records come group by group, in the order of the groups.
    EXPECT_EQ(document.allDocuments(), first->documents() + second->documents());
}

TEST_F(DocumentServices, CreateInitialDataMakesANewContainerAndSettings)
{
    Document document;
    EXPECT_FALSE(document.isInitialDataCreated());
    document.createInitialData();
    EXPECT_TRUE(document.isInitialDataCreated());
    ASSERT_TRUE(document.container());
    ASSERT_TRUE(document.preferences());
    EXPECT_TRUE(document.indexDictionary().isEmpty());
    EXPECT_TRUE(document.container()->groups().isEmpty());
    EXPECT_FALSE(document.host());
    EXPECT_FALSE(document.clientData());
    EXPECT_EQ(document.string(), Seal::integrityText());
}

TEST_F(DocumentServices, SetParentsLinksEveryObjectToItsOwner)
{
    const QString package = path("S.kvtdoc");
    makeArchive(package);
    auto document = open(package);
    ASSERT_TRUE(document);
    // Opening alone leaves the records without a parent. The links appear once setParents() has
    // run.
    EXPECT_EQ(document->allDocuments().value(0)->parent(), nullptr);
    document->setParents();
    EXPECT_EQ(document->preferences()->parent(), document.get());
    EXPECT_EQ(document->container()->parent(), document.get());
    for (const auto &group : document->allGroups()) {
        EXPECT_EQ(group->parent(), document->container().get());
        for (const auto &record : group->documents()) {
            EXPECT_EQ(record->group(), group.get());
            EXPECT_EQ(record->document(), document.get());
        }
    }
    // Log entries are left out of the linking and keep a null parent.
    EXPECT_EQ(document->container()->logs().value(0)->parent(), nullptr);
}

TEST_F(DocumentServices, CheckForFilesWrapperMakesTheFilesFolderOnce)
{
    Document document;
    document.checkForFilesWrapper();
    ASSERT_TRUE(document.documentFileWrapper());
    ASSERT_TRUE(document.filesFileWrapper());
    EXPECT_TRUE(document.filesFileWrapper()->isDirectory());
    EXPECT_EQ(document.documentFileWrapper()->fileWrapperNamed("Files"), document.filesFileWrapper());
    // Kept to compare identity: the second call has to leave this very wrapper in place and must
    // not add a second child beside it.
    const auto files = document.filesFileWrapper();
    document.checkForFilesWrappers();
    EXPECT_EQ(document.filesFileWrapper(), files);
    EXPECT_EQ(document.documentFileWrapper()->fileWrappers().size(), 1);
}

// The main view's two lists, as far as the document sees them.
class FakeLists : public DocumentSelectionLists
{
public:
    qint64 groupsSelectionIndex() const override { return groups; }
    qint64 documentsSelectionIndex() const override { return documents; }
    void removeAllSelections() override { calls.append("clear"); }
    void selectGroupRow(qint64 row) override { calls.append(QStringLiteral("group %1").arg(row)); }
    void selectDocumentRow(qint64 row) override { calls.append(QStringLiteral("document %1").arg(row)); }
    qint64 groups = 0;
    qint64 documents = 0;
    // Both lists write into one sequence, so a test can check the order between clearing, group
    // and document.
    QStringList calls;
};

TEST_F(DocumentServices, SelectionIndexesAreStoredAsZeroBeforeTheMainViewExists)
{
    Document document;
    // No lists are set yet, so both keys are written with 0 instead of being left out.
    document.saveSelectionIndexes();
    EXPECT_EQ(document.indexDictionary().value("groupsSelection"), PlistValue(0));
    EXPECT_EQ(document.indexDictionary().value("documentsSelection"), PlistValue(0));

    FakeLists lists;
    lists.groups = 2;
    // With no selected record the marker is stored as it is and not turned into row 0.
    lists.documents = DocumentSelectionLists::notFound;
    document.setSelectionLists(&lists);
    document.saveSelectionIndexes();
    EXPECT_EQ(document.indexDictionary().value("groupsSelection"), PlistValue(2));
    EXPECT_EQ(document.indexDictionary().value("documentsSelection"),
              PlistValue(qint64(DocumentSelectionLists::notFound)));
}

TEST_F(DocumentServices, RestoringSelectionsClearsThemAndSelectsGroupThenDocumentLater)
{
    TestClock clock;
    // Installed before setSelectionIndex() so that the delayed selection is scheduled on this
    // clock.
    Clock::setCurrent(&clock);
    Document document;
    FakeLists lists;
    document.setSelectionLists(&lists);
    document.setSelectionIndex();
    EXPECT_EQ(lists.calls, QStringList{"clear"});
    // Clearing happens at once, the selecting later. Nothing has run after 0.35 s, and the second
    // round below shows that 0.36 s is enough.
    clock.advance(0.35);
    EXPECT_EQ(lists.calls, QStringList{"clear"});
    clock.advance(0.02);
    // An empty index dictionary selects the first group and the first document.
    EXPECT_EQ(lists.calls, (QStringList{"clear", "group 0", "document 0"}));

    lists.calls.clear();
    document.setIndexDictionary({{"groupsSelection", PlistValue(3)}, {"documentsSelection", PlistValue(5)}});
    document.setSelectionIndex();
    clock.advance(0.36);
    EXPECT_EQ(lists.calls, (QStringList{"clear", "group 3", "document 5"}));
    // The clock is local to this test, so the global pointer has to be reset before it goes out of
    // scope.
    Clock::setCurrent(nullptr);
}

} // namespace
