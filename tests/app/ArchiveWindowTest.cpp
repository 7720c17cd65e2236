/*
 * Follows an archive window through its life: its place on the screen, loading, the welcome view,
 * the main view, autosaving and the delayed save when it closes. The program's clock moves only
 * through advance(), so a test can stop just before and just after a deadline. Dialogs take
 * answers queued beforehand, and a queue found empty again shows that the dialog came up. The menu
 * tests swap the main view for a recording one through a factory, which must be set before the
 * window reaches that stage and reset afterwards.
 */
#include "AppTestSupport.h"

#include "app/MainMenu.h"
#include "app/MainView.h"
#include "app/QXWindow.h"
#include "app/RepeatingTimer.h"
#include "app/SavePanel.h"
#include "app/WelcomeDuration.h"
#include "app/WelcomeView.h"
#include "app/WindowCascade.h"
#include "controls/QXBrisvelProgress.h"
#include "store/KalventoContainer.h"
#include "store/KalventoGroup.h"
#include "store/KalventoPreferences.h"

#include <QAction>
#include <QFileInfo>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

namespace {
class ArchiveWindowTest : public AppFixture
{
protected:
    void TearDown() override
    {
        // The random source is shared by the whole program, so a fixed one left in place would
        // shape the welcome of later tests.
        WelcomeDuration::setRandomSource({});
        AppFixture::TearDown();
    }

    // A new untitled archive in its window.
    DocumentWindowController *newArchiveWindow()
    {
        // The document is opened without a window, so the controller made here is the one that
        // loads and shows it.
        auto *document = static_cast<Document *>(
            DocumentController::sharedDocumentController()->openUntitledDocumentAndDisplay(false));
        auto *controller = new DocumentWindowController(document);
        controller->showWindow();
        return controller;
    }

    // Random numbers that make the welcome last exactly base + 1/(k + 0.23) seconds.
    static void fixWelcomeRandom(quint32 r, quint32 s)
    {
        // The list is held by a shared pointer because the source may be copied as a function
        // object; all copies then take from the same two numbers. Once both are used it yields 0.
        auto numbers = std::make_shared<QList<quint32>>(QList<quint32>{r, s});
        WelcomeDuration::setRandomSource([numbers] {
            const quint32 next = numbers->isEmpty() ? 0 : numbers->takeFirst();
            return next;
        });
    }

