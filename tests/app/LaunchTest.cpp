/*
 * Starts the program through its delegate in different ways, with paths, without them or by a
 * second start, and checks which archives, windows and alerts result. The tests first put
 * archives, settings or the recent list in place, then make the call, then look at the shared
 * document controller. Alert answers are queued in PanelAnswers before the call that raises the
 * alert, so an empty queue afterwards shows that the alert asked for its answer. Delayed work runs
 * when advance() moves the time on, which is why some results are checked just before and just
 * after a given moment.
 */
#include "AppTestSupport.h"

#include "app/Application.h"
#include "app/QXWindow.h"
#include "app/TerminationSignals.h"
#include "app/Updater.h"
#include "platform/archive/KeyedArchiver.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
#include <QTest>
#include <csignal>

namespace {
// The helpers read the process-wide document controller, so they see whatever is open, not just
// what the test itself has opened.
class LaunchTest : public AppFixture
{
protected:
    static int openCount() { return int(DocumentController::sharedDocumentController()->documents().size()); }
    // Gives null for no document as well as for two or more, so a test that asserts the result is
    // not null also asserts that exactly one is open.
    static Document *onlyDocument()
    {
        const QList<BaseDocument *> documents = DocumentController::sharedDocumentController()->documents();
        return documents.size() == 1 ? qobject_cast<Document *>(documents.constFirst()) : nullptr;
    }

    // A saved archive that is no longer open, as a previous run leaves it.
    QString archiveOnDisk(const QString &name)
    {
        makeSavedArchive(name, false);
        // This closes the other open documents too, so a test has to call archiveOnDisk before it
        // opens what it wants to keep.
        closeAllDocuments();
        return path(name);
    }
};

TEST_F(LaunchTest, AnArchiveHandedOverOpensInItsOwnWindow)
{
    const QString archive = archiveOnDisk(QStringLiteral("Receipts.kvtdoc"));

    EXPECT_TRUE(delegate().applicationOpenFile(archive));

    Document *document = onlyDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->fileURL(), QUrl::fromLocalFile(archive));
    const DocumentWindowController *controller = DocumentWindowController::forDocument(document);
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->window()->isVisible());
}

// A fixture of its own, because TEST_P needs the parameter interface, while the helpers of
// LaunchTest stay usable.
class RefusedPathTest : public LaunchTest, public ::testing::WithParamInterface<const char *>
{};

TEST_P(RefusedPathTest, AnyOtherPathIsRefusedAndNothingOpens)
{
    const QString refused = path(QString::fromUtf8(GetParam()));
    // The refused path really exists as a folder, just as an archive package does, so it is the
    // name that gets it refused and not a missing file.
    QDir().mkpath(refused);

    EXPECT_FALSE(delegate().applicationOpenFile(refused));
    EXPECT_EQ(openCount(), 0);
}

// The names come close to the accepted one: a suffix after the right extension, the extension in
// capitals, none at all, and the extension of the database inside a package. The match is
// therefore exact, including the case of the letters.
INSTANTIATE_TEST_SUITE_P(Paths, RefusedPathTest,
                         ::testing::Values("Invoice.pdf", "Receipts.kvtdoc.bak", "Receipts.KVTDOC", "Receipts",
                                           "Receipts.kvtdb"));

TEST_F(LaunchTest, AnArchiveThatCannotBeOpenedIsReportedToTheUser)
{
    const QString missing = path(QStringLiteral("Gone.kvtdoc"));
    PanelAnswers::setNextAlertAnswer(0);

    // True means that the path was taken on as an archive, not that it opened: a missing .kvtdoc
    // gives true and no document, while a wrong name gives false.
    EXPECT_TRUE(delegate().applicationOpenFile(missing));

    EXPECT_EQ(openCount(), 0);
    // Letting the work that is due run first means that an error dialog put off to the next turn
    // is counted as well.
    advance(0);
    EXPECT_TRUE(PanelAnswers::isEmpty()) << "an error dialog was shown";
}

