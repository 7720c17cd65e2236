/*
 * Drives the quitting of the application with archives open and checks what reaches the disk, what
 * stays in memory and how often the application ends. A quit starts a chain that waits 0.36 s,
 * saves the changed archives one after another with their locks released, and then raises
 * m_terminations. A failed or cancelled save breaks the chain, and the locks in memory stay as
 * they were. Time moves through advance(), so a test can look just before and just after a step
 * falls due. The untitled-archive tests swap in a save panel that lets time pass while it is open.
 */
#include "AppTestSupport.h"

#include "store/KalventoPreferences.h"

namespace {
// The host text of an archive that is locked by this program. A released archive holds an empty
// string in its place.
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
        // Setting the two lock fields does not make a document dirty, as the test with the calm
        // archive asserts. The change has to be counted here, or the chain would pass this archive
        // over.
        document->updateChangeCount(BaseDocument::ChangeDone);
        EXPECT_TRUE(document->isDirty());
        return document;
    }

    // Reads the package and not the document in memory, so it proves that the released lock was
    // really written. Call it after the saves have run.
    static void expectReleasedOnDisk(const QString &packagePath)
    {
        const PlistValue database = databaseOnDisk(packagePath);
        // A failed ASSERT leaves just this helper; the calling test goes on with its next line.
        ASSERT_TRUE(database.isDictionary()) << qPrintable(packagePath);
        // The default text makes an absent host differ from an empty one: without the key the
        // comparison sees "(missing)" and fails.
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
    // Stops just short of the delay. The next step of 0.02 brings the clock to 0.37 s, past the
    // 0.36 s at which the saves begin.
    advance(0.35);
    EXPECT_EQ(m_terminations, 0);

    advance(0.02);
    EXPECT_EQ(m_terminations, 1);
    expectReleasedOnDisk(path(QStringLiteral("First.kvtdoc")));
    expectReleasedOnDisk(path(QStringLiteral("Second.kvtdoc")));
    // After the quit the documents in memory must agree with the disk: host is present but empty,
    // and the open flag is down.
    for (Document *document : {first, second}) {
        EXPECT_EQ(document->host(), std::optional<QString>(QString("")));
        EXPECT_FALSE(document->isAlreadyOpen());
        EXPECT_TRUE(document->preferences()->validationPosssible());
    }
}

TEST_F(QuitChainTest, TheApplicationsTerminationRequestSavesTheChangedArchivesOneAfterAnother)
{
    changedArchive(QStringLiteral("First.kvtdoc"));
    // Locked but unchanged, and placed between two changed archives: the chain has to step over it
    // and still reach the third.
    Document *unchanged = makeSavedArchive(QStringLiteral("Unchanged.kvtdoc"));
    unchanged->setHost(kLockText);
    unchanged->setIsAlreadyOpen(true);
    changedArchive(QStringLiteral("Third.kvtdoc"));

    EXPECT_EQ(delegate().applicationShouldTerminate(), AppDelegate::TerminateReply::TerminateLater);
    delegate().terminate();
    advance(0.36);

    // Exactly one end, although both the request and terminate() were called for the same quit.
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

    // No advance() follows. With nothing to save, the end has to come within this call, and since
    // nothing is written the lock fields keep their values.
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
    // Queues the answer for the error message. The queue is empty afterwards only if the message
    // was really shown, which is what the isEmpty check below relies on.
    PanelAnswers::setNextAlertAnswer(0);

    delegate().terminateByHand();
    advance(0.36);

    EXPECT_EQ(m_terminations, 0);
    EXPECT_FALSE(delegate().isTerminationPending());
    EXPECT_TRUE(PanelAnswers::isEmpty()) << "the user was told why the program did not quit";
    EXPECT_TRUE(failing->isDirty()) << "the changes are kept";
    // The first archive can be saved without trouble, yet it is checked too: after a cancelled
    // quit it is still open here, so its lock must hold just like that of the failing one.
    for (Document *document : {first, failing}) {
        EXPECT_EQ(document->host(), std::optional<QString>(kLockText)) << "still open here, still ours";
        EXPECT_TRUE(document->isAlreadyOpen());
    }

    // Nothing left over from the cancelled chain ends the program later.
    advance(5.0);
    EXPECT_EQ(m_terminations, 0);

    // Once the archive can be saved again, quitting works.
    failing->setFileURL(QUrl::fromLocalFile(path(QStringLiteral("Failing.kvtdoc"))));
    // This works only if the failed attempt left no pending state behind. The earlier attempt
    // added nothing to the count, so one end is expected in all.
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
    // Called for its effect: the delegate installs its save panel when it is made, and that must
    // have happened before the quit asks for a file name.
    delegate();
    // An empty path stands for a panel the user cancelled.
    PanelAnswers::setNextSavePanelPath(QString());

    delegate().terminateByHand();
    advance(0.36);

    EXPECT_EQ(m_terminations, 0);
    EXPECT_TRUE(PanelAnswers::isEmpty());
    EXPECT_TRUE(untitled->isDirty());
}