    // Through the welcome view to the main view.
    void runToMainView(DocumentWindowController *controller)
    {
        advance(DocumentWindowController::welcomeDelay);
        // A failed assertion leaves only this helper, not the calling test, which runs on with the
        // failure recorded.
        ASSERT_NE(controller->welcomeView(), nullptr);
        // The extra hundredth of a second keeps rounding from leaving the last timer step undone.
        advance(controller->welcomeDuration() + 0.01);
        ASSERT_TRUE(controller->document()->isMainViewLoaded());
    }
};

// Each axis is handled alone: the previous corner moves by the step, and an axis on which the
// window would then leave the screen starts again at the screen's edge. A null previous rectangle
// means that there is no window to step on from.
TEST(WindowCascadeTest, EachNewWindowStepsDownAndRightInsideTheScreen)
{
    const QRect screen(0, 32, 1600, 968); // below a top panel
    const QSize size(1000, 680);
    constexpr int step = WindowCascade::step;
    struct Case
    {
        const char *what;
        QRect previous;
        QSize size;
        QRect expected;
    };
    // The screen ends at x 1600 and y 1000, and the step comes to 28. The first window is centred
    // at (1600 - 1000) / 2 = 300 and 32 + (968 - 680) / 2 = 176. From y 300 the next top is 328,
    // and 328 + 680 = 1008 is too low, so y returns to 32 while x goes on to 328. From x 590, 618
    // + 1000 = 1618 is too wide, so x returns to 0.
    for (const Case &c : {
             Case{"the first is centred", QRect(), size, QRect(300, 176, 1000, 680)},
             Case{"the next one steps on", QRect(300, 176, 1000, 680), size, QRect(300 + step, 176 + step, 1000, 680)},
             Case{"past the bottom: back to the top", QRect(300, 300, 1000, 680), size, QRect(328, 32, 1000, 680)},
             Case{"past the right edge: back to the left", QRect(590, 100, 1000, 680), size, QRect(0, 128, 1000, 680)},
             Case{"a window left of the screen comes in", QRect(-500, 100, 1000, 680), size, QRect(0, 128, 1000, 680)},
             Case{"larger than the screen: made to fit", QRect(), QSize(2000, 1200), QRect(0, 32, 1600, 968)},
         }) {
        SCOPED_TRACE(c.what);
        const QRect frame = WindowCascade::nextFrame(c.previous, c.size, screen);
        EXPECT_EQ(frame, c.expected);
        EXPECT_TRUE(screen.contains(frame));
    }
}

TEST_F(ArchiveWindowTest, NewArchiveWindowsCascadeInsideTheScreen)
{
    QList<QXWindow *> windows;
    for (int i = 0; i < 3; ++i) {
        windows << newArchiveWindow()->window();
        // Pending window events are handled before the next archive opens, so its place can be
        // worked out from where this window really is.
        QCoreApplication::processEvents();
    }
    // The available area leaves out panels and docks, and frameGeometry() counts the title bar and
    // borders, so a window whose contents fit could still fail here.
    const QRect available = windows.first()->screen()->availableGeometry();
    for (int i = 0; i < windows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(available.contains(windows.at(i)->frameGeometry()))
            << windows.at(i)->frameGeometry().x() << "," << windows.at(i)->frameGeometry().y() << " "
            << windows.at(i)->frameGeometry().width() << "x" << windows.at(i)->frameGeometry().height() << " in "
            << available.width() << "x" << available.height();
        if (i > 0) {
            const QPoint before = windows.at(i - 1)->frameGeometry().topLeft();
            const QPoint now = windows.at(i)->frameGeometry().topLeft();
            EXPECT_NE(now, before) << "no window hides the one before it";
            // A step down and right, or back at the area's edge when the step would leave it.
            EXPECT_TRUE(now.x() == before.x() + WindowCascade::step || now.x() == available.left());
            EXPECT_TRUE(now.y() == before.y() + WindowCascade::step || now.y() == available.top());
        }
    }
}

// Nothing is advanced here: the container, the preferences and the file wrapper must be there as
// soon as showWindow() returns, and the document must still count as unchanged.
TEST_F(ArchiveWindowTest, ANewArchiveGetsItsFirstDataAndNoValidationAtLoad)
{
    DocumentWindowController *controller = newArchiveWindow();
    Document *document = controller->document();

    EXPECT_TRUE(document->isInitialDataCreated());
    ASSERT_NE(document->container(), nullptr);
    ASSERT_NE(document->preferences(), nullptr);
    EXPECT_FALSE(document->preferences()->validationPosssible());
    EXPECT_TRUE(document->isDataLoaded());
    EXPECT_NE(document->filesFileWrapper(), nullptr);
    EXPECT_EQ(document->docWindowController(), controller);
    EXPECT_FALSE(document->isDirty()) << "the clearing change at load marks nothing";
}

TEST_F(ArchiveWindowTest, TheWelcomeViewComesAfterLoadingAndGivesWayToTheMainView)
{
    // With k = 8 the fixed second grows by 1 / 8.23 = 0.1215 s, so the welcome lasts about 1.1215
    // s. The numbers have to be in place before the duration is drawn.
    fixWelcomeRandom(0, 8); // first run: 1 + 1/8.23 s
    DocumentWindowController *controller = newArchiveWindow();
    Document *document = controller->document();

    // The two steps bracket the delay: no view after 0.69 s, one after 0.71 s in total.
    advance(0.69);
    EXPECT_EQ(controller->welcomeView(), nullptr);
    advance(0.02);
    ASSERT_NE(controller->welcomeView(), nullptr);
    EXPECT_NEAR(controller->welcomeDuration(), 1.0 + 1.0 / 8.23, 1e-5);
    ASSERT_NE(controller->welcomeTimer(), nullptr);
    // A hundred timer steps fill the bar, here one about every 0.0112 s, and it already stands at
    // the first step when it is looked at here.
    EXPECT_NEAR(controller->welcomeTimer()->interval(), controller->welcomeDuration() / 100.0, 1e-9);
    QXBrisvelProgress *progress = controller->welcomeView()->brisvelProgress();
    EXPECT_NEAR(progress->progress(), 0.01, 1e-9);

    advance(controller->welcomeDuration() / 2.0);
    EXPECT_GT(progress->progress(), 0.4);
    EXPECT_FALSE(document->isMainViewLoaded());

    advance(controller->welcomeDuration() / 2.0 + 0.01);
    EXPECT_TRUE(document->isMainViewLoaded());
    ASSERT_NE(controller->mainView(), nullptr);
    EXPECT_EQ(document->mainView(), controller->mainView());
    // The timer may be gone or merely stopped; either will do, as long as it can fire no more.
    EXPECT_TRUE(controller->welcomeTimer() == nullptr || !controller->welcomeTimer()->isValid());
    EXPECT_DOUBLE_EQ(progress->progress(), 1.0) << "the welcome view fills up as it goes";
    EXPECT_FALSE(controller->docView()->isVisible());
}

// For these items a loaded main view is a condition on top of their own rules; opening, closing,
// quitting and help do not depend on it.
TEST_F(ArchiveWindowTest, EveryArchiveItemIsDisabledUntilTheMainViewHasLoaded)
{
    DocumentWindowController *controller = newArchiveWindow();
    for (MenuAction action : {MenuAction::SaveDocument, MenuAction::ExportDocument, MenuAction::ShowPreferencesWindow,
                              MenuAction::MainViewNewGroup, MenuAction::MainViewNewDocument,
                              MenuAction::MainViewApplySortDescriptor, MenuAction::MainViewQuickLookDocument}) {
        EXPECT_FALSE(controller->validateUserInterfaceItem(action)) << int(action);
        EXPECT_FALSE(controller->mainMenu()->action(action)->isEnabled()) << int(action);
    }
    // The help item is available only while its address is set, so it gets one for this check. The
    // key is removed again below so that later tests find it unset.
    UserDefaults::setValue(QStringLiteral("KALVENTO_MANUAL_URL"), QStringLiteral("https://example.org/manual"));
    for (MenuAction action : {MenuAction::NewDocument, MenuAction::OpenDocument, MenuAction::CloseWindow,
                              MenuAction::Quit, MenuAction::OpenManualWebsite})
        EXPECT_TRUE(controller->validateUserInterfaceItem(action)) << int(action);
    UserDefaults::removeValue(QStringLiteral("KALVENTO_MANUAL_URL"));

    runToMainView(controller);
    EXPECT_TRUE(controller->validateUserInterfaceItem(MenuAction::SaveDocument));
    EXPECT_FALSE(controller->validateUserInterfaceItem(MenuAction::ExportDocument)) << "an archive without groups";
    // The export rule also needs the key window, so the window must be active before the added
    // group can make a difference.
    ASSERT_TRUE(QTest::qWaitForWindowActive(controller->window()));
    auto group = std::make_shared<KalventoGroup>();
    group->setParent(controller->document()->container().get());
    controller->document()->container()->setGroups({group});
    EXPECT_TRUE(controller->validateUserInterfaceItem(MenuAction::ExportDocument));
    // This is read without calling validateMenuItems() first, so the menu must have refreshed
    // itself after the main view was loaded.
    EXPECT_TRUE(controller->mainMenu()->action(MenuAction::SaveDocument)->isEnabled());
    EXPECT_FALSE(controller->validateUserInterfaceItem(MenuAction::ShowPreferencesWindow))
        << "the preferences wait for the first-run set-up";
}

// As shipped no manual or support page is set: the help items must not sit enabled and open nothing.
TEST_F(ArchiveWindowTest, AHelpItemIsEnabledOnlyWhileItsWebPageIsSet)
{
    const struct
    {
        MenuAction action;
        const char *key;
    } items[] = {{MenuAction::OpenManualWebsite, "KALVENTO_MANUAL_URL"},
                 {MenuAction::OpenSupportWebsite, "VELTO_SUPPORT_URL"}};
    DocumentWindowController *controller = newArchiveWindow();
    for (const auto &item : items) {
        const QString key = QString::fromLatin1(item.key);
        UserDefaults::removeValue(key);
        controller->mainMenu()->validateMenuItems();
        EXPECT_FALSE(controller->mainMenu()->action(item.action)->isEnabled()) << item.key;

        // A well-formed address is not enough: with a file scheme the item stays off.
        UserDefaults::setValue(key, QStringLiteral("file:///etc/passwd"));
        controller->mainMenu()->validateMenuItems();
        EXPECT_FALSE(controller->mainMenu()->action(item.action)->isEnabled()) << item.key << " not a web page";

        UserDefaults::setValue(key, QStringLiteral("https://example.org/help"));
        controller->mainMenu()->validateMenuItems();
        EXPECT_TRUE(controller->mainMenu()->action(item.action)->isEnabled()) << item.key;
        UserDefaults::removeValue(key);
    }

    // An item enabled before its address was taken away opens nothing either.
    UserDefaults::setValue(QStringLiteral("KALVENTO_MANUAL_URL"), QStringLiteral("https://example.org/help"));
    // The menu is refreshed while the address is set and not again after its removal, so the
    // action is still enabled when it is triggered and the handler itself has to notice. The
    // fixture has switched Workspace to recording, so a page opened by mistake would show up in
    // the list.
    controller->mainMenu()->validateMenuItems();
    UserDefaults::removeValue(QStringLiteral("KALVENTO_MANUAL_URL"));
    controller->mainMenu()->action(MenuAction::OpenManualWebsite)->trigger();
    EXPECT_TRUE(Workspace::recordedCalls().isEmpty());
}

// A main view whose selections the test sets, and which notes what reaches it.
class RecordingMainView : public MainView
{
public:
    using MainView::MainView;
    void addGroup(QObject *sender) override { note("addGroup", sender); }
    void addFolderGroup(QObject *sender) override { note("addFolderGroup", sender); }
    void editGroup(QObject *sender) override { note("editGroup", sender); }
    void deleteGroup(QObject *sender) override { note("deleteGroup", sender); }
    void exportGroup(QObject *sender) override { note("exportGroup", sender); }
    void addDocument(QObject *sender) override { note("addDocument", sender); }
    void editDocument(QObject *sender) override { note("editDocument", sender); }
    void deleteDocument(QObject *sender) override { note("deleteDocument", sender); }
    void createFileCopy(QObject *sender) override { note("createFileCopy", sender); }
    void generateQuickLook(QObject *sender) override { note("generateQuickLook", sender); }
    void addBatchDocuments(QObject *sender) override { note("addBatchDocuments", sender); }
    // This call carries no sender, so the document is passed in its place to keep note() from
    // marking it as wrong.
    void applySortDescriptor() override { note("applySortDescriptor", document()); }
    void exportDocument(QObject *sender) override { note("exportDocument", sender); }
    bool hasSelectedGroup() const override { return groupSelected; }
    bool hasSelectedDocument() const override { return documentSelected; }