TEST_F(LaunchTest, StartingReopensTheMostRecentArchive)
{
    const QString older = archiveOnDisk(QStringLiteral("Older.kvtdoc"));
    const QString newest = archiveOnDisk(QStringLiteral("Newest.kvtdoc"));
    DocumentController *controller = DocumentController::sharedDocumentController();
    // Making the archives may already have touched the recent list. Clearing it leaves just the
    // two entries below, and the one noted last is the most recent.
    controller->clearRecentDocuments();
    controller->noteNewRecentDocumentURL(QUrl::fromLocalFile(older));
    controller->noteNewRecentDocumentURL(QUrl::fromLocalFile(newest));

    // False tells the caller that no untitled archive is wanted, because the recent one was opened
    // during this very call.
    EXPECT_FALSE(delegate().applicationShouldOpenUntitledFile());
    Document *document = onlyDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->fileURL(), QUrl::fromLocalFile(newest));
}

TEST_F(LaunchTest, StartingWithoutARecentArchiveMakesANewUntitledOne)
{
    delegate().launch({});

    Document *document = onlyDocument();
    ASSERT_NE(document, nullptr);
    // An empty file URL is how these tests recognise an archive that has not been saved anywhere.
    EXPECT_TRUE(document->fileURL().isEmpty());
    EXPECT_TRUE(delegate().applicationHasStarted());
    EXPECT_TRUE(delegate().applicationShouldOpenUntitledFile()) << "once started, reopening makes a new archive";
}

TEST_F(LaunchTest, ARecentArchiveThatCannotBeReopenedLeavesAMessageAndANewArchive)
{
    // The URL is noted without a package ever being made there, so the start finds a recent entry
    // but fails to open it.
    DocumentController::sharedDocumentController()->noteNewRecentDocumentURL(
        QUrl::fromLocalFile(path(QStringLiteral("Moved away.kvtdoc"))));
    PanelAnswers::setNextAlertAnswer(0);

    delegate().launch({});

    advance(0);
    EXPECT_TRUE(PanelAnswers::isEmpty()) << "the failure was shown";
    // The failed entry must leave no half-opened document behind: the one document found here is
    // the untitled replacement.
    Document *document = onlyDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->fileURL().isEmpty());
}

TEST_F(LaunchTest, ArchivesOnTheCommandLineOpenInsteadOfTheRecentOne)
{
    const QString recent = archiveOnDisk(QStringLiteral("Recent.kvtdoc"));
    const QString handed = archiveOnDisk(QStringLiteral("Handed.kvtdoc"));
    // With a valid recent archive in the list, a start that ignored its paths would open
    // Recent.kvtdoc, and the URL check below would fail.
    DocumentController::sharedDocumentController()->noteNewRecentDocumentURL(QUrl::fromLocalFile(recent));

    delegate().launch(ProgramEntry::archivePaths({handed}));

    Document *document = onlyDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->fileURL(), QUrl::fromLocalFile(handed));
}

TEST_F(LaunchTest, ASecondStartWithoutPathsMakesANewArchiveOnlyWhenNoWindowIsOpen)
{
    delegate().launch({});
    ASSERT_EQ(openCount(), 1);

    delegate().applicationReopen({});
    // The count stays at 1 because a window is open. After closeAllDocuments it is 0, so the 1 at
    // the end comes from a newly made archive.
    EXPECT_EQ(openCount(), 1);

    closeAllDocuments();
    delegate().applicationReopen({});
    EXPECT_EQ(openCount(), 1);
}

// The alerts the start leaves on screen, each with the window it is a sheet of.
QList<QMessageBox *> shownAlerts()
{
    QList<QMessageBox *> boxes;
    // A dialog counts as a top-level widget even when it has a parent, so sheets are found here
    // too. The visibility check leaves out boxes that are closed but not yet deleted.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            boxes << box;
    return boxes;
}