// A save panel as the user meets it: while it is open the event loop goes on (time passes,
// delayed calls fall due), and the program must not end or open a second panel meanwhile.
class UntitledQuitTest : public QuitChainTest
{
protected:
    void SetUp() override
    {
        QuitChainTest::SetUp();
        installSavePanel();
    }

    // Replaces the delegate's own panel (the delegate installs its panel when it is made).
    void installSavePanel()
    {
        // Takes the place of the panel and records how it was used. If the program opened a second
        // panel during the wait, this function would be entered again, m_panelsOpen would reach 2
        // and m_mostPanelsOpen would keep that value.
        DocumentController::sharedDocumentController()->setSaveLocationProvider([this](BaseDocument *document) {
            ++m_panelsShown;
            ++m_panelsOpen;
            m_mostPanelsOpen = std::max(m_mostPanelsOpen, m_panelsOpen);
            // Adds the running total before and after the wait, so the sum is a sign and not a
            // count: an end during the wait adds 1, an end before the panel opened adds 2. Only
            // zero means that the program waited.
            m_terminationsWhilePanelOpen += m_terminations;
            // Together 1.01 s, well over the 0.36 s of the chain, so a save or an end scheduled
            // too early falls due while the panel is still open.
            advance(0.01);
            advance(1.0);
            m_terminationsWhilePanelOpen += m_terminations;
            --m_panelsOpen;
            // A used-up list answers like a cancelled panel, with an empty URL. A panel a test did
            // not expect therefore cancels its save and cannot invent a name.
            const QString answer = m_answers.isEmpty() ? QString() : m_answers.takeFirst();
            m_askedFor << qobject_cast<Document *>(document);
            return answer.isEmpty() ? QUrl() : QUrl::fromLocalFile(path(answer));
        });
    }

    Document *changedUntitledArchive()
    {
        // The document is opened without being displayed, so its window is made by hand below. The
        // test with the closing window needs that controller to be found through forDocument().
        auto *untitled = static_cast<Document *>(
            DocumentController::sharedDocumentController()->openUntitledDocumentAndDisplay(false));
        (new DocumentWindowController(untitled))->showWindow();
        untitled->updateChangeCount(BaseDocument::ChangeDone);
        EXPECT_TRUE(untitled->isDirty());
        return untitled;
    }

    // File names for the coming panels, taken from the front. An empty entry cancels that panel.
    QStringList m_answers;
    // The documents in the order in which their panels were answered.
    QList<Document *> m_askedFor;
    int m_panelsShown = 0;
    int m_panelsOpen = 0;
    int m_mostPanelsOpen = 0;
    int m_terminationsWhilePanelOpen = 0;
};