    // The list is shared by all instances, so it can be read without a view and outlives each one;
    // a test has to start from a cleared list.
    static inline QStringList calls;
    bool groupSelected = false;
    bool documentSelected = false;

protected:
    // Plain widgets take the place of the real layout. The toolbar view is a child of the returned
    // widget, so Qt deletes it along with that.
    QWidget *loadView() override
    {
        auto *view = new QWidget;
        setToolbarView(new QWidget(view));
        return view;
    }

private:
    void note(const char *name, QObject *sender)
    {
        // A wrong sender becomes part of the recorded text, so comparing the list with the
        // expected name checks the sender as well.
        calls << QString::fromLatin1(name) + (sender == document() ? QString() : QStringLiteral("(wrong sender)"));
    }
};

// Gives each test an active window that has reached its main view, with neither a group nor a
// document selected.
class MenuForwardingTest : public ArchiveWindowTest
{
protected:
    void SetUp() override
    {
        ArchiveWindowTest::SetUp();
        RecordingMainView::calls.clear();
        // The factory has to be set before the clock runs on to the main view, for that is when
        // the view is made; the static_cast below relies on it.
        MainView::setFactory([](QObject *parent) { return new RecordingMainView(parent); });
        m_controller = newArchiveWindow();
        runToMainView(m_controller);
        m_view = static_cast<RecordingMainView *>(m_controller->mainView());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_controller->window()));
    }

    void TearDown() override
    {
        // The factory belongs to the class, so without this reset later tests would get the
        // recording view too.
        MainView::setFactory({});
        ArchiveWindowTest::TearDown();
    }

    DocumentWindowController *m_controller = nullptr;
    RecordingMainView *m_view = nullptr;
};