TEST_F(LaunchTest, ErrorsAboutFilesGivenAtTheStartLieOnTheWindowOpenedAfterThem)
{
    const QString good = archiveOnDisk(QStringLiteral("Good.kvtdoc"));
    const QString missing = path(QStringLiteral("Missing.kvtdoc"));
    const QString text = path(QStringLiteral("notes.txt"));
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement. The file has to exist so that it fails for not being an archive rather than
    // for being missing.
    QFile(text).open(QIODevice::WriteOnly);
    // At the first start, and handed over to a program that already shows an archive, with the
    // archive that opens before or after the failures.
    struct Case
    {
        const char *what;
        bool running;
        QStringList paths;
    };
    // In the first two cases the failures come before the window they belong to exists; in the
    // third the window is already there. The expected result is the same for the three.
    for (const Case &c :
         {Case{"first start", false, {missing, text, good}}, Case{"handed over", true, {missing, text, good}},
          Case{"handed over, the archive first", true, {good, missing, text}}}) {
        SCOPED_TRACE(c.what);
        // Starting each case with nothing open makes the last document in the list the one opened
        // by that case.
        closeAllDocuments();
        if (c.running) {
            QXWindow *before =
                DocumentWindowController::forDocument(makeSavedArchive(QStringLiteral("Open.kvtdoc")))->window();
            // The older window is made active on purpose: alerts that simply went to the active
            // window would land on it and fail the parent check below.
            before->activateWindow();
            QApplication::processEvents();
            delegate().applicationReopen(c.paths);
        } else {
            delegate().launch(c.paths);
        }
        // The alerts may take more than one turn of delayed calls to appear, so the time moves on
        // in three small steps instead of one.
        for (int turn = 0; turn < 3; ++turn)
            advance(0.01);

        const QList<BaseDocument *> documents = DocumentController::sharedDocumentController()->documents();
        ASSERT_FALSE(documents.isEmpty());
        // In the running cases the list also holds Open.kvtdoc, which was opened earlier, so the
        // archive from the paths is taken from the end.
        const DocumentWindowController *opened =
            DocumentWindowController::forDocument(qobject_cast<Document *>(documents.constLast()));
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->document()->fileURL(), QUrl::fromLocalFile(good));
        const QList<QMessageBox *> alerts = shownAlerts();
        // No answers are queued in this test, so the alerts stay on screen and can be counted:
        // three paths, of which one opens and two fail.
        EXPECT_EQ(alerts.size(), 2) << "the missing archive and the file that is no archive";
        for (QMessageBox *alert : alerts) {
            EXPECT_EQ(alert->parentWidget(), opened->window()) << qPrintable(alert->informativeText());
            EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
            // The list is a copy, so deleting inside the loop is fine. A box left over would be
            // counted again in the next case.
            delete alert;
        }
    }
}

TEST_F(LaunchTest, TheStartForcesItsSettings)
{
    // Both settings start out opposite to what is expected, so the checks can pass only if
    // prepareLaunch changes them.
    UserDefaults::setValue(QString::fromLatin1(Updater::skippedVersionKey), QStringLiteral("9.9"));
    UserDefaults::setValue(QString::fromLatin1(Updater::automaticChecksKey), true);

    ProgramEntry::prepareLaunch();

    EXPECT_FALSE(UserDefaults::contains(QString::fromLatin1(Updater::skippedVersionKey)));
    EXPECT_FALSE(UserDefaults::boolForKey(QString::fromLatin1(Updater::automaticChecksKey)));
    EXPECT_FALSE(UserDefaults::boolForKey(QString::fromLatin1(Updater::automaticUpdatesKey)));
    EXPECT_TRUE(UserDefaults::boolForKey(QStringLiteral("PMPrintingExpandedStateForPrint2")));
}