TEST_F(UntitledQuitTest, AChangedUntitledArchiveIsNamedBeforeTheProgramEndsAndTheOtherIsSavedAsBefore)
{
    // The untitled archive first, then one with a file: both orders meet the same chain.
    for (const bool untitledFirst : {true, false}) {
        SCOPED_TRACE(untitledFirst ? "untitled first" : "untitled second");
        closeAllDocuments();
        // A new delegate installs its own panel, so the order matters: drop the old one, make the
        // new one, then put the recording panel in over it.
        m_delegate.reset();
        delegate();
        installSavePanel();
        // Both runs share one fixture, so what the first one counted must go. m_panelsOpen is not
        // in the list because each panel lowers it again when it is answered.
        m_panelsShown = m_mostPanelsOpen = m_terminations = m_terminationsWhilePanelOpen = 0;
        m_askedFor.clear();
        // Each run has its own file names, so the second cannot pass on packages that the first
        // one wrote.
        const QString named = untitledFirst ? QStringLiteral("Named1.kvtdoc") : QStringLiteral("Named2.kvtdoc");
        const QString saved = untitledFirst ? QStringLiteral("Saved1.kvtdoc") : QStringLiteral("Saved2.kvtdoc");
        Document *untitled = nullptr;
        Document *other = nullptr;
        if (untitledFirst) {
            untitled = changedUntitledArchive();
            other = changedArchive(saved);
        } else {
            other = changedArchive(saved);
            untitled = changedUntitledArchive();
        }
        m_answers = {named};

        delegate().terminateByHand();
        advance(0.36);
        // The extra second lets anything left over fall due, such as a second end or a late panel,
        // before the counts are read.
        advance(1.0);

        EXPECT_EQ(m_panelsShown, 1);
        // value(0) gives a null pointer when no panel was shown, so the comparison fails instead
        // of reading past the end of the list.
        EXPECT_EQ(m_askedFor.value(0), untitled);
        EXPECT_EQ(m_terminationsWhilePanelOpen, 0) << "the program ended while the save panel was open";
        EXPECT_EQ(m_terminations, 1);
        EXPECT_EQ(untitled->fileURL(), QUrl::fromLocalFile(path(named)));
        expectReleasedOnDisk(path(named));
        expectReleasedOnDisk(path(saved));
        EXPECT_EQ(other->fileURL(), QUrl::fromLocalFile(path(saved)));
    }
}

TEST_F(UntitledQuitTest, WithOnlyTheUntitledArchiveOpenQuittingShowsExactlyOneSavePanel)
{
    Document *untitled = changedUntitledArchive();
    m_answers = {QStringLiteral("Only.kvtdoc")};

    delegate().terminateByHand();
    advance(0.36);
    advance(2.0);

    EXPECT_EQ(m_panelsShown, 1);
    EXPECT_EQ(m_mostPanelsOpen, 1);
    EXPECT_EQ(m_terminations, 1);
    EXPECT_EQ(untitled->fileURL(), QUrl::fromLocalFile(path(QStringLiteral("Only.kvtdoc"))));
    expectReleasedOnDisk(path(QStringLiteral("Only.kvtdoc")));
}

TEST_F(UntitledQuitTest, SeveralUntitledArchivesAreAskedForOneAfterAnother)
{
    Document *first = changedUntitledArchive();
    Document *second = changedUntitledArchive();
    m_answers = {QStringLiteral("One.kvtdoc"), QStringLiteral("Two.kvtdoc")};

    delegate().terminateByHand();
    advance(0.36);
    advance(2.0);

    EXPECT_EQ(m_panelsShown, 2);
    EXPECT_EQ(m_mostPanelsOpen, 1) << "one save panel at a time";
    // The order counts as well as the number: the archive opened first is asked for first and so
    // receives the first name.
    EXPECT_EQ(m_askedFor, QList<Document *>({first, second}));
    EXPECT_EQ(m_terminationsWhilePanelOpen, 0);
    EXPECT_EQ(m_terminations, 1);
    expectReleasedOnDisk(path(QStringLiteral("One.kvtdoc")));
    expectReleasedOnDisk(path(QStringLiteral("Two.kvtdoc")));
}