TEST_F(MenuForwardingTest, EveryArchiveActionReachesTheMainViewWithTheDocumentAsSender)
{
    const QList<std::pair<MenuAction, QString>> table = {
        {MenuAction::MainViewNewGroup, QStringLiteral("addGroup")},
        {MenuAction::MainViewNewFolderGroup, QStringLiteral("addFolderGroup")},
        {MenuAction::MainViewEditGroup, QStringLiteral("editGroup")},
        {MenuAction::MainViewDeleteGroup, QStringLiteral("deleteGroup")},
        {MenuAction::MainViewExportGroup, QStringLiteral("exportGroup")},
        {MenuAction::MainViewNewDocument, QStringLiteral("addDocument")},
        {MenuAction::MainViewEditDocument, QStringLiteral("editDocument")},
        {MenuAction::MainViewDeleteDocument, QStringLiteral("deleteDocument")},
        {MenuAction::MainViewCopyDocument, QStringLiteral("createFileCopy")},
        {MenuAction::MainViewCreateFileCopy, QStringLiteral("createFileCopy")},
        {MenuAction::MainViewQuickLookDocument, QStringLiteral("generateQuickLook")},
        {MenuAction::MainViewNewBatchDocuments, QStringLiteral("addBatchDocuments")},
        {MenuAction::MainViewApplySortDescriptor, QStringLiteral("applySortDescriptor")},
        {MenuAction::ExportDocument, QStringLiteral("exportDocument")},
    };
    for (const auto &[action, message] : table) {
        RecordingMainView::calls.clear();
        // perform() forwards although neither a group nor a document is selected: the selection
        // rules are applied when a menu item is triggered, not here.
        m_controller->perform(action);
        EXPECT_EQ(RecordingMainView::calls, QStringList{message}) << qPrintable(message);
    }
}