TEST_F(LaunchTest, TheNewsAreCheckedAboutASecondAfterTheStart)
{
    // A feed whose news are newer than any shown so far.
    QDir().mkpath(path(QStringLiteral("site")));
    // The feed carries number 7 and the stored number is set to 0, so the news count as new and
    // the stored number has to become 7 once the check has run.
    QFile list(path(QStringLiteral("site/newsplist.plist")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>newsUpdateNumber</key>"
               "<integer>7</integer></dict></plist>");
    list.close();
    UserDefaults::setValue(QStringLiteral("newsSiteURL"), QUrl::fromLocalFile(path(QStringLiteral("site"))).toString());
    UserDefaults::setValue(QStringLiteral("currentNewsNumber"), 0);

    delegate().launch({});
    // The check must fall between 1.07 and 1.09 seconds after the start: the stored number is
    // still 0 at the first moment and 7 at the second.
    advance(1.07);
    EXPECT_EQ(UserDefaults::integerForKey(QStringLiteral("currentNewsNumber")), 0);
    advance(0.02);
    EXPECT_EQ(UserDefaults::integerForKey(QStringLiteral("currentNewsNumber")), 7);
    // The site setting is taken out again so that it does not stay behind pointing at this test's
    // folder.
    UserDefaults::removeValue(QStringLiteral("newsSiteURL"));
}
} // namespace

namespace {
// Adds an archive whose stored lock names another computer, the state that makes opening ask a
// question first.
class OpenLockTest : public LaunchTest
{
protected:
    // An archive that another computer still has open.
    QString archiveOpenElsewhere()
    {
        Document *document = makeSavedArchive(QStringLiteral("Shared.kvtdoc"), false);
        // Host and flag have to be set before the save, because it is the copy on disk that the
        // next opening reads. The tests rely on closing to leave that lock in place.
        document->setHost(QStringLiteral("Front desk (Carla Jung)"));
        document->setIsAlreadyOpen(true);
        document->saveDocument();
        closeAllDocuments();
        return path(QStringLiteral("Shared.kvtdoc"));
    }
};

TEST_F(OpenLockTest, TakingOverOpensTheArchiveWithThisComputersLock)
{
    const QString archive = archiveOpenElsewhere();
    // Answer 1 takes the lock over; answer 0, used in the next test, quits.
    PanelAnswers::setNextAlertAnswer(1);

    EXPECT_TRUE(delegate().applicationOpenFile(archive));

    Document *document = onlyDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->host(), std::optional<QString>(Document::thisComputerLockText()));
    EXPECT_TRUE(document->isAlreadyOpen());
    // One second is well past the delay of about 0.35 seconds after which quitting ends the
    // program, so a quit started by mistake would show up in the count.
    advance(1.0);
    EXPECT_EQ(m_terminations, 0);
}

TEST_F(OpenLockTest, QuittingAtTheWarningOpensNothingShowsNoFurtherErrorAndEndsTheProgram)
{
    const QString archive = archiveOpenElsewhere();
    PanelAnswers::setNextAlertAnswer(0);
    PanelAnswers::setNextAlertAnswer(0); // would be taken by an error dialog, which must not come

    delegate().launch({archive});

    EXPECT_EQ(openCount(), 0) << "no new archive either: the program is ending";
    advance(0);
    // One of the two queued answers went to the lock warning. The other must still be waiting,
    // which shows that no second dialog asked for it.
    EXPECT_FALSE(PanelAnswers::isEmpty());
    // The end is delayed: no termination after 0.34 seconds, one after 0.36.
    advance(0.34);
    EXPECT_EQ(m_terminations, 0);
    advance(0.02);
    EXPECT_EQ(m_terminations, 1);
    // Quitting must leave the other computer's lock on disk as it was.
    const PlistValue database = databaseOnDisk(archive);
    EXPECT_EQ(database[QStringLiteral("host")].toString(), QStringLiteral("Front desk (Carla Jung)"));
}

