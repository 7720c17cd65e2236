/*
 * Carries the program from its first window to its exit. Paths from launch, a second start, the
 * open panel or the recent menu go through applicationOpenFile() to the document controller, whose
 * documentAdded signal gives each displayed archive its window, while failures come back as alerts
 * raised one turn later. Quitting is a chain: terminate() asks for a reply, a delayed save runs,
 * documentDidSave() passes on to continueQuitChain(), and replyToApplicationShouldTerminate() ends
 * or abandons the quit. The chain acts only while m_terminationPending is set, and m_releasedLocks
 * holds what a cancelled quit must put back.
 */
#include "app/AppDelegate.h"

#include "app/localizer/QXLocalizer.h"

#include "app/Alert.h"
#include "app/DesktopIntegration.h"
#include "app/DocumentAlerts.h"
#include "app/DocumentWindowController.h"
#include "app/NewsFeed.h"
#include "app/NewsWindow.h"
#include "app/OpenPanel.h"
#include "app/QXWindow.h"
#include "app/SavePanel.h"
#include "localisation/QXLocalizationDictionary.h"
#include "localisation/WebAddress.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "store/Document.h"
#include "store/DocumentController.h"
#include "store/DocumentError.h"
#include "store/IntegrityValidation.h"
#include "store/KalventoPreferences.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>

namespace {
// Holds the delegate constructed last; the destructor clears it only when it still points to the
// one being destroyed.
AppDelegate *g_shared = nullptr;

// One step that opens files (the start, a hand-over, the open panel, the recent menu): its
// alerts belong above the windows it opens, the ones opened before an alert was raised included.
class OpeningStep
{
public:
    // Only the outermost step sets the marker. With the marker at -1 and 2 windows opened so far
    // it becomes 2; a step nested inside finds 2, leaves it, and puts 2 back at its end, so the
    // outer step keeps its own starting count.
    OpeningStep(int &windowsAtStepStart, int windowsOpened) : m_marker(windowsAtStepStart), m_outer(windowsAtStepStart)
    {
        if (m_marker < 0)
            m_marker = windowsOpened;
    }
    // Restores what the constructor found: -1 for an outermost step, the outer step's count for a
    // nested one. This happens on every way out of the scope, early returns included.
    ~OpeningStep() { m_marker = m_outer; }
    // A copy would restore the marker a second time, possibly in the middle of another step.
    OpeningStep(const OpeningStep &) = delete;
    OpeningStep &operator=(const OpeningStep &) = delete;

private:
    // A reference into the delegate, so a step must not outlive it; steps are therefore locals of
    // the delegate's methods.
    int &m_marker;
    int m_outer;
};

// Kept in a function so that it is constructed on first use. An empty function means that
// showLocalizer() opens the built-in editor.
std::function<void()> &localizerPresenter()
{
    static std::function<void()> presenter;
    return presenter;
}

} // namespace

AppDelegate::AppDelegate(QObject *parent) : QObject(parent)
{
    g_shared = this;
    // exit(), not quit(): quit() first asks every window to close, and an archive window closes
    // only after its own closing save, which would call the end off.
    m_terminationHandler = [] { QCoreApplication::exit(0); };
    m_documentController = DocumentController::sharedDocumentController();
    connect(m_documentController, &DocumentController::documentAdded, this, &AppDelegate::documentAdded);
    connect(m_documentController, &DocumentController::documentRemoved, this, &AppDelegate::documentRemoved);
    m_documentController->setSaveLocationProvider(
        [](BaseDocument *document) { return SavePanel::runForDocument(qobject_cast<Document *>(document)); });
    m_documentController->setOpenLockUserInterface(this);
    // This performer and the opener below capture `this` and are stored outside the delegate, so
    // the destructor has to replace both with empty functions.
    DocumentWindowController::setApplicationActionPerformer(
        [this](MenuAction action) { performApplicationAction(action); });
    DocumentWindowController::setRecentDocumentOpener([this](const QString &path) { openRecentDocument(path); });
    // aboutToQuit also comes after an orderly quit; saveBeforeUnexpectedExit() tells the two apart
    // by m_hasTerminated.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &AppDelegate::saveBeforeUnexpectedExit);
}

