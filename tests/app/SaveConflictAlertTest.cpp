/*
 * Lets two documents write to the same package and checks what the user's choice in the conflict
 * alert does. The archive opened in the window is made first, then a second document saves a new
 * title to the package, and then the window saves. The answers are queued before that save, and an
 * empty queue afterwards proves that the questions were asked.
 */
#include "AppTestSupport.h"
#include "app/MenuAction.h"
#include "store/KalventoContainer.h"

#include <QFile>
#include <QFileInfo>

namespace {

class SaveConflictAlertTest : public AppFixture
{
protected:
    // Another program saves the package behind this window's back.
    void saveElsewhere(const QString &package)
    {
        DocumentError error;
        // A document of its own, with no window. It reads the package from disk, so its save is
        // that of an up-to-date stranger.
        Document other;
        ASSERT_TRUE(other.readFromURL(QUrl::fromLocalFile(package), Document::typeName(), &error));
        other.container()->setContainerTitle(QStringLiteral("Their title"));
        bool saved = false;
        // The callback writes to a local variable and is checked right after the call, so the save
        // has to report its result before saveDocument returns.
        other.saveDocument([&saved](const std::optional<DocumentError> &e) { saved = !e; });
        ASSERT_TRUE(saved);
    }
};

TEST_F(SaveConflictAlertTest, TheUserSavesUnderAnotherNameAndTheOtherArchiveStays)
{
    Document *document = makeSavedArchive(QStringLiteral("Shared.kvtdoc"));
    const QString package = path(QStringLiteral("Shared.kvtdoc"));
    saveElsewhere(package);
    document->container()->setContainerTitle(QStringLiteral("My title"));

    PanelAnswers::setNextAlertAnswer(0); // save under another name
    // Given without an extension; the archive is expected at Mine.kvtdoc.
    PanelAnswers::setNextSavePanelPath(path(QStringLiteral("Mine")));
    DocumentWindowController::forDocument(document)->perform(MenuAction::SaveDocument);
    advance(0);
    EXPECT_TRUE(PanelAnswers::isEmpty()) << "the alert and the save panel were shown";

    EXPECT_EQ(databaseOnDisk(package)[QStringLiteral("companyData")].isData(), true);
    // Both titles are read back through new documents, so they come from disk and not from the
    // window's memory.
    Document theirs;
    DocumentError error;
    ASSERT_TRUE(theirs.readFromURL(QUrl::fromLocalFile(package), Document::typeName(), &error));
    EXPECT_EQ(theirs.container()->containerTitle(), QStringLiteral("Their title"));
    EXPECT_EQ(document->fileURL(), QUrl::fromLocalFile(path(QStringLiteral("Mine.kvtdoc"))));
    Document mine;
    ASSERT_TRUE(mine.readFromURL(document->fileURL(), Document::typeName(), &error));
    EXPECT_EQ(mine.container()->containerTitle(), QStringLiteral("My title"));
}

TEST_F(SaveConflictAlertTest, CancellingKeepsTheWindowsChangesAndWritesNothing)
{
    Document *document = makeSavedArchive(QStringLiteral("Shared.kvtdoc"));
    const QString package = path(QStringLiteral("Shared.kvtdoc"));
    saveElsewhere(package);
    QFile file(package + QStringLiteral("/Kalvento.kvtdb"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Taken after the other save and before the cancelled one, so any write by the window would
    // show as a difference.
    const QByteArray before = file.readAll();
    document->updateChangeCount(BaseDocument::ChangeDone);

    PanelAnswers::setNextAlertAnswer(1); // cancel
    DocumentWindowController::forDocument(document)->perform(MenuAction::SaveDocument);
    advance(0);
    EXPECT_TRUE(PanelAnswers::isEmpty());
    EXPECT_TRUE(document->isDirty());
    EXPECT_EQ(document->fileURL(), QUrl::fromLocalFile(package));
    QFile again(package + QStringLiteral("/Kalvento.kvtdb"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), before);
}

} // namespace