TEST_F(LaunchTest, AnArchiveOfANewerVersionIsRefusedWithAnError)
{
    const QString archive = archiveOnDisk(QStringLiteral("Future.kvtdoc"));
    // QSaveFile replaces the database only at commit, so the old content can still be read through
    // a second QFile on the same name.
    QSaveFile database(QDir(archive).filePath(QStringLiteral("Kalvento.kvtdb")));
    QFile stored(database.fileName());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    PlistDictionary root = KeyedUnarchiver::unarchiveObjectWithData(stored.readAll()).toDictionary();
    // Only the version is changed and the rest is written back as it was read, so the refusal can
    // be put down to the version.
    root.insert(QStringLiteral("db_version"), PlistValue::singleReal(2.1f));
    ASSERT_TRUE(database.open(QIODevice::WriteOnly));
    database.write(KeyedArchiver::archivedDataWithRootObject(PlistValue(root, true)));
    ASSERT_TRUE(database.commit());
    PanelAnswers::setNextAlertAnswer(0);

    EXPECT_TRUE(delegate().applicationOpenFile(archive));

    EXPECT_EQ(openCount(), 0);
    advance(0);
    EXPECT_TRUE(PanelAnswers::isEmpty()) << "the error was shown";
}
} // namespace

namespace {
TEST_F(LaunchTest, TheRecentMenuOpensAnArchiveAgain)
{
    delegate().launch({});
    Document *untitled = onlyDocument();
    ASSERT_NE(untitled, nullptr);
    Document *saved = makeSavedArchive(QStringLiteral("Kasse 2023.kvtdoc"), false);
    // Only the saved archive is removed, since the untitled window has to stay: its menu is used
    // below.
    DocumentController::sharedDocumentController()->removeDocument(saved);
    // Carries out any deletion left pending by deleteLater, so the old document object is gone
    // before the archive is opened again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QString recent = path(QStringLiteral("Kasse 2023.kvtdoc"));
    auto *menu =
        DocumentWindowController::forDocument(untitled)->window()->findChild<QMenu *>(QStringLiteral("recentMenu"));
    ASSERT_NE(menu, nullptr);

    // The menu is not really shown here, so the signal that precedes showing is sent by hand to
    // have the entries brought up to date.
    emit menu->aboutToShow();
    QAction *item = nullptr;
    for (QAction *action : menu->actions())
        if (action->text() == QStringLiteral("Kasse 2023"))
            item = action;
    ASSERT_NE(item, nullptr);
    item->trigger();

    // The untitled archive and the reopened one make two.
    EXPECT_EQ(openCount(), 2);
    EXPECT_NE(DocumentController::sharedDocumentController()->documentForURL(QUrl::fromLocalFile(recent)), nullptr);
}

TEST_F(LaunchTest, AnEndWithoutTheQuitChainStillSavesTheChangedArchives)
{
    Document *document = makeSavedArchive(QStringLiteral("Abrupt.kvtdoc"));
    // The document carries this computer's lock and an unsaved change, as an archive in use does.
    // The emergency save has to write the file and release the lock in it.
    document->setHost(Document::thisComputerLockText());
    document->setIsAlreadyOpen(true);
    document->updateChangeCount(BaseDocument::ChangeDone);

    delegate().saveBeforeUnexpectedExit();

    const PlistValue database = databaseOnDisk(path(QStringLiteral("Abrupt.kvtdoc")));
    // The fallback text makes a missing key fail the check, so the host entry has to be present in
    // the file.
    EXPECT_EQ(database[QStringLiteral("host")].toString(QStringLiteral("(missing)")), QString(""));
    EXPECT_FALSE(database[QStringLiteral("isAlreadyOpen")].toBool());
}

TEST(TerminationSignalsTest, ATerminationSignalBecomesAQuitRequest)
{
    TerminationSignals termination;
    // Without an installed handler, SIGTERM would end the test program itself at the raise below,
    // so the test stops here in that case.
    ASSERT_TRUE(termination.isInstalled());
    int received = 0;
    QObject::connect(&termination, &TerminationSignals::terminationRequested,
                     [&received](int number) { received = number; });

    ::raise(SIGTERM);

    // The request is awaited while the event loop runs, as it need not have arrived by the time
    // raise returns.
    QTRY_COMPARE(received, SIGTERM);
}
} // namespace