AppDelegate::~AppDelegate()
{
    // Delayed saves would call back into this object, so they are dropped before anything else is
    // taken down.
    cancelScheduledQuitSaves();
    disconnect(m_documentController, nullptr, this, nullptr);
    m_documentController->setSaveLocationProvider({});
    // Another delegate may have registered itself since; its registration is left in place.
    if (m_documentController && m_documentController->openLockUserInterface() == this)
        m_documentController->setOpenLockUserInterface(nullptr);
    DocumentWindowController::setApplicationActionPerformer({});
    DocumentWindowController::setRecentDocumentOpener({});
    // The window is made without a parent, so it is deleted here. The QPointer is null if it was
    // never made or is already gone, and deleting null does nothing.
    delete m_newsWindow;
    if (g_shared == this)
        g_shared = nullptr;
}

AppDelegate *AppDelegate::shared()
{
    return g_shared;
}

// Launch

void AppDelegate::launch(const QStringList &paths)
{
    // Spans the whole launch, so that an alert about a file that failed early still goes above a
    // window opened later in the same launch.
    const OpeningStep step(m_windowsAtStepStart, m_windowsOpened);
    applicationWillFinishLaunching();
    QStringList refused;
    for (const QString &path : paths)
        if (!applicationOpenFile(path))
            refused << path;
    // Must run while `step` lives, because the window count at the start of the step is read
    // during this call. The alert itself comes a turn later and so also sees the untitled window
    // opened below.
    showRefusedFiles(refused);
    // Nothing handed over, or nothing of it opened: the program still starts with a window.
    if (openArchives().isEmpty() && !m_lockQuitChosen && applicationShouldOpenUntitledFile())
        m_documentController->openUntitledDocumentAndDisplay(true);
    // Comes last because it sets m_applicationHasStarted; set any earlier, the call above would
    // ask for a new archive instead of reopening the recent one.
    applicationDidFinishLaunching();
}

void AppDelegate::applicationWillFinishLaunching()
{
    m_documentController = DocumentController::sharedDocumentController();
}

// True tells the caller to make a new archive. False means that the most recent one is being
// opened here, and that a failure is dealt with here too, by reopeningFailed().
bool AppDelegate::applicationShouldOpenUntitledFile()
{
    m_documentController = DocumentController::sharedDocumentController();
    if (m_applicationHasStarted)
        return true;
    const QList<QUrl> recent = m_documentController->recentDocumentURLs();
    if (recent.isEmpty())
        return true;
    const QUrl url = recent.constFirst();
    m_documentController->openDocumentWithContentsOfURL(
        url, true, [this, url](BaseDocument *, bool, const std::optional<DocumentError> &error) {
            if (!error)
                return;
            qWarning("Unable to open document: %s", qPrintable(error->logText()));
            // Set before reopeningFailed(), which then stays silent, and read by launch(), which
            // then opens no untitled archive.
            if (error->isLockRefused())
                m_lockQuitChosen = true;
            reopeningFailed(url, *error);
        });
    return false;
}

void AppDelegate::reopeningFailed(const QUrl &url, const DocumentError &error)
{
    // The user chose to quit at the lock warning: the program ends without more questions.
    if (m_lockQuitChosen || error.isUserCancelled())
        return;
    // A program that starts without a window and without a word looks broken: say what
    // happened, then offer a new archive to work in.
    const QString path = url.toLocalFile();
    // The error and path are captured by value since the alert is raised a turn later. The window
    // count is taken now, before the new archive below adds its window, so the alert ends up on
    // that window.
    presentAboveOpenedWindows([error, path](QWidget *window) { DocumentAlerts::showError(error, window, path); });
    if (openArchives().isEmpty())
        m_documentController->openUntitledDocumentAndDisplay(true);
}

void AppDelegate::applicationDidFinishLaunching()
{
    qInfo("Application Short Language: %s",
          qPrintable(QXLocalizationDictionary::sharedLocalizationDictionary()->language()));
    qInfo("%s", qPrintable(localizedString(QStringLiteral("Info_General"))));
    DesktopIntegration::offerInstallationIfNeeded();
    // From here on applicationShouldOpenUntitledFile() answers true without looking at the recent
    // archives.
    m_applicationHasStarted = true;
    m_documentController = DocumentController::sharedDocumentController();
    dispatchAfter(newsDelay, this, [this] { checkForNews(); });
}