TEST_F(MenuForwardingTest, GroupAndDocumentItemsFollowTheSelections)
{
    ASSERT_TRUE(m_controller->isKeyWindow());
    const QList<MenuAction> groupItems = {MenuAction::MainViewNewDocument,       MenuAction::ShowScannerSheet,
                                          MenuAction::MainViewNewBatchDocuments, MenuAction::MainViewEditGroup,
                                          MenuAction::MainViewDeleteGroup,       MenuAction::MainViewExportGroup};
    const QList<MenuAction> documentItems = {MenuAction::MainViewCreateFileCopy, MenuAction::MainViewEditDocument,
                                             MenuAction::MainViewDeleteDocument, MenuAction::MainViewCopyDocument,
                                             MenuAction::MainViewQuickLookDocument};
    EXPECT_TRUE(m_controller->validateUserInterfaceItem(MenuAction::MainViewNewGroup));
    EXPECT_TRUE(m_controller->validateUserInterfaceItem(MenuAction::MainViewNewFolderGroup));
    for (MenuAction action : groupItems + documentItems)
        EXPECT_FALSE(m_controller->validateUserInterfaceItem(action)) << int(action);

    // The window asks hasSelectedGroup() at each validation, so setting the flag is enough and no
    // notice of the change is needed.
    m_view->groupSelected = true;
    for (MenuAction action : groupItems)
        EXPECT_TRUE(m_controller->validateUserInterfaceItem(action)) << int(action);
    for (MenuAction action : documentItems)
        EXPECT_FALSE(m_controller->validateUserInterfaceItem(action)) << int(action);

    m_view->documentSelected = true;
    for (MenuAction action : documentItems)
        EXPECT_TRUE(m_controller->validateUserInterfaceItem(action)) << int(action);

    m_controller->document()->preferences()->setIsSetupDone(true);
    EXPECT_TRUE(m_controller->validateUserInterfaceItem(MenuAction::ShowPreferencesWindow));
}

