#pragma once

#include "app/MenuAction.h"
#include "platform/Dispatch.h"
#include "store/DocumentError.h"
#include "store/OpenLock.h"
#include "store/OpenLockUserInterface.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

class BaseDocument;
class Document;
class DocumentController;
class NewsWindow;
class QUrl;
class QWidget;
class QXLocalizer;

// The application's delegate: start-up (reopening the most recent archive or making a new
// one, archives handed over by the command line or the file manager, the news), the
// application-wide menu actions, and the quit chain that saves every changed archive, with its
// open lock released, before the application may end.
class AppDelegate : public QObject, public OpenLockUserInterface
{
    Q_OBJECT
public:
    enum class TerminateReply { TerminateCancel, TerminateNow, TerminateLater };

    static constexpr double newsDelay = 1.08;
    static constexpr double quitSaveDelay = 0.36;
    // How often the quit looks again at an archive whose window is closing.
    static constexpr double closingCheckDelay = 0.1;
    static constexpr const char *currentNewsNumberKey = "currentNewsNumber";
    static constexpr const char *lastWindowClosingAllowedKey = "lastWindowClosingAllowed";
    static constexpr const char *brisvelsCompanyCheckKey = "brisvelsCompanyCheck";

    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;
    static AppDelegate *shared();

    // Start-up: will-finish, the handed-over archives (or the most recent or a new one),
    // did-finish.
    void launch(const QStringList &paths);
    void applicationWillFinishLaunching();
    bool applicationShouldOpenUntitledFile();
    void applicationDidFinishLaunching();
    // An archive handed over by the system: only a "kvtdoc" path is taken.
    bool applicationOpenFile(const QString &path);
    // The program was started again: its paths, or without any a new archive when no window
    // is open (else the windows come to the front).
    void applicationReopen(const QStringList &paths);
    bool applicationHasStarted() const { return m_applicationHasStarted; }
    DocumentController *documentController() const { return m_documentController; }

    // Windows and quitting.
    bool applicationShouldTerminateAfterLastWindowClosed() const;
    TerminateReply applicationShouldTerminate();
    void documentDidSave(Document *document, bool didSave, int contextInfo,
                         const std::optional<DocumentError> &error = std::nullopt);
    void terminateByHand();
    // The application's own termination request: asks applicationShouldTerminate().
    void terminate();
    void replyToApplicationShouldTerminate(bool shouldTerminate);
    bool isTerminationPending() const { return m_terminationPending; }
    bool hasTerminated() const { return m_hasTerminated; }
    void applicationWillTerminate() {}
    // The user would rather quit than take over an archive's lock.
    void delayedQuit() override;
    Document::LockAnswer askToTakeOverOpenLock(const Document::LockAlert &alert) override;
    // The event loop is ending without the quit chain (the session manager ended the program):
    // every changed archive is saved at once, its lock released.
    void saveBeforeUnexpectedExit();
    // What ending the application means; the event loop's end unless a test sets its own.
    void setTerminationHandler(std::function<void()> handler) { m_terminationHandler = std::move(handler); }

    // Menu actions.
    void performApplicationAction(MenuAction action);
    void newDocument();
    void openDocument();
    void openRecentDocument(const QString &path);
    void showLocalizer();
    static void setLocalizerPresenter(std::function<void()> presenter);
    void openSupportWebsite();
    void openManualWebsite();

    // News.
    void checkForNews();
    void loadNEWS();
    NewsWindow *newsWindow();
    // The localisation editor, made on first use and kept for the rest of the process.
    QXLocalizer *localizer();

signals:
    void archiveWindowShown();

private:
    void documentAdded(BaseDocument *document, bool display);
    void documentRemoved(BaseDocument *document);
    void saveDocumentWithDelegate(Document *document, int contextInfo);
    void releaseLockForQuit(Document *document);
    void restoreLocksAfterCancelledQuit();
    void cancelScheduledQuitSaves();
    void scheduleQuitSave(Document *document, int contextInfo);
    void continueQuitChain(int position);
    bool wasSavedByQuit(const Document *document) const;
    static bool isWindowClosing(const Document *document);
    void showRefusedFiles(const QStringList &paths);
    // An alert about files being opened: at the next turn, after the windows that the same step
    // opens, as a sheet of the last of them (else of the active window), so that no window
    // opened after it hides it.
    void presentAboveOpenedWindows(std::function<void(QWidget *window)> present);
    void reopeningFailed(const QUrl &url, const DocumentError &error);
    void finishTermination();
    QList<Document *> openArchives() const;

    // The lock fields an archive had before the quit chain released them.
    struct ReleasedLock
    {
        QPointer<Document> document;
        OpenLock lock;
    };

    DocumentController *m_documentController = nullptr;
    QPointer<NewsWindow> m_newsWindow;
    QPointer<QXLocalizer> m_localizer;
    QPointer<QWidget> m_lastOpenedWindow;
    int m_windowsOpened = 0;
    int m_windowsAtStepStart = -1; // while a step opens files

    bool m_applicationHasStarted = false;
    bool m_terminationPending = false;
    bool m_hasTerminated = false;
    bool m_lockQuitChosen = false;
    std::function<void()> m_terminationHandler;
    QList<DispatchToken> m_quitSaves;
    // The quit's saves run one at a time; a save panel keeps the event loop turning meanwhile.
    int m_quitSavesWaiting = 0;
    bool m_quitSaveRunning = false;
    QList<QPointer<Document>> m_savedByQuit;
    QList<ReleasedLock> m_releasedLocks;
};