// True means that the path was accepted, not that the archive opened. A failure to open is
// reported by the callback below, so callers collect only the refused paths for their own alert.
bool AppDelegate::applicationOpenFile(const QString &path)
{
    // A relative path is resolved against the working directory and its dots are removed:
    // "../a.kvtdoc" seen from /home/docs/new becomes /home/docs/a.kvtdoc.
    const QString cleaned = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // suffix() is the part after the last dot and the comparison is case-sensitive: "a.b.kvtdoc"
    // passes, "a.KVTDOC" is refused. Only the name is judged here; whether the file exists shows
    // when it is opened.
    if (QFileInfo(cleaned).suffix() != QLatin1String("kvtdoc")) {
        qWarning("Not an archive: %s", qPrintable(path));
        return false;
    }
    m_documentController->openDocumentWithContentsOfURL(
        QUrl::fromLocalFile(cleaned), true,
        [this, cleaned](BaseDocument *document, bool wasAlreadyOpen, const std::optional<DocumentError> &error) {
            if (error) {
                qWarning("Unable to open document: %s, %s", qPrintable(cleaned), qPrintable(error->logText()));
                // After the lock warning the user chose to quit; the warning said it all.
                if (error->isLockRefused())
                    m_lockQuitChosen = true;
                else
                    presentAboveOpenedWindows([error = *error, cleaned](QWidget *window) {
                        DocumentAlerts::showError(error, window, cleaned);
                    });
                return;
            }
            // A newly opened archive gets its window from documentAdded(); one that was open
            // before already has a controller and only needs its window shown again.
            if (wasAlreadyOpen)
                if (DocumentWindowController *controller =
                        DocumentWindowController::forDocument(qobject_cast<Document *>(document)))
                    controller->showWindow();
        });
    return true;
}

void AppDelegate::applicationReopen(const QStringList &paths)
{
    const OpeningStep step(m_windowsAtStepStart, m_windowsOpened);
    QStringList refused;
    for (const QString &path : paths)
        if (!applicationOpenFile(path))
            refused << path;
    showRefusedFiles(refused);
    // With paths given the request ends here, even if each of them was refused; no untitled
    // archive is made in their place.
    if (!paths.isEmpty())
        return;
    const QList<Document *> archives = openArchives();
    if (archives.isEmpty()) {
        // Once the start has finished this is always true. Before that it may reopen the recent
        // archive itself and answer false.
        if (applicationShouldOpenUntitledFile())
            m_documentController->openUntitledDocumentAndDisplay(true);
        return;
    }
    for (Document *document : archives)
        if (DocumentWindowController *controller = DocumentWindowController::forDocument(document))
            controller->showWindow();
}

void AppDelegate::showRefusedFiles(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    // One alert lists the refused paths, one to a line, instead of one alert for each file. The
    // paths are captured by value for the later turn.
    presentAboveOpenedWindows([paths](QWidget *window) {
        Alert(Alert::Style::Critical, localizedString(QStringLiteral("Error!")),
              localizedString(QStringLiteral("File format not supported.")) + QStringLiteral("\n\n") +
                  paths.join(QLatin1Char('\n')),
              {localizedString(QStringLiteral("OK"))})
            .beginSheetModalForWindow(window, {});
    });
}

// Picks the window for an alert after the current step is done. Say a step starts at 2 windows,
// its first file opens a third and its second fails: openedBefore is 2, the count is 3 when the
// alert comes, and the alert goes to the window opened last. If nothing more opens, the active
// window gets it.
void AppDelegate::presentAboveOpenedWindows(std::function<void(QWidget *window)> present)
{
    // Outside a step the marker is -1 and the present count stands in, so only windows opened from
    // now on count as new.
    const int openedBefore = m_windowsAtStepStart >= 0 ? m_windowsAtStepStart : m_windowsOpened;
    dispatchAfter(0, this, [this, openedBefore, present = std::move(present)] {
        QWidget *window = QApplication::activeWindow();
        // The last opened window also serves when no window is active, for instance while another
        // program is in front. If it has been destroyed the QPointer is null and the active window
        // stays the choice, so `window` can be null here.
        if (m_lastOpenedWindow && (m_windowsOpened > openedBefore || !window))
            window = m_lastOpenedWindow;
        present(window);
    });
}