TEST_F(UntitledQuitTest, AnUntitledArchiveWhoseWindowIsClosingIsAskedForOnceAndTheProgramWaitsForIt)
{
    Document *untitled = changedUntitledArchive();
    Document *other = changedArchive(QStringLiteral("Other.kvtdoc"));
    // One answer for one panel. If the quit asked again for the window that is already closing,
    // the second panel would find no name and the counts below would show it.
    m_answers = {QStringLiteral("Closing.kvtdoc")};

    // The window is asked to close, and the program to quit, in one breath.
    DocumentWindowController::forDocument(untitled)->shouldCloseWindowController();
    delegate().terminateByHand();
    advance(0.36);
    advance(2.0);

    EXPECT_EQ(m_panelsShown, 1);
    EXPECT_EQ(m_mostPanelsOpen, 1);
    EXPECT_EQ(m_terminationsWhilePanelOpen, 0) << "the program ended while the closing window's panel was open";
    EXPECT_EQ(m_terminations, 1);
    expectReleasedOnDisk(path(QStringLiteral("Closing.kvtdoc")));
    expectReleasedOnDisk(path(QStringLiteral("Other.kvtdoc")));
    EXPECT_FALSE(other->fileURL().isEmpty());
}

TEST_F(UntitledQuitTest, CancellingASavePanelCancelsTheQuitAndKeepsEveryArchive)
{
    Document *untitled = changedUntitledArchive();
    Document *other = changedArchive(QStringLiteral("Other.kvtdoc"));
    Document *second = changedUntitledArchive();
    // The first panel is cancelled. The second untitled archive has no answer queued, because the
    // chain must stop before it gets there.
    m_answers = {QString()};

    delegate().terminateByHand();
    advance(0.36);
    advance(5.0);

    EXPECT_EQ(m_panelsShown, 1) << "no further panel after a cancelled one";
    EXPECT_EQ(m_terminations, 0);
    EXPECT_FALSE(delegate().isTerminationPending());
    EXPECT_EQ(DocumentController::sharedDocumentController()->documents().size(), 3);
    EXPECT_TRUE(untitled->isDirty());
    EXPECT_TRUE(second->isDirty());
    EXPECT_TRUE(untitled->fileURL().isEmpty());
    EXPECT_EQ(other->host(), std::optional<QString>(kLockText)) << "still open here, still ours";
    EXPECT_TRUE(other->isAlreadyOpen());

    // Quitting again asks again.
    m_answers = {QStringLiteral("Later1.kvtdoc"), QStringLiteral("Later2.kvtdoc")};
    delegate().terminateByHand();
    advance(0.36);
    advance(2.0);
    // The counters were not reset: one panel from the cancelled attempt and two from this one make
    // three.
    EXPECT_EQ(m_panelsShown, 3);
    EXPECT_EQ(m_terminations, 1);
}

TEST_F(QuitChainTest, TheLastWindowEndsTheApplicationOnlyWhenBothHiddenSettingsAllowIt)
{
    struct Case
    {
        bool lastWindowClosingAllowed;
        bool brisvelsCompanyCheck;
        bool terminates;
    };
    // The whole truth table of the two settings; only the row with both switched on lets the
    // application end.
    for (const Case &c :
         {Case{false, false, false}, Case{true, false, false}, Case{false, true, false}, Case{true, true, true}}) {
        UserDefaults::setValue(QStringLiteral("lastWindowClosingAllowed"), c.lastWindowClosingAllowed);
        UserDefaults::setValue(QStringLiteral("brisvelsCompanyCheck"), c.brisvelsCompanyCheck);
        EXPECT_EQ(delegate().applicationShouldTerminateAfterLastWindowClosed(), c.terminates)
            << c.lastWindowClosingAllowed << c.brisvelsCompanyCheck;
    }
    // Both settings are still on from the last row, so the refusal that follows can only come from
    // the open archive.
    makeSavedArchive(QStringLiteral("Open.kvtdoc"));
    EXPECT_FALSE(delegate().applicationShouldTerminateAfterLastWindowClosed()) << "an archive is still open";
    // The settings are not part of the fixture's own members, so they are removed here to keep
    // them from reaching later tests.
    UserDefaults::removeValue(QStringLiteral("lastWindowClosingAllowed"));
    UserDefaults::removeValue(QStringLiteral("brisvelsCompanyCheck"));
}
} // namespace
