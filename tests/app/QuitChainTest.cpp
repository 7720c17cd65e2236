#include "AppTestSupport.h"

#include "store/KalventoPreferences.h"

namespace {
const QString kLockText = QStringLiteral("Office PC (Anna Berger)");

class QuitChainTest : public AppFixture
{
protected:
    // An archive open here with unsaved changes, as the window leaves it after loading.
    Document *changedArchive(const QString &name)
    {
        Document *document = makeSavedArchive(name);
        document->setHost(kLockText);
        document->setIsAlreadyOpen(true);
        document->updateChangeCount(BaseDocument::ChangeDone);
        EXPECT_TRUE(document->isDirty());
        return document;
    }

    static void expectReleasedOnDisk(const QString &packagePath)
    {
        const PlistValue database = databaseOnDisk(packagePath);
        ASSERT_TRUE(database.isDictionary()) << qPrintable(packagePath);
        EXPECT_EQ(database[QStringLiteral("host")].toString(QStringLiteral("(missing)")), QString(""));
        EXPECT_TRUE(database[QStringLiteral("isAlreadyOpen")].isBool());
        EXPECT_FALSE(database[QStringLiteral("isAlreadyOpen")].toBool());
    }
};

TEST_F(QuitChainTest, QuitFromTheMenuSavesEveryChangedArchiveWithItsLockReleasedBeforeEnding)
{
    Document *first = changedArchive(QStringLiteral("First.kvtdoc"));
    Document *second = changedArchive(QStringLiteral("Second.kvtdoc"));

    delegate().terminateByHand();
    EXPECT_EQ(m_terminations, 0) << "the saves come 0.36 s later; the application waits for them";
    EXPECT_TRUE(delegate().isTerminationPending());
    advance(0.35);
    EXPECT_EQ(m_terminations, 0);

    advance(0.02);
    EXPECT_EQ(m_terminations, 1);
    expectReleasedOnDisk(path(QStringLiteral("First.kvtdoc")));
    expectReleasedOnDisk(path(QStringLiteral("Second.kvtdoc")));
    for (Document *document : {first, second}) {
        EXPECT_EQ(document->host(), std::optional<QString>(QString("")));
        EXPECT_FALSE(document->isAlreadyOpen());
        EXPECT_TRUE(document->preferences()->validationPosssible());
    }
}

TEST_F(QuitChainTest, TheApplicationsTerminationRequestSavesTheChangedArchivesOneAfterAnother)
{
    changedArchive(QStringLiteral("First.kvtdoc"));
    Document *unchanged = makeSavedArchive(QStringLiteral("Unchanged.kvtdoc"));
    unchanged->setHost(kLockText);
    unchanged->setIsAlreadyOpen(true);
    changedArchive(QStringLiteral("Third.kvtdoc"));

    EXPECT_EQ(delegate().applicationShouldTerminate(), AppDelegate::TerminateReply::TerminateLater);
    delegate().terminate();
    advance(0.36);

    EXPECT_EQ(m_terminations, 1);
    expectReleasedOnDisk(path(QStringLiteral("First.kvtdoc")));
    expectReleasedOnDisk(path(QStringLiteral("Third.kvtdoc")));
    EXPECT_EQ(unchanged->host(), std::optional<QString>(kLockText)) << "an unchanged archive is not touched";
}

TEST_F(QuitChainTest, WithNoChangedArchiveTheApplicationEndsAtOnceAndTheLocksStayAsSaved)
{
    Document *document = makeSavedArchive(QStringLiteral("Calm.kvtdoc"));
    document->setHost(kLockText);
    document->setIsAlreadyOpen(true);
    ASSERT_FALSE(document->isDirty());

    delegate().terminateByHand();

    EXPECT_EQ(m_terminations, 1);
    EXPECT_EQ(document->host(), std::optional<QString>(kLockText));
    EXPECT_TRUE(document->isAlreadyOpen());
}

TEST_F(QuitChainTest, WithNoArchiveOpenTheApplicationMayEndNow)
{
    EXPECT_EQ(delegate().applicationShouldTerminate(), AppDelegate::TerminateReply::TerminateNow);
}

TEST_F(QuitChainTest, AFailedSaveCancelsTheQuitTellsTheUserAndKeepsTheArchivesLocked)
{
    Document *first = changedArchive(QStringLiteral("First.kvtdoc"));
    Document *failing = changedArchive(QStringLiteral("Failing.kvtdoc"));
    // A place that cannot be written: the save fails.
    failing->setFileURL(QUrl(QStringLiteral("https://example.invalid/Failing.kvtdoc")));
    PanelAnswers::setNextAlertAnswer(0);

    delegate().terminateByHand();
    advance(0.36);

    EXPECT_EQ(m_terminations, 0);
    EXPECT_FALSE(delegate().isTerminationPending());
    EXPECT_TRUE(PanelAnswers::isEmpty()) << "the user was told why the program did not quit";
    EXPECT_TRUE(failing->isDirty()) << "the changes are kept";
    for (Document *document : {first, failing}) {
        EXPECT_EQ(document->host(), std::optional<QString>(kLockText)) << "still open here, still ours";
        EXPECT_TRUE(document->isAlreadyOpen());
    }

    // Nothing left over from the cancelled chain ends the program later.
    advance(5.0);
    EXPECT_EQ(m_terminations, 0);

    // Once the archive can be saved again, quitting works.
    failing->setFileURL(QUrl::fromLocalFile(path(QStringLiteral("Failing.kvtdoc"))));
    delegate().terminateByHand();
    advance(0.36);
    EXPECT_EQ(m_terminations, 1);
    expectReleasedOnDisk(path(QStringLiteral("Failing.kvtdoc")));
}

TEST_F(QuitChainTest, AnUntitledArchiveWhoseSavePanelIsCancelledCancelsTheQuitWithoutAnErrorMessage)
{
    auto *untitled =
        static_cast<Document *>(DocumentController::sharedDocumentController()->openUntitledDocumentAndDisplay(false));
    (new DocumentWindowController(untitled))->showWindow();
    untitled->updateChangeCount(BaseDocument::ChangeDone);
    delegate();
    PanelAnswers::setNextSavePanelPath(QString());

    delegate().terminateByHand();
    advance(0.36);

    EXPECT_EQ(m_terminations, 0);
    EXPECT_TRUE(PanelAnswers::isEmpty());
    EXPECT_TRUE(untitled->isDirty());
}

TEST_F(QuitChainTest, TheLastWindowEndsTheApplicationOnlyWhenBothHiddenSettingsAllowIt)
{
    struct Case
    {
        bool lastWindowClosingAllowed;
        bool brisvelsCompanyCheck;
        bool terminates;
    };
    for (const Case &c :
         {Case{false, false, false}, Case{true, false, false}, Case{false, true, false}, Case{true, true, true}}) {
        UserDefaults::setValue(QStringLiteral("lastWindowClosingAllowed"), c.lastWindowClosingAllowed);
        UserDefaults::setValue(QStringLiteral("brisvelsCompanyCheck"), c.brisvelsCompanyCheck);
        EXPECT_EQ(delegate().applicationShouldTerminateAfterLastWindowClosed(), c.terminates)
            << c.lastWindowClosingAllowed << c.brisvelsCompanyCheck;
    }
    makeSavedArchive(QStringLiteral("Open.kvtdoc"));
    EXPECT_FALSE(delegate().applicationShouldTerminateAfterLastWindowClosed()) << "an archive is still open";
    UserDefaults::removeValue(QStringLiteral("lastWindowClosingAllowed"));
    UserDefaults::removeValue(QStringLiteral("brisvelsCompanyCheck"));
}
} // namespace