void AppDelegate::documentAdded(BaseDocument *document, bool display)
{
    auto *archive = qobject_cast<Document *>(document);
    // An archive that already has a controller is left alone, so it never gets a second window
    // from this slot.
    if (!archive || !display || DocumentWindowController::forDocument(archive))
        return;
    auto *controller = new DocumentWindowController(archive);
    controller->showWindow();
    // Counts openings and is never lowered when a window closes; presentAboveOpenedWindows()
    // relies on that when it compares two readings.
    ++m_windowsOpened;
    m_lastOpenedWindow = controller->window();
    connect(controller->window(), &QXWindow::firstExposed, this, &AppDelegate::archiveWindowShown);
}

void AppDelegate::documentRemoved(BaseDocument *)
{
    // After the quit has finished, archives going away must not start another one. While a quit is
    // pending, terminate() itself turns the call down.
    if (!m_hasTerminated && applicationShouldTerminateAfterLastWindowClosed())
        terminate();
}

// Documents of other kinds are left out. The quit chain uses indexes into this list, which is
// built anew at each call, so an index can shift when an archive closes.
QList<Document *> AppDelegate::openArchives() const
{
    QList<Document *> archives;
    for (BaseDocument *document : m_documentController->documents())
        if (auto *archive = qobject_cast<Document *>(document))
            archives << archive;
    return archives;
}

// Windows and quitting

bool AppDelegate::applicationShouldTerminateAfterLastWindowClosed() const
{
    // Needs both settings to be on as well as no archive left; with either one off the program
    // goes on without a window.
    return openArchives().isEmpty() && UserDefaults::boolForKey(QString::fromLatin1(lastWindowClosingAllowedKey)) &&
           UserDefaults::boolForKey(QString::fromLatin1(brisvelsCompanyCheckKey));
}

// Takes the open lock off an archive before its save, so that the saved file no longer carries it,
// and remembers the lock in case the quit is cancelled. It may run more than once for the same
// archive within one quit.
void AppDelegate::releaseLockForQuit(Document *document)
{
    // Checked because a second release would return the fields already released; recording those
    // would lose the lock that a cancelled quit has to restore.
    const bool recorded =
        std::any_of(m_releasedLocks.cbegin(), m_releasedLocks.cend(),
                    [document](const ReleasedLock &released) { return released.document == document; });
    const OpenLock held = OpenLock::release(*document);
    if (!recorded)
        m_releasedLocks.append({document, held});
    IntegrityValidation::setValidationPossible(*document);
}

// contextInfo is the index just after this archive, from which the chain goes on once the save is
// done. The archive is held by a QPointer because it may be closed and deleted during the delay.
void AppDelegate::scheduleQuitSave(Document *document, int contextInfo)
{
    const QPointer<Document> target(document);
    // Counted until the dispatch fires; continueQuitChain() does not end the quit while any are
    // outstanding.
    ++m_quitSavesWaiting;
    m_quitSaves << dispatchAfter(quitSaveDelay, this, [this, target, contextInfo] {
        --m_quitSavesWaiting;
        // One save at a time: while another one waits in its save panel, or once the quit has
        // saved this archive, the chain takes it from here. An archive closed meanwhile was
        // saved by its close.
        if (target && !m_quitSaveRunning && !wasSavedByQuit(target) && !isWindowClosing(target))
            saveDocumentWithDelegate(target, contextInfo);
        else
            continueQuitChain(contextInfo);
    });
}

// Keeps the chain finite: an archive that is changed again after its save, or still counts as
// dirty, is not saved a second time in the same quit.
bool AppDelegate::wasSavedByQuit(const Document *document) const
{
    return std::any_of(m_savedByQuit.cbegin(), m_savedByQuit.cend(),
                       [document](const QPointer<Document> &saved) { return saved == document; });
}

// Starts the chain with the first changed archive only; continueQuitChain() finds the others. With
// the second of three archives changed, i is 1 and the chain goes on from index 2.
AppDelegate::TerminateReply AppDelegate::applicationShouldTerminate()
{
    const QList<Document *> archives = openArchives();
    for (int i = 0; i < archives.size(); ++i) {
        Document *document = archives.at(i);
        if (!document->isDirty())
            continue;
        releaseLockForQuit(document);
        // The delay matters: terminate() sets m_terminationPending only after this method returns,
        // and documentDidSave() ignores a save that ends before then.
        scheduleQuitSave(document, i + 1);
        return TerminateReply::TerminateLater;
    }
    return TerminateReply::TerminateNow;
}