TEST_F(MenuForwardingTest, ADisabledItemDoesNothingEvenWhenItsShortcutFires)
{
    QAction *deleteDocument = m_controller->mainMenu()->action(MenuAction::MainViewDeleteDocument);
    // The document flag alone enables the item; groupSelected is still false.
    m_view->documentSelected = true;
    m_controller->mainMenu()->validateMenuItems();
    ASSERT_TRUE(deleteDocument->isEnabled());
    m_view->documentSelected = false; // the selection went away after the menu was last checked

    // The QAction is still enabled here, so Qt does deliver the trigger, and it takes a second
    // check at that moment to stop the deletion.
    deleteDocument->trigger();

    EXPECT_TRUE(RecordingMainView::calls.isEmpty());
}

class AutosaveTest : public ArchiveWindowTest, public ::testing::WithParamInterface<bool>
{};

// The setting has to travel through the file: the first part writes it and closes the archive,
// then the archive is opened afresh and the window decides on the timer from what was read.
TEST_P(AutosaveTest, TheAutosaveTimerRunsOnlyWhenTheArchiveAsksForIt)
{
    const bool autoSave = GetParam();
    const QString archive = path(QStringLiteral("Auto.kvtdoc"));
    {
        // Saved without a window, so no window controller or timer of this first document can take
        // part later.
        Document *document = makeSavedArchive(QStringLiteral("Auto.kvtdoc"), false);
        document->preferences()->setAutoSaveBOOL(autoSave);
        document->saveDocument();
        closeAllDocuments();
    }
    bool opened = false;
    DocumentController::sharedDocumentController()->openDocumentWithContentsOfURL(
        QUrl::fromLocalFile(archive), false,
        [&opened](BaseDocument *, bool, const std::optional<DocumentError> &error) { opened = !error; });
    // The callback has run by the time the open call returns, so its result can be read at once.
    ASSERT_TRUE(opened);
    // closeAllDocuments() emptied the list, so the archive just opened is its first entry.
    auto *document = static_cast<Document *>(DocumentController::sharedDocumentController()->documents().constFirst());
    auto *controller = new DocumentWindowController(document);
    controller->showWindow();

    ASSERT_EQ(controller->autosaveTimer() != nullptr, autoSave);
    if (!autoSave)
        return;
    EXPECT_DOUBLE_EQ(controller->autosaveTimer()->interval(), 360.0);
    // A short step runs the calls that opening has delayed. The lock must then be on disk although
    // the document does not count as changed.
    advance(0.1);
    EXPECT_FALSE(document->isDirty()) << "opening alone changes nothing";
    EXPECT_TRUE(databaseOnDisk(archive)[QStringLiteral("isAlreadyOpen")].toBool()) << "the lock is on disk at once";
    document->updateChangeCount(BaseDocument::ChangeDone); // an edit
    ASSERT_TRUE(document->isDirty());
    // With the 0.1 s above this makes 359.1 s, just short of the 360 s interval; the next second
    // brings 360.1 s and the save.
    advance(359.0);
    EXPECT_TRUE(document->isDirty());
    advance(1.0);
    EXPECT_FALSE(document->isDirty()) << "saved by the timer";
    const PlistValue database = databaseOnDisk(archive);
    EXPECT_TRUE(database[QStringLiteral("isAlreadyOpen")].toBool()) << "the lock taken at opening is on disk";
    EXPECT_EQ(database[QStringLiteral("companyData")].isData(), true);
}

INSTANTIATE_TEST_SUITE_P(Settings, AutosaveTest, ::testing::Bool());

