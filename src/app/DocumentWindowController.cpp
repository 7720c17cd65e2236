/*
 * Runs one archive window from its first showing to its close. showWindow() builds the window and
 * its menu once, loads the document's data and, after a delay, shows the welcome view; a timer
 * moves the progress until endWelcome() puts the main view in its place. From then on menu and
 * toolbar actions are validated against the ArchiveActions table and performed through its
 * handlers. Closing is delayed, saves first and ends in finishClosing(), unless the save fails and
 * the archive stays open. Static presenters, shared by the windows, let the application supply its
 * own sheets and actions.
 */
#include "app/DocumentWindowController.h"

#include "app/Alert.h"
#include "app/ArchiveActions.h"
#include "app/DocumentAlerts.h"
#include "app/MainMenu.h"
#include "app/MainView.h"
#include "app/QXTitlebarViewController.h"
#include "app/QXWindow.h"
#include "app/RepeatingTimer.h"
#include "app/SaveConflictAlert.h"
#include "app/Updater.h"
#include "app/WelcomeDuration.h"
#include "app/WelcomeView.h"
#include "app/WindowCascade.h"
#include "app/preferences/Preferences.h"
#include "controls/Appearance.h"
#include "controls/QXBrisvelProgress.h"
#include "controls/QXViewSwappableBox.h"
#include "controls/ViewTransition.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/BundleFonts.h"
#include "platform/Dispatch.h"
#include "store/Document.h"
#include "store/DocumentController.h"
#include "store/IntegrityValidation.h"
#include "store/KalventoContainer.h"
#include "store/KalventoPreferences.h"
#include "store/OpenLock.h"
#include "store/Seal.h"
#include "ui_Document.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenuBar>

namespace {
// Returned by reference so that the static setter can replace it. A function static is built on
// first use, so it may be set before a window exists; until then it is empty and tests as false.
DocumentWindowController::Presenter &preferencesPresenter()
{
    static DocumentWindowController::Presenter presenter;
    return presenter;
}

DocumentWindowController::Presenter &scannerPresenter()
{
    static DocumentWindowController::Presenter presenter;
    return presenter;
}

std::function<void(const QString &)> &recentOpener()
{
    static std::function<void(const QString &)> opener;
    return opener;
}

std::function<void(MenuAction)> &applicationPerformer()
{
    static std::function<void(MenuAction)> performer;
    return performer;
}

// A document without preferences counts as not set up.
bool isSetupDone(const Document *document)
{
    return document->preferences() && document->preferences()->isSetupDone();
}
} // namespace

// The document is the QObject parent, so deleting it deletes the controller and, through the
// destructor, the window and its views.
DocumentWindowController::DocumentWindowController(Document *document) : QObject(document), m_document(document)
{
    setObjectName(QStringLiteral("docWindowController"));
    connect(document, &Document::documentEditedChanged, this, &DocumentWindowController::setDocumentEdited);
    connect(document, &Document::layoutTrafficLightsRequested, this, [this] {
        if (m_window)
            m_window->layoutTrafficLights();
    });
    connect(document, &BaseDocument::fileURLChanged, this, &DocumentWindowController::updateWindowTitle);
}

DocumentWindowController::~DocumentWindowController()
{
    // The timers stop first, so that no tick reaches views that are being deleted.
    if (m_autosaveTimer)
        m_autosaveTimer->invalidate();
    if (m_welcomeTimer)
        m_welcomeTimer->invalidate();
    // The views go before the window whose layout may still hold them.
    delete m_mainView;
    delete m_welcomeView;
    delete m_window;
    delete m_ui;
}

// Null for a null document, and also when the document's controller is missing or of another
// class.
DocumentWindowController *DocumentWindowController::forDocument(const Document *document)
{
    return document ? qobject_cast<DocumentWindowController *>(document->docWindowController()) : nullptr;
}