void AppDelegate::saveDocumentWithDelegate(Document *document, int contextInfo)
{
    const QPointer<Document> target(document);
    // Set before the call because the callback may come before saveDocument() returns, and setting
    // it afterwards would leave it true for good.
    m_quitSaveRunning = true;
    document->saveDocument([this, target, contextInfo](const std::optional<DocumentError> &error) {
        m_quitSaveRunning = false;
        if (!error && target)
            m_savedByQuit << target;
        documentDidSave(target, !error.has_value(), contextInfo, error);
    });
}

void AppDelegate::documentDidSave(Document *document, bool didSave, int contextInfo,
                                  const std::optional<DocumentError> &error)
{
    // A save of a chain that has already ended (cancelled or finished) decides nothing.
    if (!m_terminationPending)
        return;
    if (!didSave) {
        // The quit is called off completely, with saves dropped, locks put back and the pending
        // flag cleared, before the alert goes up, so a new quit can be started while it is
        // showing.
        cancelScheduledQuitSaves();
        restoreLocksAfterCancelledQuit();
        replyToApplicationShouldTerminate(false);
        // Quitting stops here; the user must know why the program is still running.
        if (!error || !error->isUserCancelled()) {
            // Stays empty when the save failed without an error object; the alert then shows only
            // its general text. A save cancelled by the user gets no alert at all.
            QString details;
            if (error)
                details = QStringLiteral("\n\n") + error->localizedDescription +
                          (error->localizedFailureReason.isEmpty() ? QString()
                                                                   : QLatin1Char('\n') + error->localizedFailureReason);
            QWidget *window = nullptr;
            if (DocumentWindowController *controller = DocumentWindowController::forDocument(document))
                window = controller->window();
            Alert(Alert::Style::Critical, localizedString(QStringLiteral("Error!")),
                  localizedString(QStringLiteral(
                      "An archive could not be saved, so Kalvento did not quit. The archive stays open with all its "
                      "changes.")) +
                      details,
                  {localizedString(QStringLiteral("OK"))})
                .beginSheetModalForWindow(window, {});
        }
        return;
    }
    continueQuitChain(contextInfo);
}

// Looks for the next archive to save and starts at most one save, whose completion leads back
// here. The quit is confirmed only when nothing is left to save, no window is closing and no
// scheduled save is outstanding.
void AppDelegate::continueQuitChain(int position)
{
    // A save panel is open (its save goes on when the user answers), or the chain has ended.
    if (!m_terminationPending || m_quitSaveRunning)
        return;
    // From `position` on, then the archives before it: an untitled archive whose save was
    // passed over while another panel was open still gets its own.
    const QList<Document *> archives = openArchives();
    bool closing = false;
    for (int k = 0; k < archives.size(); ++k) {
        // Wraps round the list: with 3 archives, position 2 visits 2, 0, 1, and position 3, left
        // by the last archive, visits 0, 1, 2. The remainder also keeps the index valid when
        // archives have closed since the position was worked out.
        const int j = (position + k) % int(archives.size());
        Document *next = archives.at(j);
        if (!next->isDirty() || wasSavedByQuit(next))
            continue;
        // Its close saves it (its own save panel may be open); the quit waits for that.
        if (isWindowClosing(next)) {
            // Only noted for now, so that the other archives can be saved before the quit waits
            // for this one.
            closing = true;
            continue;
        }
        releaseLockForQuit(next);
        saveDocumentWithDelegate(next, j + 1);
        return;
    }
    if (closing) {
        // Looks again from the start of the list until the window has closed, or has stopped
        // closing and its archive can be saved here. The token joins m_quitSaves so that
        // cancelling the quit stops this too, but it is not counted in m_quitSavesWaiting.
        m_quitSaves << dispatchAfter(closingCheckDelay, this, [this] { continueQuitChain(0); });
        return;
    }
    // The saves still scheduled end the chain when they come.
    if (m_quitSavesWaiting > 0)
        return;
    // Also reached when no archive is open any more, since the loop then runs zero times.
    replyToApplicationShouldTerminate(true);
}