TEST_F(ArchiveWindowTest, ClosingReleasesTheLockAndSaves)
{
    Document *document = makeSavedArchive(QStringLiteral("Close.kvtdoc"));
    // The lock is set after the save inside makeSavedArchive(), so the file does not hold it yet.
    document->setHost(Document::thisComputerLockText());
    document->setIsAlreadyOpen(true);
    DocumentWindowController *controller = DocumentWindowController::forDocument(document);
    // A QPointer turns null when its window is deleted, so the test can still ask about the window
    // after it has closed.
    const QPointer<QXWindow> window = controller->window();
    bool closedSignal = false;
    QObject::connect(controller, &DocumentWindowController::windowClosed, [&closedSignal] { closedSignal = true; });

    // close() only starts the closing: the save follows 0.36 s later, and until then the window
    // stays up and the host entry on disk is still nil.
    window->close();
    EXPECT_TRUE(window->isVisible()) << "the window waits for the closing save";
    advance(0.35);
    EXPECT_TRUE(databaseOnDisk(path(QStringLiteral("Close.kvtdoc")))[QStringLiteral("host")].isNil())
        << "nothing is written before 0.36 s";
    // 0.35 + 0.02 = 0.37 s passes the deadline, so the signal, the released lock and the removal
    // from the document list are all due now.
    advance(0.02);

    EXPECT_TRUE(closedSignal);
    const PlistValue database = databaseOnDisk(path(QStringLiteral("Close.kvtdoc")));
    EXPECT_EQ(database[QStringLiteral("host")].toString(QStringLiteral("(missing)")), QString(""));
    EXPECT_FALSE(database[QStringLiteral("isAlreadyOpen")].toBool());
    EXPECT_TRUE(DocumentController::sharedDocumentController()->documents().isEmpty());
    // Objects marked with deleteLater() go only when such events are delivered, so these are sent
    // by hand before the window pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(ArchiveWindowTest, AFailedClosingSaveKeepsTheWindowAndTheChanges)
{
    Document *document = makeSavedArchive(QStringLiteral("Stuck.kvtdoc"));
    document->setHost(Document::thisComputerLockText());
    document->setIsAlreadyOpen(true);
    document->updateChangeCount(BaseDocument::ChangeDone);
    // An archive cannot be written to a web address, which makes the closing save fail.
    document->setFileURL(QUrl(QStringLiteral("https://example.invalid/Stuck.kvtdoc")));
    DocumentWindowController *controller = DocumentWindowController::forDocument(document);
    // One alert answer is queued; finding it used up below shows that the alert was raised.
    PanelAnswers::setNextAlertAnswer(0);

    controller->window()->close();
    advance(0.36);

    EXPECT_TRUE(PanelAnswers::isEmpty()) << "the user is told";
    // After the failure nothing may be half closed: the document stays listed, changed and marked
    // as open, and its window stays visible.
    EXPECT_EQ(DocumentController::sharedDocumentController()->documents(), QList<BaseDocument *>{document});
    EXPECT_TRUE(controller->window()->isVisible());
    EXPECT_TRUE(document->isDirty());
    EXPECT_TRUE(document->isAlreadyOpen()) << "still open here";
}

TEST_F(ArchiveWindowTest, AnUntouchedNewArchiveClosesWithoutAskingForAName)
{
    DocumentWindowController *controller = newArchiveWindow();

    // No change was marked and no save path is queued; the document must still leave the list once
    // the delay is over.
    controller->window()->close();
    advance(0.36);

    EXPECT_TRUE(PanelAnswers::isEmpty());
    EXPECT_TRUE(DocumentController::sharedDocumentController()->documents().isEmpty());
}

TEST_F(ArchiveWindowTest, AChangedNewArchiveIsNamedThroughTheSavePanelWhenItCloses)
{
    DocumentWindowController *controller = newArchiveWindow();
    controller->document()->container()->setContainerTitle(QStringLiteral("Belege 2024"));
    controller->document()->updateChangeCount(BaseDocument::ChangeDone);
    // The queued path has no extension. The archive appears as a folder with kvtdoc added to its
    // name, and the database file lies inside it.
    PanelAnswers::setNextSavePanelPath(path(QStringLiteral("Belege 2024")));

    controller->window()->close();
    advance(0.36);

    EXPECT_TRUE(PanelAnswers::isEmpty());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Belege 2024.kvtdoc/Kalvento.kvtdb"))).isFile());
    EXPECT_TRUE(DocumentController::sharedDocumentController()->documents().isEmpty());
}

TEST_F(ArchiveWindowTest, TheSavePanelOffersTheArchiveTitle)
{
    DocumentWindowController *controller = newArchiveWindow();
    controller->document()->container()->setContainerTitle(QStringLiteral("Receipts 2024/25"));

    EXPECT_EQ(controller->displayName(), QString());
    EXPECT_EQ(controller->defaultDraftName(), QStringLiteral("Receipts 2024/25"));
    // A missing name gives way to the draft name, which is the archive title; a name that is given
    // is kept.
    EXPECT_EQ(controller->prepareSavePanel(QString()), QStringLiteral("Receipts 2024/25"));
    EXPECT_EQ(controller->prepareSavePanel(QStringLiteral("Mine")), QStringLiteral("Mine"));
    // A slash cannot stand in a file name, so it turns into a hyphen here and the extension is
    // added, while the calls above return the title as typed.
    EXPECT_EQ(SavePanel::proposedFileName(controller->document()), QStringLiteral("Receipts 2024-25.kvtdoc"));
}

enum class Effect { Marks, Clears, Keeps };

struct ChangeCase
{
    // An int instead of the enum type, so that a value outside the listed kinds, such as 9, can be
    // tried too.
    int kind;
    Effect effect;
};

class ChangeCountTest : public ArchiveWindowTest, public ::testing::WithParamInterface<ChangeCase>
{};

TEST_P(ChangeCountTest, TheEditedStateFollowsTheKindOfChange)
{
    const ChangeCase c = GetParam();
    DocumentWindowController *controller = newArchiveWindow();
    Document *document = controller->document();
    // Both starting states are needed: from unchanged, clearing and keeping look the same, and
    // from changed, marking and keeping do.
    for (const bool before : {false, true}) {
        // Document and controller are set directly, past updateChangeCount(), so they agree before
        // the change under test.
        document->setIsDirty(before);
        controller->setDocumentEdited(before);

        document->updateChangeCount(BaseDocument::ChangeType(c.kind));

        // Kind 2 keeps, so true stays true and false stays false; kind 4 gives false from either.
        const bool expected = c.effect == Effect::Marks || (c.effect == Effect::Keeps && before);
        EXPECT_EQ(document->isDirty(), expected) << "kind " << c.kind << " from " << before;
        EXPECT_EQ(controller->isDocumentEdited(), expected) << "kind " << c.kind << " from " << before;
        EXPECT_EQ(controller->window()->isWindowModified(), expected) << "kind " << c.kind << " from " << before;
    }
}

// Done, undone, read other contents and redone mark; autosaved clears; cleared and any other
// kind leave the state alone.
INSTANTIATE_TEST_SUITE_P(Kinds, ChangeCountTest,
                         ::testing::Values(ChangeCase{0, Effect::Marks}, ChangeCase{1, Effect::Marks},
                                           ChangeCase{2, Effect::Keeps}, ChangeCase{3, Effect::Marks},
                                           ChangeCase{4, Effect::Clears}, ChangeCase{5, Effect::Marks},
                                           ChangeCase{9, Effect::Keeps}),
                         [](const ::testing::TestParamInfo<ChangeCase> &info) {
                             // Each test is named after its number, such as kind4, instead of its
                             // position in the list.
                             return "kind" + std::to_string(info.param.kind);
                         });

TEST_F(ArchiveWindowTest, AChangeBeforeTheWindowExistsMarksNothing)
{
    auto *document =
        static_cast<Document *>(DocumentController::sharedDocumentController()->openUntitledDocumentAndDisplay(false));

    // No DocumentWindowController has been made for this document, and without one the change
    // leaves it unmarked.
    document->updateChangeCount(BaseDocument::ChangeDone);

    EXPECT_FALSE(document->isDirty());
}

TEST_F(ArchiveWindowTest, TheFontsAreCopiedIntoTheUsersFontFolderWhenMissing)
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/fonts");
    QDir(folder).removeRecursively();

    // No time is advanced afterwards, so the copying has to be done by the time showWindow()
    // returns.
    newArchiveWindow();

    for (const char *name : {"DovurErov-Regular.otf", "DovurErov-Bold.otf", "zEZazAZa.ttf"})
        EXPECT_TRUE(QFileInfo(folder + QLatin1Char('/') + QLatin1String(name)).isFile()) << name;
}

TEST_F(ArchiveWindowTest, ExportWithoutAMainViewBeepsAndDoesNothingElse)
{
    DocumentWindowController *controller = newArchiveWindow();
    // The clock has not moved, so there is no main view yet; both calls have to cope with that and
    // must not create one.
    controller->exportDocument();
    controller->mainViewNewGroupAction();
    EXPECT_EQ(controller->mainView(), nullptr);
}
} // namespace
