/*
 * Checks how the shared document controller opens, lists and saves archives, working on real
 * packages on disk. Opening and saving answer through callbacks that must have run by the time the
 * call returns, because the tests read the captured locals straight afterwards. The controller's
 * open documents, recent list and save location provider outlast a single test. The fixture
 * therefore empties the recent list before a test and undoes all three after it.
 */
#include "ArchiveTestSupport.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

class DocumentControllerTest : public ArchiveTest
{
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        // The list is kept in the user defaults as well, so entries from an earlier test would
        // otherwise show up here.
        DocumentController::sharedDocumentController()->clearRecentDocuments();
    }
    void TearDown() override
    {
        DocumentController *controller = DocumentController::sharedDocumentController();
        for (BaseDocument *document : controller->documents())
            controller->removeDocument(document);
        // Objects released with deleteLater go when an event loop handles their DeferredDelete
        // event. The test runs no loop itself, so such events are sent by hand, for whatever
        // receiver.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A provider set by a test captures that test by reference, so it must not outlive it.
        controller->setSaveLocationProvider({});
        controller->clearRecentDocuments();
        ArchiveTest::TearDown();
    }
    DocumentController *controller() { return DocumentController::sharedDocumentController(); }
};

TEST_F(DocumentControllerTest, OpensAPackageOnceAndListsItAmongTheOpenDocuments)
{
    makeArchive(path("A.kvtdoc"));
    BaseDocument *opened = nullptr;
    controller()->openDocumentWithContentsOfURL(QUrl::fromLocalFile(path("A.kvtdoc")), false,
                                                [&](BaseDocument *document, bool already, const auto &error) {
                                                    opened = document;
                                                    EXPECT_FALSE(already);
                                                    EXPECT_FALSE(error);
                                                });
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->fileURL(), QUrl::fromLocalFile(path("A.kvtdoc")));
    EXPECT_EQ(opened->displayName(), QStringLiteral("A"));
    EXPECT_EQ(controller()->documents(), QList<BaseDocument *>{opened});

    // The same package spelt another way: the controller has to see through the extra "./" and
    // hand back the document it already holds.
    controller()->openDocumentWithContentsOfURL(QUrl::fromLocalFile(path("./A.kvtdoc")), false,
                                                [&](BaseDocument *document, bool already, const auto &) {
                                                    EXPECT_EQ(document, opened);
                                                    EXPECT_TRUE(already);
                                                });
    EXPECT_EQ(controller()->documents().size(), 1);
}

TEST_F(DocumentControllerTest, AFailedOpenAnswersTheErrorAndListsNothing)
{
    std::optional<DocumentError> failure;
    controller()->openDocumentWithContentsOfURL(QUrl::fromLocalFile(path("Missing.kvtdoc")), false,
                                                [&](BaseDocument *document, bool, const auto &error) {
                                                    EXPECT_FALSE(document);
                                                    failure = error;
                                                });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, -57);
    EXPECT_TRUE(controller()->documents().isEmpty());
    EXPECT_TRUE(controller()->recentDocumentURLs().isEmpty());
}

TEST_F(DocumentControllerTest, RecentDocumentsAreMostRecentFirstWithoutRepeats)
{
    for (int i = 0; i < 12; ++i)
        controller()->noteNewRecentDocumentURL(QUrl::fromLocalFile(path(QStringLiteral("%1.kvtdoc").arg(i))));
    // The loop leaves 11 in front. Noting 5 again must give 5, 11, 10 and so on. The size check
    // below needs a maximum of at most 12, the number of different URLs noted.
    controller()->noteNewRecentDocumentURL(QUrl::fromLocalFile(path("5.kvtdoc")));
    const QList<QUrl> recent = controller()->recentDocumentURLs();
    ASSERT_EQ(recent.size(), DocumentController::maximumRecentDocumentCount());
    EXPECT_EQ(recent.value(0), QUrl::fromLocalFile(path("5.kvtdoc")));
    EXPECT_EQ(recent.value(1), QUrl::fromLocalFile(path("11.kvtdoc")));
    EXPECT_EQ(recent.count(QUrl::fromLocalFile(path("5.kvtdoc"))), 1);
    // Kept in the user defaults.
    EXPECT_EQ(UserDefaults::stringListForKey(DocumentController::recentDocumentsDefaultsKey()).value(0),
              path("5.kvtdoc"));
}

TEST_F(DocumentControllerTest, AnUntitledArchiveIsSavedWholeWhereTheSavePanelSays)
{
    auto *document = static_cast<Document *>(controller()->openUntitledDocumentAndDisplay(false));
    ASSERT_TRUE(document);
    document->createInitialData();
    EXPECT_TRUE(document->fileURL().isEmpty());

    // An empty optional equals neither true nor false, so a callback that is not run fails the
    // first check as well.
    std::optional<bool> didSave;
    document->saveDocumentWithDelegate([&](BaseDocument *, bool saved) { didSave = saved; });
    EXPECT_EQ(didSave, false); // no save panel: cancelled

    controller()->setSaveLocationProvider([&](BaseDocument *) { return QUrl::fromLocalFile(path("Saved.kvtdoc")); });
    document->saveDocumentWithDelegate([&](BaseDocument *saved, bool ok) {
        EXPECT_EQ(saved, document);
        didSave = ok;
    });
    EXPECT_EQ(didSave, true);
    EXPECT_EQ(document->fileURL(), QUrl::fromLocalFile(path("Saved.kvtdoc")));
    EXPECT_TRUE(QFileInfo::exists(path("Saved.kvtdoc/Kalvento.kvtdb")));
    EXPECT_EQ(controller()->recentDocumentURLs().value(0), QUrl::fromLocalFile(path("Saved.kvtdoc")));
    EXPECT_TRUE(open(path("Saved.kvtdoc")));
}

TEST_F(DocumentControllerTest, ASaveThatFailsAnswersNoToTheQuitChain)
{
    auto *document = static_cast<Document *>(controller()->openUntitledDocumentAndDisplay(false));
    document->createInitialData();
    // The parent folder does not exist, so the save fails after a location was chosen, unlike the
    // cancelled save above. The document must then stay untitled.
    controller()->setSaveLocationProvider(
        [&](BaseDocument *) { return QUrl::fromLocalFile(path("no-such-folder/Saved.kvtdoc")); });
    std::optional<bool> didSave;
    document->saveDocumentWithDelegate([&](BaseDocument *, bool ok) { didSave = ok; });
    EXPECT_EQ(didSave, false);
    EXPECT_TRUE(document->fileURL().isEmpty());
}

} // namespace