bool AppDelegate::isWindowClosing(const Document *document)
{
    const DocumentWindowController *controller = DocumentWindowController::forDocument(document);
    return controller && controller->isClosing();
}

void AppDelegate::restoreLocksAfterCancelledQuit()
{
    // The archives stay open here, so they keep the lock they had; the next save writes it.
    for (const ReleasedLock &released : std::as_const(m_releasedLocks)) {
        if (!released.document)
            continue;
        released.lock.applyTo(*released.document);
        released.document->updateChangeCount(BaseDocument::ChangeDone);
    }
    // Left in place, these entries would count as recorded in the next quit, and the locks held by
    // then would not be remembered.
    m_releasedLocks.clear();
}

// Resets the chain for a later quit. m_quitSaveRunning is left alone: a save still under way
// clears it in its own callback.
void AppDelegate::cancelScheduledQuitSaves()
{
    for (const DispatchToken token : std::as_const(m_quitSaves))
        cancelDispatch(token);
    m_quitSaves.clear();
    // Cancelled dispatches never run their decrement, so the count is set back by hand.
    m_quitSavesWaiting = 0;
    m_savedByQuit.clear();
}

void AppDelegate::terminateByHand()
{
    // A quit already under way (its save panel open) is not started twice.
    if (m_terminationPending || m_hasTerminated)
        return;
    const QList<Document *> archives = openArchives();
    // Schedules each changed archive at once, and terminate() below then schedules the first one
    // again. With A and C changed, three saves wait: the first saves A and the chain goes on to C,
    // the other two find their archives saved, and the last one lets the quit finish.
    for (int i = 0; i < archives.size(); ++i) {
        Document *document = archives.at(i);
        if (!document->isDirty())
            continue;
        releaseLockForQuit(document);
        scheduleQuitSave(document, i + 1);
    }
    terminate();
}

void AppDelegate::terminate()
{
    if (m_terminationPending || m_hasTerminated)
        return;
    switch (applicationShouldTerminate()) {
    case TerminateReply::TerminateNow:
        finishTermination();
        break;
    case TerminateReply::TerminateLater:
        // From now on the outcome comes through replyToApplicationShouldTerminate(), and further
        // requests to quit are ignored until then.
        m_terminationPending = true;
        break;
    case TerminateReply::TerminateCancel:
        cancelScheduledQuitSaves();
        break;
    }
}

void AppDelegate::replyToApplicationShouldTerminate(bool shouldTerminate)
{
    // Only the first reply to a pending quit counts; the flag is cleared before acting on it.
    if (!m_terminationPending)
        return;
    m_terminationPending = false;
    if (shouldTerminate)
        finishTermination();
    else
        cancelScheduledQuitSaves();
}

void AppDelegate::finishTermination()
{
    cancelScheduledQuitSaves();
    // The quit can no longer be cancelled, so the remembered locks are not needed.
    m_releasedLocks.clear();
    applicationWillTerminate();
    // Must be set before the handler runs: ending the event loop emits aboutToQuit, and
    // saveBeforeUnexpectedExit() would otherwise take this for an unexpected end and save again.
    m_hasTerminated = true;
    if (m_terminationHandler)
        m_terminationHandler();
}

void AppDelegate::delayedQuit()
{
    // Deferred so that the lock question and the opening it belongs to can return first. It goes
    // through terminate(), so other changed archives are still saved.
    dispatchAfter(Document::quitDelay, this, [this] { terminate(); });
}

Document::LockAnswer AppDelegate::askToTakeOverOpenLock(const Document::LockAlert &alert)
{
    return DocumentAlerts::askOpenLockQuestion(alert);
}

void AppDelegate::saveBeforeUnexpectedExit()
{
    if (m_hasTerminated)
        return;
    // An untitled archive cannot be named any more; it holds no records (imports need a saved
    // archive).
    for (Document *document : openArchives()) {
        if (!document->isDirty() || document->fileURL().isEmpty())
            continue;
        releaseLockForQuit(document);
        // Saved directly, without the delays of the quit chain, because the event loop is ending
        // and a later turn may never come.
        document->saveDocument();
    }
}

// Menu actions