void DocumentWindowController::showWindow()
{
    // The window is built and placed at the first call only; later calls just bring it to the
    // front where the user left it.
    if (!m_window) {
        loadWindow();
        WindowCascade::placeNewWindow(m_window);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void DocumentWindowController::loadWindow()
{
    m_window = new QXWindow;
    m_window->setObjectName(QStringLiteral("docWindow"));
    m_ui = new Ui::Document;
    m_ui->setupUi(m_window);
    m_window->setTitlebarView(m_ui->titlebarView);
    // The handler only schedules the close and answers false; the window goes later, in
    // finishClosing(), through closeWithoutAsking().
    m_window->setCloseHandler([this] {
        shouldCloseWindowController();
        return false;
    });
    m_mainMenu = new MainMenu(
        m_window->menuBar(), [this](MenuAction action) { return validateUserInterfaceItem(action); },
        [this](MenuAction action) { perform(action); }, this);
    // The menu gets functions instead of a fixed list, so each call reads the recent documents as
    // they are then.
    m_mainMenu->setRecentDocuments(
        [] {
            QStringList paths;
            for (const QUrl &url : DocumentController::sharedDocumentController()->recentDocumentURLs())
                paths << url.toLocalFile();
            return paths;
        },
        [](const QString &path) {
            if (recentOpener())
                recentOpener()(path);
        });
    // Several rules depend on the key window, so the items are validated again when that changes.
    connect(m_window, &QXWindow::becameKey, m_mainMenu, &MainMenu::validateMenuItems);
    connect(m_window, &QXWindow::resignedKey, m_mainMenu, &MainMenu::validateMenuItems);
    connect(this, &DocumentWindowController::mainViewLoaded, m_mainMenu, &MainMenu::validateMenuItems);
    // Comes last, because the steps it takes use m_window and m_ui.
    windowControllerDidLoadNib();
}

// The order matters: the document gets its window and views, then its data is created or
// completed, and the change count is settled after that.
void DocumentWindowController::windowControllerDidLoadNib()
{
    // The background update check, once the archive's first-run set-up is done.
    dispatchAfter(updateCheckDelay, this, [this] {
        // Asked when the delay is over, so a set-up finished in the meantime counts.
        if (isSetupDone(m_document))
            Updater::checkForUpdatesInBackground();
    });
    m_document->setString(Seal::integrityText());
    m_document->setDocWindow(m_window);
    m_document->setDocWindowController(this);
    // Archive windows never join tabs; the window manager offers none here.
    dispatchAsyncMain([window = QPointer<QXWindow>(m_window)] {
        // The window may be closed before the queued call runs, so it is held through a QPointer.
        if (window)
            window->layoutTrafficLights();
    });
    setupViews();
    m_document->setDeleteIDSArray(QStringList());

    if (m_document->preferences() && m_document->preferences()->autoSaveBOOL()) {
        m_autosaveTimer = new RepeatingTimer(
            autosaveInterval, [this] { autosaveTimerFired(); }, this);
        qInfo("%s", qPrintable(m_autosaveTimer->description()));
    }
    // Taken before createInitialData() can change the answer, since the lock check further down
    // needs it again.
    const bool wasRead = m_document->isInitialDataCreated();
    if (wasRead) {
        if (m_document->isDatabaseSealBroken())
            DocumentAlerts::presentBrokenDatabaseSeal(m_document->fileURL().toLocalFile(), m_window);
        // A plain set: the open lock is on the disk already, so opening alone changes nothing.
        IntegrityValidation::setValidationPossible(*m_document, IntegrityValidation::MarkChange::No);
    } else {
        m_window->center();
        m_document->createInitialData();
    }
    m_document->setIsDataLoaded(true);
    m_document->setWrapperURL(m_document->fileURL());
    m_document->checkForFilesWrappers();
    m_document->setParents();
    // Wipes the change marks that the loading steps may have left. The check for a pending lock
    // must follow it, or its own mark would be wiped too.
    m_document->updateChangeCount(BaseDocument::ChangeCleared);
    // The open lock went to the disk while reading; only when that could not be done is the
    // archive changed (the next save, the quit chain included, writes it).
    if (wasRead && m_document->isOpenLockPending())
        m_document->updateChangeCount(BaseDocument::ChangeDone);
    // A font that cannot be copied is tried again at the next window.
    BundleFonts::copyBundleFontsToUserFontFolder();

    if (const std::shared_ptr<KalventoContainer> container = m_document->container())
        connect(container.get(), &KalventoContainer::containerTitleChanged, this,
                &DocumentWindowController::updateWindowTitle);
    // Needed once directly, as the signals connected so far only report later changes of title or
    // file.
    updateWindowTitle();
}

void DocumentWindowController::setupViews()
{
    Appearance::useControlBackgroundForWindow(m_window);

    auto *titlebar = new QXTitlebarViewController(this);
    titlebar->setTitlebarView(m_ui->titlebarView);
    titlebar->setLayoutAttribute(QXTitlebarViewController::LayoutAttribute::Right);
    titlebar->setFullScreenMinHeight(76);
    m_window->addTitlebarAccessoryViewController(titlebar);
    m_document->setTitlebarView(m_ui->titlebarView);
    m_document->setSwappableBox(m_ui->swappableBox);
    m_document->setDocView(m_ui->docView);

    dispatchAfter(welcomeDelay, this, [this] { showWelcomeView(); });
}

void DocumentWindowController::showWelcomeView()
{
    m_welcomeView = new WelcomeView(this);
    m_welcomeView->setDocument(m_document);
    m_document->setWelcomeView(m_welcomeView);
    QWidget *view = m_welcomeView->view();
    m_document->setOldView(view);
    ViewTransition::transitionFromView(m_ui->docView, view, ViewTransition::kZoomIn, transitionDuration);
    // Hidden on purpose: a view that has left its layout must not come back as a window of its
    // own when the layout's queued show reaches it.
    m_ui->docView->hide();
    // The toolbar lives in its own box, so it is swapped separately from the view below it.
    m_ui->swappableBox->swapView(m_welcomeView->toolbarView());
    if (QXBrisvelProgress *progress = m_welcomeView->brisvelProgress())
        progress->setProgress(welcomeStartProgress);
    doTheEndWelcome();
}

void DocumentWindowController::doTheEndWelcome()
{
    // The progress gets about 100 ticks whatever the drawn duration: for a duration of 5 the timer
    // fires every 0.05, and endWelcome() is due after 5.
    m_welcomeDuration = double(WelcomeDuration::draw(isSetupDone(m_document)));
    m_welcomeTimer = new RepeatingTimer(
        m_welcomeDuration / 100.0, [this] { uiTimerFired(); }, this);
    dispatchAfter(m_welcomeDuration, this, [this] { endWelcome(); });
}

void DocumentWindowController::uiTimerFired()
{
    // The timer runs apart from the views, so a tick may find no welcome view.
    if (!m_welcomeView)
        return;
    if (QXBrisvelProgress *progress = m_welcomeView->brisvelProgress())
        progress->setProgress(progress->progress() + welcomeProgressStep);
}

void DocumentWindowController::endWelcome()
{
    // Stopped before the views change, so that no further tick moves the progress of a view on its
    // way out.
    if (m_welcomeTimer) {
        m_welcomeTimer->invalidate();
        m_welcomeTimer->deleteLater();
    }
    m_ui->docView->hide();
    m_mainView = MainView::make(this);
    m_mainView->setDocument(m_document);
    m_document->setMainView(m_mainView);
    QWidget *view = m_mainView->view();
    m_document->setOldView(view);
    // Without a welcome view the transition starts from the bare docView, so the main view still
    // gets in.
    QWidget *welcome = m_welcomeView ? m_welcomeView->view() : m_ui->docView;
    if (m_welcomeView)
        m_welcomeView->viewWillDisappear();
    ViewTransition::transitionFromView(welcome, view, ViewTransition::kZoomOut, transitionDuration);
    welcome->hide();
    m_ui->swappableBox->swapView(m_mainView->toolbarView());
    m_mainView->viewActions();
    // Set before the signal: the menu validates on mainViewLoaded, and isEnabled() refuses the
    // document's menu items while this flag is false.
    m_document->setIsMainViewLoaded(true);
    emit mainViewLoaded();
}

void DocumentWindowController::setDocumentEdited(bool edited)
{
    // Kept as well as passed on, because the document may change before there is a window;
    // updateWindowTitle() applies the stored value later.
    m_documentEdited = edited;
    if (m_window)
        m_window->setWindowModified(edited);
}

QString DocumentWindowController::defaultDraftName() const
{
    const std::shared_ptr<KalventoContainer> container = m_document->container();
    return container ? container->containerTitle() : QString();
}

// Text already in the name field wins; only an empty field gets the container's title.
QString DocumentWindowController::prepareSavePanel(const QString &nameFieldText) const
{
    return nameFieldText.isEmpty() ? defaultDraftName() : nameFieldText;
}

void DocumentWindowController::updateWindowTitle()
{
    if (!m_window)
        return;
    // The window manager's title bar and task list need a name even though the archive
    // window shows its own title bar view.
    const QUrl url = m_document->fileURL();
    // Only the last suffix is cut: "taxes.2020.kvtdoc" gives "taxes.2020". An archive without a
    // local file takes the container's title, and the application's name stands in when that is
    // empty too.
    QString name = url.isLocalFile() ? QFileInfo(url.toLocalFile()).completeBaseName() : defaultDraftName();
    if (name.isEmpty())
        name = localizedString(QStringLiteral("APPNAME"));
    // Qt shows its modified mark in place of [*] and leaves the placeholder out while the window
    // is unmodified.
    m_window->setWindowTitle(name + QStringLiteral("[*]"));
    m_window->setWindowModified(m_documentEdited);
}

void DocumentWindowController::shouldCloseWindowController()
{
    // Further close requests during the delay or after the close are dropped, so the save below
    // runs once per close.
    if (m_closeScheduled || m_closed)
        return;
    m_closeScheduled = true;
    dispatchAfter(closeDelay, this, [this] {
        const bool untitled = m_document->fileURL().isEmpty();
        // A new archive that was never touched has nothing to keep: no save panel for it.
        if (untitled && !m_document->isDirty()) {
            finishClosing();
            return;
        }
        // Released before the save, so that the save works on the released state; a failed save
        // takes the lock again below.
        OpenLock::release(*m_document);
        IntegrityValidation::setValidationPossible(*m_document);
        std::optional<DocumentError> failure;
        // `failure` is captured by reference and read right after the call, so this relies on the
        // handler having run by the time saveDocument() returns.
        m_document->saveDocument([&failure](const std::optional<DocumentError> &error) { failure = error; });
        m_document->updateChangeCount(BaseDocument::ChangeDone);
        // Clearing m_closeScheduled lets the user try to close again. A conflict on the disk gets
        // its own alert, a cancelled save gets none, and other failures are shown as a save error.
        if (failure) {
            // The archive stays open with its changes; it is still ours.
            m_closeScheduled = false;
            OpenLock::thisComputer().applyTo(*m_document);
            if (failure->isChangedOnDisk())
                SaveConflictAlert::present(m_document, m_window);
            else if (!failure->isUserCancelled())
                showSaveError(failure->localizedDescription, failure->localizedFailureReason);
            return;
        }
        finishClosing();
    });
}

void DocumentWindowController::finishClosing()
{
    // Set before the window closes, so that a close request arising from the steps below is turned
    // away.
    m_closed = true;
    if (m_autosaveTimer)
        m_autosaveTimer->invalidate();
    if (m_welcomeTimer)
        m_welcomeTimer->invalidate();
    if (m_window)
        m_window->closeWithoutAsking();
    // Sent while the document is still open. Closing the document comes last, because this
    // controller is its child and must not be used once the document is gone.
    emit windowClosed();
    m_document->close();
}

void DocumentWindowController::showSaveError(const QString &description, const QString &reason)
{
    const QString text =
        localizedString(QStringLiteral("The archive could not be saved. It stays open with all its changes."));
    // The reason goes on a line of its own, and without one no empty line is left behind.
    const QString details = reason.isEmpty() ? description : description + QLatin1Char('\n') + reason;
    Alert(Alert::Style::Critical, localizedString(QStringLiteral("Error!")), text + QStringLiteral("\n\n") + details,
          {localizedString(QStringLiteral("OK"))})
        .beginSheetModalForWindow(m_window, {});
}

void DocumentWindowController::autosaveTimerFired()
{
    // An untitled archive is saved when the user names it; the timer never asks for a name.
    if (m_document->fileURL().isEmpty())
        return;
    saveDocument();
}

// Failures are sorted as on closing, but here neither the lock nor the close state has to be
// restored.
void DocumentWindowController::saveDocument()
{
    m_document->saveDocument([this](const std::optional<DocumentError> &error) {
        if (error && error->isChangedOnDisk())
            SaveConflictAlert::present(m_document, m_window);
        else if (error && !error->isUserCancelled())
            showSaveError(error->localizedDescription, error->localizedFailureReason);
    });
}

bool DocumentWindowController::isKeyWindow() const
{
    return m_window && m_window->isActiveWindow();
}

bool DocumentWindowController::validateUserInterfaceItem(MenuAction action) const
{
    return isEnabled(action, false);
}

bool DocumentWindowController::validateToolbarItem(MenuAction action) const
{
    return isEnabled(action, true);
}

// Asks in stages, and the first refusal ends it: the application's own actions, the loaded main
// view, the window's rule, then the main view's answer. The menu and the toolbar differ only in
// the loading check, the key window and the validator asked at the end.
bool DocumentWindowController::isEnabled(MenuAction action, bool forToolbar) const
{
    if (!isDocumentAction(action))
        return isApplicationActionAvailable(action);
    // The toolbar is part of the main view, so it exists only once the view has loaded.
    if (!forToolbar && !m_document->isMainViewLoaded())
        return false;
    const ArchiveActions::Entry *entry = ArchiveActions::entry(action);
    // A document action without a row has no rule to fail, so it is enabled.
    if (!entry)
        return true;
    ArchiveActions::State state;
    // A toolbar item counts as being in the key window: with a group selected, MainViewEditGroup
    // passes the window's rule from the toolbar even when the window is not active, but not from
    // the menu.
    state.keyWindow = forToolbar || isKeyWindow();
    state.setupDone = isSetupDone(m_document);
    state.groupSelected = m_mainView && m_mainView->hasSelectedGroup();
    state.documentSelected = m_mainView && m_mainView->hasSelectedDocument();
    if (!ArchiveActions::holds(entry->windowRule, state))
        return false;
    // Where the table names no operation, as for CloseWindow, the window's rule decides alone.
    if (!entry->mainViewAction || !m_mainView)
        return true;
    const QString mainViewAction = QString::fromLatin1(entry->mainViewAction);
    return forToolbar ? m_mainView->validateToolbarItem(mainViewAction)
                      : m_mainView->validateUserInterfaceItem(mainViewAction);
}

// Does not validate again; the handlers themselves cope with a missing main view. Actions without
// a row go to the application's performer, and without a performer nothing happens.
void DocumentWindowController::perform(MenuAction action)
{
    if (const ArchiveActions::Entry *entry = ArchiveActions::entry(action)) {
        (this->*entry->handler)();
        return;
    }
    if (applicationPerformer())
        applicationPerformer()(action);
}

// Goes through the window's close handler and so through the delayed save, not straight to
// finishClosing().
void DocumentWindowController::closeWindow()
{
    if (m_window)
        m_window->close();
}

void DocumentWindowController::showPreferencesWindow()
{
    // A presenter set by the application replaces the built-in preferences window.
    if (preferencesPresenter())
        preferencesPresenter()(m_document);
    else
        Preferences::showPreferencesWindow(m_document);
}

void DocumentWindowController::showScannerSheet()
{
    // There is no built-in sheet to fall back on, so without a presenter this does nothing.
    if (scannerPresenter())
        scannerPresenter()(m_document);
}

// Like the handlers that follow, it does nothing until endWelcome() has made the main view. The
// document is passed as the sender.
void DocumentWindowController::mainViewNewGroupAction()
{
    if (m_mainView)
        m_mainView->addGroup(m_document);
}

void DocumentWindowController::mainViewNewFolderGroupAction()
{
    if (m_mainView)
        m_mainView->addFolderGroup(m_document);
}

void DocumentWindowController::mainViewEditGroupAction()
{
    if (m_mainView)
        m_mainView->editGroup(m_document);
}

void DocumentWindowController::mainViewDeleteGroupAction()
{
    if (m_mainView)
        m_mainView->deleteGroup(m_document);
}

void DocumentWindowController::mainViewExportGroupAction()
{
    if (m_mainView)
        m_mainView->exportGroup(m_document);
}

void DocumentWindowController::mainViewNewDocumentAction()
{
    if (m_mainView)
        m_mainView->addDocument(m_document);
}

void DocumentWindowController::mainViewEditDocumentAction()
{
    if (m_mainView)
        m_mainView->editDocument(m_document);
}

void DocumentWindowController::mainViewDeleteDocumentAction()
{
    if (m_mainView)
        m_mainView->deleteDocument(m_document);
}

void DocumentWindowController::mainViewCopyDocumentAction()
{
    if (m_mainView)
        m_mainView->createFileCopy(m_document);
}

// Reaches the same operation as the copy action above, as the two rows of the table do.
void DocumentWindowController::mainViewCreateFileCopyAction()
{
    if (m_mainView)
        m_mainView->createFileCopy(m_document);
}

void DocumentWindowController::mainViewQuickLookDocumentAction()
{
    if (m_mainView)
        m_mainView->generateQuickLook(m_document);
}

void DocumentWindowController::mainViewNewBatchDocumentsAction()
{
    if (m_mainView)
        m_mainView->addBatchDocuments(m_document);
}

// The one operation here that takes no sender, which is why its row has no view operation.
void DocumentWindowController::mainViewApplySortDescriptor()
{
    if (m_mainView)
        m_mainView->applySortDescriptor();
}

void DocumentWindowController::exportDocument()
{
    // Beeps instead of staying silent, so the user learns that the export did not start.
    if (!m_mainView) {
        QApplication::beep();
        return;
    }
    m_mainView->exportDocument(m_document);
}

void DocumentWindowController::exportLogAction()
{
    if (!m_mainView) {
        QApplication::beep();
        return;
    }
    m_mainView->exportLogAction(m_document);
}

// Applies to the windows already open too, since the presenter is looked up at each use; an empty
// one brings the built-in window back.
void DocumentWindowController::setPreferencesWindowPresenter(Presenter presenter)
{
    preferencesPresenter() = std::move(presenter);
}

void DocumentWindowController::setScannerSheetPresenter(Presenter presenter)
{
    scannerPresenter() = std::move(presenter);
}

// Receives the actions that have no row in the table.
void DocumentWindowController::setApplicationActionPerformer(std::function<void(MenuAction)> performer)
{
    applicationPerformer() = std::move(performer);
}

void DocumentWindowController::setRecentDocumentOpener(std::function<void(const QString &path)> opener)
{
    recentOpener() = std::move(opener);
}

QXWindow *DocumentWindowController::window() const
{
    return m_window;
}

WelcomeView *DocumentWindowController::welcomeView() const
{
    return m_welcomeView;
}

// Null until the welcome has ended.
MainView *DocumentWindowController::mainView() const
{
    return m_mainView;
}

// Null before loading, and also when the archive's preferences had autosave off at that time.
RepeatingTimer *DocumentWindowController::autosaveTimer() const
{
    return m_autosaveTimer;
}

RepeatingTimer *DocumentWindowController::welcomeTimer() const
{
    return m_welcomeTimer;
}

// Null before loadWindow() has built the form, like the two getters below.
QWidget *DocumentWindowController::docView() const
{
    return m_ui ? m_ui->docView : nullptr;
}

QWidget *DocumentWindowController::titlebarView() const
{
    return m_ui ? m_ui->titlebarView : nullptr;
}

QXViewSwappableBox *DocumentWindowController::swappableBox() const
{
    return m_ui ? m_ui->swappableBox : nullptr;
}
