#pragma once

#include "app/MenuAction.h"

#include <QObject>
#include <QPointer>
#include <functional>

class Document;
class MainMenu;
class MainView;
class QWidget;
class QXViewSwappableBox;
class QXWindow;
class RepeatingTimer;
class WelcomeView;
namespace Ui {
class Document;
}

// The window side of an archive: its window from the layout "Document", the welcome view and
// then the main view, the window's edited mark, the autosave timer, the fonts, the menu
// enabling and the menu actions passed on to the main view, and the close sequence that
// releases the open lock and saves. The Document stays free of widgets; it knows this
// controller as its docWindowController.
class DocumentWindowController : public QObject
{
    Q_OBJECT
public:
    // The autosave interval and the window-start delays, in seconds.
    static constexpr double autosaveInterval = 360.0;
    static constexpr double welcomeDelay = 0.7;
    static constexpr double closeDelay = 0.36;
    static constexpr double updateCheckDelay = 9.0;
    static constexpr double transitionDuration = 0.35;
    static constexpr double welcomeStartProgress = 0.01;
    static constexpr double welcomeProgressStep = 0.0109;

    using Presenter = std::function<void(Document *document)>;

    // Made for `document`, which owns it.
    explicit DocumentWindowController(Document *document);
    ~DocumentWindowController() override;

    static DocumentWindowController *forDocument(const Document *document);

    Document *document() const { return m_document; }
    QXWindow *window() const;
    MainMenu *mainMenu() const { return m_mainMenu; }

    // Loads the window (the window-load sequence runs then) and shows it.
    void showWindow();
    void windowControllerDidLoadNib();
    void setupViews();
    void showWelcomeView();
    void doTheEndWelcome();
    void uiTimerFired();
    void endWelcome();
    void showMainView() {}

    // The window's edited mark.
    void setDocumentEdited(bool edited);
    bool isDocumentEdited() const { return m_documentEdited; }
    // The archive shows no name of its own in the window manager's title bar beyond the title.
    QString displayName() const { return QString(); }
    // The name offered for an untitled archive: the container's title.
    QString defaultDraftName() const;
    // The save panel's name field: the container's title when the field is empty.
    QString prepareSavePanel(const QString &nameFieldText) const;

    // The user asked to close: 0.36 s later the lock is released, the archive saved and the
    // window closed, unless the save failed (then the window stays, with its changes).
    void shouldCloseWindowController();
    bool isClosing() const { return m_closeScheduled; }

    // Menu enabling from the archive's action table: the window's rule and the main view's
    // validateUserInterfaceItem must both hold.
    bool validateUserInterfaceItem(MenuAction action) const;
    // The same for the toolbar, whose window counts as key: a click on it makes it so.
    bool validateToolbarItem(MenuAction action) const;
    // Runs the action's handler; the application answers the actions the table does not hold.
    void perform(MenuAction action);

    void closeWindow();
    void saveDocument();
    void showPreferencesWindow();
    void showScannerSheet();
    void mainViewNewGroupAction();
    void mainViewNewFolderGroupAction();
    void mainViewEditGroupAction();
    void mainViewDeleteGroupAction();
    void mainViewExportGroupAction();
    void mainViewNewDocumentAction();
    void mainViewEditDocumentAction();
    void mainViewDeleteDocumentAction();
    void mainViewCopyDocumentAction();
    void mainViewCreateFileCopyAction();
    void mainViewQuickLookDocumentAction();
    void mainViewNewBatchDocumentsAction();
    void mainViewApplySortDescriptor();
    void exportDocument();
    void exportLogAction();

    // Who opens the preferences window and the scanner window of an archive.
    static void setPreferencesWindowPresenter(Presenter presenter);
    static void setScannerSheetPresenter(Presenter presenter);
    // The menu actions the application answers (new, open, quit, help).
    static void setApplicationActionPerformer(std::function<void(MenuAction)> performer);
    // Who opens an archive chosen in the recent-archives menu.
    static void setRecentDocumentOpener(std::function<void(const QString &path)> opener);

    WelcomeView *welcomeView() const;
    MainView *mainView() const;
    RepeatingTimer *autosaveTimer() const;
    RepeatingTimer *welcomeTimer() const;
    double welcomeDuration() const { return m_welcomeDuration; }
    QWidget *docView() const;
    QWidget *titlebarView() const;
    QXViewSwappableBox *swappableBox() const;
    // The key window, as the menu enabling sees it.
    bool isKeyWindow() const;

signals:
    void mainViewLoaded();
    void windowClosed();

private:
    bool isEnabled(MenuAction action, bool forToolbar) const;
    void loadWindow();
    void finishClosing();
    void updateWindowTitle();
    void autosaveTimerFired();
    void showSaveError(const QString &description, const QString &reason);

    Document *m_document;
    QPointer<QXWindow> m_window;
    Ui::Document *m_ui = nullptr;
    MainMenu *m_mainMenu = nullptr;
    QPointer<WelcomeView> m_welcomeView;
    QPointer<MainView> m_mainView;
    QPointer<RepeatingTimer> m_autosaveTimer;
    QPointer<RepeatingTimer> m_welcomeTimer;
    double m_welcomeDuration = 0.0;
    bool m_documentEdited = false;
    bool m_closeScheduled = false;
    bool m_closed = false;
};