void AppDelegate::performApplicationAction(MenuAction action)
{
    switch (action) {
    case MenuAction::NewDocument:
        return newDocument();
    case MenuAction::OpenDocument:
        return openDocument();
    case MenuAction::ClearRecentDocuments:
        return m_documentController->clearRecentDocuments();
    case MenuAction::Quit:
        // Goes through terminateByHand() and not terminate(), so that the locks of all changed
        // archives are released before the first save.
        return terminateByHand();
    case MenuAction::ShowLocalizer:
        return showLocalizer();
    case MenuAction::OpenManualWebsite:
        return openManualWebsite();
    case MenuAction::OpenSupportWebsite:
        return openSupportWebsite();
    // Actions that belong to a window rather than the application are ignored here.
    default:
        return;
    }
}

void AppDelegate::newDocument()
{
    m_documentController->openUntitledDocumentAndDisplay(true);
}

void AppDelegate::openDocument()
{
    // Begins before the panel is shown, so windows that appear while the user is choosing count as
    // opened by this step.
    const OpeningStep step(m_windowsAtStepStart, m_windowsOpened);
    QStringList refused;
    for (const QString &path : OpenPanel::runForArchives(QApplication::activeWindow()))
        if (!applicationOpenFile(path))
            refused << path;
    showRefusedFiles(refused);
}

void AppDelegate::openRecentDocument(const QString &path)
{
    const OpeningStep step(m_windowsAtStepStart, m_windowsOpened);
    applicationOpenFile(path);
}

// The presenter is shared by the whole process, not kept for each delegate; passing an empty
// function brings the built-in editor back.
void AppDelegate::setLocalizerPresenter(std::function<void()> presenter)
{
    localizerPresenter() = std::move(presenter);
}

void AppDelegate::showLocalizer()
{
    if (localizerPresenter()) {
        // The first pair of parentheses fetches the stored function, the second calls it.
        localizerPresenter()();
        return;
    }
    localizer()->showWindow();
}

QXLocalizer *AppDelegate::localizer()
{
    if (!m_localizer)
        m_localizer = new QXLocalizer(this);
    return m_localizer;
}

void AppDelegate::openSupportWebsite()
{
    const QUrl url = WebAddress::forKey(QString::fromLatin1(webAddressKey(MenuAction::OpenSupportWebsite)));
    // An empty address means there is no page to open; the beep tells the user that the menu
    // command was received.
    if (url.isEmpty())
        QApplication::beep();
    else
        Workspace::openUrl(url);
}

void AppDelegate::openManualWebsite()
{
    const QUrl url = WebAddress::forKey(QString::fromLatin1(webAddressKey(MenuAction::OpenManualWebsite)));
    if (url.isEmpty())
        QApplication::beep();
    else
        Workspace::openUrl(url);
}

// News

NewsWindow *AppDelegate::newsWindow()
{
    // The QPointer turns null if the window has been destroyed, so a new one is made then as well
    // as on first use.
    if (!m_newsWindow)
        m_newsWindow = new NewsWindow;
    return m_newsWindow;
}

// Shows the news once for each higher number. With 7 stored, a list carrying 7 or 5 changes
// nothing, while 8 is stored and its page shown. A list that cannot be read, or that has no usable
// number, ends the check without a message.
void AppDelegate::checkForNews()
{
    const QString key = QString::fromLatin1(currentNewsNumberKey);
    // Starts at 0, so on a first run any positive number counts as news.
    if (!UserDefaults::contains(key))
        UserDefaults::setValue(key, 0);
    const std::optional<PlistDictionary> list = NewsFeed::readNewsList();
    if (!list)
        return;
    const PlistValue number = list->value(QStringLiteral("newsUpdateNumber"));
    if (!number.isNumber() || number.isBool())
        return;
    if (number.toInteger() <= UserDefaults::integerForKey(key))
        return;
    // Stored before the page is loaded, so the same number is not announced again at the next
    // start, whatever becomes of the loading.
    UserDefaults::setValue(key, number.toInteger());
    loadNEWS();
    newsWindow()->present();
}

void AppDelegate::loadNEWS()
{
    // Creates the window if need be but does not bring it up; checkForNews() does that afterwards
    // with present().
    newsWindow()->loadNews(NewsFeed::newsPageUrl());
}
