#pragma once

#include "app/MainView.h"
#include "app/MenuAction.h"
#include "app/mainview/QXPreviewPanel.h"
#include "app/mainview/QXSortDescriptor.h"
#include "app/mainview/import/BatchSheet.h"
#include "controls/QXDragAndDropView.h"
#include "controls/lists/QXTableViewDelegate.h"
#include "store/DateFormatter.h"
#include "store/DocumentSelectionLists.h"

#include <QPointer>
#include <QStringList>
#include <memory>

class Document;
class DocumentSheet;
class DocumentsArrayController;
class DocumentsController;
class ImportController;
class QXDragAndDropArrayController;
class GroupSheet;
class GroupsController;
class KalventoDocument;
class KalventoGroup;
class MainViewExports;
class MonitoredFolderControls;
class QDialog;
class QLineEdit;
class QPlainTextEdit;
class BrisvelBeachBallView;
class QAbstractButton;
class QPushButton;
class QSplitter;
class QToolButton;
class QXTableView;
class StartupFolderImport;
class ToolbarActions;
class QXSegmentedControl;
namespace Ui {
class MainView;
class FolderImportSheet;
} // namespace Ui

// The archive window's working view from the layout "MainView": the groups list and the
// documents list of the selected group side by side, the group and document sheets, the
// toolbar segments in the title bar and the preview of the selected document.
//
// The window's popovers are asked for through the signals below, which their presenter
// connects.
class MainViewController : public MainView,
                           public QXTableViewDelegate,
                           public QXPreviewPanelDataSource,
                           public QXPreviewPanelDelegate,
                           public QXPreviewPanelController,
                           public DocumentSelectionLists,
                           public QXDragAndDropViewDelegate
{
    Q_OBJECT
public:
    // The delays of the view's start and of its actions, in seconds.
    static constexpr double titleFocusDelay = 0.36;
    static constexpr double setupDoneSaveDelay = 0.36;
    static constexpr double startupFolderImportDelay = 0.72;
    static constexpr double searchResultDelay = 0.03;

    explicit MainViewController(QObject *parent = nullptr);
    ~MainViewController() override;

    // Outlets.
    QSplitter *mainSplitView() const;
    QWidget *toolbarButtonView() const;
    double toolbarButtonViewOriginX() const { return m_toolbarButtonViewOriginX; }
    QWidget *searchContainerView() const;
    QWidget *infoContainerView() const;
    QWidget *startContainerView() const;
    BrisvelBeachBallView *progressIndicator() const;
    GroupsController *groupsArrayController() const { return m_groups; }
    DocumentsController *documentsArrayController() const { return m_documents; }
    QXTableView *groupsTableView() const;
    QXTableView *documentsTableView() const;
    QPushButton *groupCancelButton() const;
    QPushButton *documentCancelButton() const;
    QPlainTextEdit *notesTextField() const;
    QPlainTextEdit *containerDescriptionTextField() const;
    QLineEdit *containerTitleTextField() const;
    QLineEdit *singleDocumentTitleTextField() const;
    QLineEdit *singleDocumentVoucherTextField() const;
    QLineEdit *batchDocumentsCommentTextField() const;
    QDialog *addGroupSheet() const;
    QDialog *addDocumentSheet() const;
    QDialog *addBatchDocumentsSheet() const;
    QDialog *folderImportSheet() const;
    QXDragAndDropView *simpleDragAndDropView() const;
    QXDragAndDropView *folderDragAndDropView() const;
    QToolButton *searchButton() const;
    QAbstractButton *letsDoItButton() const;
    QXSegmentedControl *actionSegment() const;
    QXSegmentedControl *secondaryActionSegment() const;
    GroupSheet *groupSheet() const { return m_groupSheet; }
    DocumentSheet *documentSheet() const { return m_documentSheet; }
    QXSortDescriptor sortDescriptor() const { return m_sortDescriptor; }
    QString quickLookPath() const { return m_quickLookPath; }
    void setQuickLookPath(const QString &path) { m_quickLookPath = path; }

    ImportController *importController() const { return m_import; }
    QXDragAndDropArrayController *groupsDragController() const { return m_groupsDrag; }
    DocumentsArrayController *documentsDragController() const { return m_documentsDrag; }
    // The batch sheet's values.
    BatchState &batch();
    int batchArrayCount() const;
    QString folderImportString() const { return m_folderImportString; }
    void setFolderImportString(const QString &text) { m_folderImportString = text; }

    // Life cycle: the layout loads (awakeFromNib), then the view takes over the window.
    void awakeFromNib();
    void viewActions() override;
    void setupToolbar() override;
    void applySortDescriptor() override;
    void letsDoIt();

    // A new formatter on every call, dates only: medium style (the exports) and short style.
    static DateFormatter mediumDateFormatter();
    static DateFormatter shortDateFormatter();

    std::shared_ptr<KalventoGroup> currentGroup() const;
    std::shared_ptr<KalventoDocument> currentDocument() const;

    void toolbarActionSegmentAction(int tag) override;
    void toolbarSecondaryActionSegmentAction(int tag) override;
    void showHelpPopover(QWidget *sender);
    void openZelvarWebsite();
    void selectSearchResultForKalventoDocument(const std::shared_ptr<KalventoDocument> &document);

    // The preview.
    void generateQuickLook(QObject *sender) override;
    void generateQuickLookForDocument(KalventoDocument *document);
    void didPressSpacebarForTableView(QXTableView *tableView) override;
    bool acceptsPreviewPanelControl(QXPreviewPanel *panel) override;
    void beginPreviewPanelControl(QXPreviewPanel *panel) override;
    void endPreviewPanelControl(QXPreviewPanel *panel) override;
    int numberOfPreviewItemsInPreviewPanel(QXPreviewPanel *panel) override;
    QString previewPanelPreviewItemPathAtIndex(QXPreviewPanel *panel, int index) override;
    QString previewPanelPreviewItemWarningAtIndex(QXPreviewPanel *panel, int index) override;
    bool previewPanelHandleEvent(QXPreviewPanel *panel, QKeyEvent *event) override;

    // The split view.
    double splitViewConstrainMinCoordinate(double proposedMinimum, int divider) const;
    double splitViewConstrainMaxCoordinate(int divider) const;
    void alignToolbarButtonView();

    // Menu enabling by action name ("addDocument:", "createFileCopy:", ...), from the archive's
    // action table.
    bool validateUserInterfaceItem(const QString &action) const override;
    bool validateToolbarItem(const QString &action) const override;
    ToolbarActions *toolbarActions() const { return m_toolbarActions; }

    // Groups and documents.
    void addGroup(QObject *sender) override;
    void editGroup(QObject *sender) override;
    void deleteGroup(QObject *sender) override;
    void closeAddGroupSheet();
    void cancelAddGroupSheet();
    void editDocument(QObject *sender) override;
    void deleteDocument(QObject *sender) override;
    void closeAddDocumentSheet();
    void cancelAddDocumentSheet();
    void rearrangeDocuments();
    void updateDocumentsCount();
    QStringList allTags() const;
    QStringList tokenFieldCompletionsForSubstring(const QString &substring) const;
    // Opens the document sheet for the selected document; after an import with Cancel shown.
    void showDocumentSheet(bool showCancel);

    // The import and export roads.
    void addFolderGroup(QObject *sender) override;
    void exportGroup(QObject *sender) override;
    void addDocument(QObject *sender) override;
    void createFileCopy(QObject *sender) override;
    void addBatchDocuments(QObject *sender) override;
    void exportDocument(QObject *sender) override;
    void viewReceivedDroppedFiles(QXDragAndDropView *view, const QList<QByteArray> &paths) override;
    // The road of a finished scan (the scanner window calls it).
    Q_INVOKABLE void addScanDocumentWithURL(const QUrl &url);
    void createFolderGroupFromFolderPath(const QByteArray &path);
    void exportLogAction(QObject *sender) override;
    MainViewExports *exports() const { return m_exports; }

    // The sweep of the monitored folders when the view has taken over the window.
    virtual void doTheStartupFolderImport();
    StartupFolderImport *startupFolderImport() const { return m_startupFolderImport; }
    // The current group's monitored-folder check box and button.
    MonitoredFolderControls *monitoredFolderControls() const { return m_monitoredFolderControls; }

    bool hasSelectedGroup() const override;
    bool hasSelectedDocument() const override;

    // The selections the archive saves and restores.
    qint64 groupsSelectionIndex() const override;
    qint64 documentsSelectionIndex() const override;
    void removeAllSelections() override;
    void selectGroupRow(qint64 row) override;
    void selectDocumentRow(qint64 row) override;

signals:
    void searchPopoverRequested(QWidget *anchor);
    void documentInfoPopoverRequested(QWidget *anchor);
    void sortOrderPopoverRequested(QWidget *anchor);
    void helpPopoverRequested(int tag, QWidget *anchor);

protected:
    QWidget *loadView() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void groupsSelectionChanged();
    void documentsSelectionChanged();
    void updateSplitLimits();
    void fitToolbarButtonView();
    void markChanged();
    QWidget *archiveWindow() const;
    bool isKeyWindow() const;
    bool answersAction(const QString &action, bool keyWindow) const;
    bool toolbarItemEnabled(MenuAction action) const;
    void performToolbarItem(MenuAction action);
    void showContainer();
    void writeLogEntry(KalventoDocument &document, int kind);
    QImage rowImageOf(KalventoDocument *document) const;

    std::unique_ptr<Ui::MainView> m_ui;
    std::unique_ptr<Ui::FolderImportSheet> m_folderImportUi;
    QPointer<QWidget> m_view;
    QPointer<QDialog> m_folderImportSheet;
    GroupsController *m_groups;
    DocumentsController *m_documents;
    ImportController *m_import;
    QXDragAndDropArrayController *m_groupsDrag;
    DocumentsArrayController *m_documentsDrag;
    MainViewExports *m_exports;
    GroupSheet *m_groupSheet = nullptr;
    DocumentSheet *m_documentSheet = nullptr;
    StartupFolderImport *m_startupFolderImport = nullptr;
    MonitoredFolderControls *m_monitoredFolderControls = nullptr;
    ToolbarActions *m_toolbarActions = nullptr;
    QPointer<QWidget> m_observedWindow;
    // The archive the selections were registered with; it may go first when a window closes.
    QPointer<Document> m_selectionsArchive;
    double m_toolbarButtonViewOriginX = 0;
    QXSortDescriptor m_sortDescriptor;
    QString m_quickLookPath;
    QString m_folderImportString;
};
