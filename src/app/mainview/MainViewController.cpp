/*
 * Runs the main view of an archive: loadView builds the widgets, connects them and fills the lists
 * from the container. The selection is the state most methods share. A newly selected group is
 * handed to the documents controller, and the selected document in turn drives the toolbar, the
 * preview panel and the document sheet. Import, export, dragging and monitored folders are passed
 * on to helper objects. loadView has to run before the sheets are used, whereas the outlets may be
 * asked earlier and then answer null.
 */
#include "app/mainview/MainViewController.h"
#include "app/mainview/popovers/PopoverPresenter.h"
#include "controls/BrisvelBeachBallView.h"

#include "app/Alert.h"
#include "app/ArchiveActions.h"
#include "app/DocumentWindowController.h"
#include "app/ZelvarWebsite.h"
#include "app/mainview/DocumentRowImageCache.h"
#include "app/mainview/DocumentSheet.h"
#include "app/mainview/DocumentsArrayController.h"
#include "app/mainview/DocumentsController.h"
#include "app/mainview/GroupSheet.h"
#include "app/mainview/GroupsController.h"
#include "app/mainview/LayoutLocalizer.h"
#include "app/mainview/ListCellLayouts.h"
#include "app/mainview/MainSplitRules.h"
#include "app/mainview/QXDragAndDropArrayController.h"
#include "app/mainview/TagCompletion.h"
#include "app/mainview/ToolbarActions.h"
#include "app/mainview/export/MainViewExports.h"
#include "app/mainview/folders/MonitoredFolderControls.h"
#include "app/mainview/folders/StartupFolderImport.h"
#include "app/mainview/import/ImportController.h"
#include "controls/lists/QXGenericTableCellView.h"
#include "controls/lists/QXTableView.h"
#include "controls/localize/Localize.h"
#include "controls/localize/QXMenu.h"
#include "controls/localize/QXSegmentedControl.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/Dispatch.h"
#include "platform/LocalFiles.h"
#include "platform/NotificationCenter.h"
#include "platform/Workspace.h"
#include "store/ArchiveDeletion.h"
#include "store/Document.h"
#include "store/KalventoContainer.h"
#include "store/KalventoDocument.h"
#include "store/KalventoDocumentRecord.h"
#include "store/KalventoGroup.h"
#include "store/KalventoPreferences.h"
#include "ui_FolderImportSheet.h"
#include "ui_MainView.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QSplitter>
#include <QUrl>
#include <cmath>

namespace {

// Ties a table to its cell, its model and the controller's selection model. setModel gives a view
// a fresh selection model of its own, so setSelectionModel has to come after it; in the other
// order the table and the controller would follow different selections.
void setUpList(QXTableView *table, QXGenericTableCellView *cell, QAbstractItemModel *model,
               QItemSelectionModel *selection)
{
    // A table without the property gives 0, which replaces the value the cell was built with.
    cell->setHighlightKind(table->property("highlightKind").toInt());
    table->setModel(model);
    table->setSelectionModel(selection);
    table->setItemDelegate(cell);
    // ListController reads the selection through selectedRows(), which reports a row just when the
    // whole of it is selected.
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    // Rows have one fixed height taken from the cell, so the table need not measure contents: 46
    // for groups, 58 for documents.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(cell->rowHeight());
    table->awakeFromNib();
}

} // namespace

// The drag controllers receive m_groups and m_documents as arguments, so those two must be
// initialised first. C++ follows the order of declaration in the class, not the order of this
// list, and the two have to agree.
MainViewController::MainViewController(QObject *parent)
    : MainView(parent)
    , m_groups(new GroupsController(this))
    , m_documents(new DocumentsController(this))
    , m_import(new ImportController(this))
    , m_groupsDrag(new QXDragAndDropArrayController(m_groups, m_documents, this))
    , m_documentsDrag(new DocumentsArrayController(m_documents, this))
    , m_exports(new MainViewExports(this))
{
    m_groupsDrag->setFolderDropHandler([this](const QByteArray &path) { createFolderGroupFromFolderPath(path); });
    // The handler is not told which groups were involved, so the counts of all groups are
    // announced.
    m_groupsDrag->setDocumentMovedHandler([this] { updateDocumentsCount(); });
}

MainViewController::~MainViewController()
{
    // The panel is shared and may outlive this view. It is asked for just when it exists, so that
    // closing an archive does not create one, and its controller, data source and delegate are
    // taken back where they still point here. Another view may have taken over in the meantime.
    if (QXPreviewPanel::sharedPreviewPanelExists()) {
        QXPreviewPanel *panel = QXPreviewPanel::sharedPreviewPanel();
        if (panel->currentController() == this)
            panel->updateController(nullptr);
        if (panel->dataSource() == this)
            panel->setDataSource(nullptr);
        if (panel->delegate() == this)
            panel->setDelegate(nullptr);
    }
    // The archive that awakeFromNib registered this view with, remembered apart from document(),
    // so the registration is taken back where it was made.
    if (m_selectionsArchive)
        m_selectionsArchive->setSelectionLists(nullptr);
    if (m_observedWindow)
        m_observedWindow->removeEventFilter(this);
}

// Outlets -------------------------------------------------------------------------------------

QSplitter *MainViewController::mainSplitView() const
{
    // Null until loadView has made m_ui, so the layout's outlets can be asked at any time.
    return m_ui ? m_ui->mainSplitView : nullptr;
}
QWidget *MainViewController::toolbarButtonView() const
{
    return m_ui ? m_ui->toolbarButtonView : nullptr;
}
QWidget *MainViewController::searchContainerView() const
{
    return m_ui ? m_ui->searchContainerView : nullptr;
}
QWidget *MainViewController::infoContainerView() const
{
    return m_ui ? m_ui->infoContainerView : nullptr;
}
QWidget *MainViewController::startContainerView() const
{
    return m_ui ? m_ui->startContainerView : nullptr;
}
BrisvelBeachBallView *MainViewController::progressIndicator() const
{
    return m_ui ? m_ui->progressIndicator : nullptr;
}
QXTableView *MainViewController::groupsTableView() const
{
    return m_ui ? m_ui->groupsTableView : nullptr;
}
QXTableView *MainViewController::documentsTableView() const
{
    return m_ui ? m_ui->documentsTableView : nullptr;
}
QPushButton *MainViewController::groupCancelButton() const
{
    // The button belongs to the sheet and not to the layout, so this outlet depends on
    // m_groupSheet. The document outlets below depend on m_documentSheet in the same way.
    return m_groupSheet ? m_groupSheet->cancelButton() : nullptr;
}
QPushButton *MainViewController::documentCancelButton() const
{
    return m_documentSheet ? m_documentSheet->cancelButton() : nullptr;
}
QPlainTextEdit *MainViewController::notesTextField() const
{
    return m_documentSheet ? m_documentSheet->notesField() : nullptr;
}
QPlainTextEdit *MainViewController::containerDescriptionTextField() const
{
    return m_ui ? m_ui->containerDescriptionTextField : nullptr;
}
QLineEdit *MainViewController::containerTitleTextField() const
{
    return m_ui ? m_ui->containerTitleTextField : nullptr;
}
QLineEdit *MainViewController::singleDocumentTitleTextField() const
{
    return m_documentSheet ? m_documentSheet->titleField() : nullptr;
}
QLineEdit *MainViewController::singleDocumentVoucherTextField() const
{
    return m_documentSheet ? m_documentSheet->voucherField() : nullptr;
}
QLineEdit *MainViewController::batchDocumentsCommentTextField() const
{
    return m_import->batchSheet() ? m_import->batchSheet()->commentField() : nullptr;
}
QDialog *MainViewController::addGroupSheet() const
{
    return m_groupSheet ? m_groupSheet->window() : nullptr;
}
QDialog *MainViewController::addDocumentSheet() const
{
    return m_documentSheet ? m_documentSheet->window() : nullptr;
}
QDialog *MainViewController::addBatchDocumentsSheet() const
{
    return m_import->batchSheet() ? m_import->batchSheet()->window() : nullptr;
}

BatchState &MainViewController::batch()
{
    return m_import->batch();
}

int MainViewController::batchArrayCount() const
{
    return m_import->batchArrayCount();
}
QDialog *MainViewController::folderImportSheet() const
{
    return m_folderImportSheet;
}
QXDragAndDropView *MainViewController::simpleDragAndDropView() const
{
    return m_ui ? m_ui->simpleDragAndDropView : nullptr;
}
QXDragAndDropView *MainViewController::folderDragAndDropView() const
{
    return m_ui ? m_ui->folderDragAndDropView : nullptr;
}
QToolButton *MainViewController::searchButton() const
{
    return m_ui ? m_ui->searchButton : nullptr;
}
QAbstractButton *MainViewController::letsDoItButton() const
{
    return m_ui ? m_ui->letsDoItButton : nullptr;
}
QXSegmentedControl *MainViewController::actionSegment() const
{
    return m_ui ? m_ui->toolbarActionSegment : nullptr;
}
QXSegmentedControl *MainViewController::secondaryActionSegment() const
{
    return m_ui ? m_ui->toolbarSecondaryActionSegment : nullptr;
}

// Life cycle ----------------------------------------------------------------------------------

QWidget *MainViewController::loadView()
{
    auto *view = new QWidget;
    m_view = view;
    m_ui = std::make_unique<Ui::MainView>();
    m_ui->setupUi(view);
    setToolbarView(m_ui->toolbarView);
    setToolbarSegments(m_ui->toolbarActionSegment, m_ui->toolbarSecondaryActionSegment);

    // setItemDelegate does not take ownership of a delegate, so the cell gets the table as its
    // parent and goes away with it.
    setUpList(m_ui->groupsTableView, ListCellLayouts::makeGroupCellView(m_ui->groupsTableView),
              m_groups->arrangedObjects(), m_groups->selectionModel());
    setUpList(m_ui->documentsTableView, ListCellLayouts::makeDocumentCellView(m_ui->documentsTableView),
              m_documents->arrangedObjects(), m_documents->selectionModel());
    m_ui->groupsTableView->setQlDelegate(this);
    m_ui->documentsTableView->setQlDelegate(this);
    // Both zones report to this one delegate; viewReceivedDroppedFiles tells them apart by
    // comparing pointers.
    for (QXDragAndDropView *zone : {m_ui->simpleDragAndDropView, m_ui->folderDragAndDropView}) {
        zone->setDelegate(this);
        zone->setDocumentsTableView(m_ui->documentsTableView);
        zone->setGroupsTableView(m_ui->groupsTableView);
    }
    m_groupsDrag->setDocument(document());
    m_groupsDrag->setTableViews(m_ui->groupsTableView, m_ui->documentsTableView);
    m_documentsDrag->setTableView(m_ui->documentsTableView);

    // With factors 0 and 1 the groups pane keeps its width when the window grows, and the
    // documents pane takes the extra room.
    m_ui->mainSplitView->setStretchFactor(0, 0);
    m_ui->mainSplitView->setStretchFactor(1, 1);
    // 0 + 229 = 229 pixels. The maximum depends on the window's width and follows in
    // updateSplitLimits.
    m_ui->groupsPane->setMinimumWidth(int(splitViewConstrainMinCoordinate(0, 0)));
    m_ui->mainSplitView->setSizes({260, 740});
    connect(m_ui->mainSplitView, &QSplitter::splitterMoved, this, &MainViewController::alignToolbarButtonView);

    m_groupSheet = new GroupSheet(view);
    // The sheet asks for completions through this callback, so the tags are collected when the
    // user types and not when the sheet is made.
    m_documentSheet = new DocumentSheet(
        view, [this](const QString &substring) { return tokenFieldCompletionsForSubstring(substring); });
    connect(m_groupSheet->okButton(), &QPushButton::clicked, this, &MainViewController::closeAddGroupSheet);
    connect(m_groupSheet->cancelButton(), &QPushButton::clicked, this, &MainViewController::cancelAddGroupSheet);
    connect(m_documentSheet->okButton(), &QPushButton::clicked, this, &MainViewController::closeAddDocumentSheet);
    connect(m_documentSheet->cancelButton(), &QPushButton::clicked, this, &MainViewController::cancelAddDocumentSheet);
    // Both callbacks are evaluated at the time of use. As long as the group sheet holds a group,
    // that group is meant, otherwise the selected one.
    m_monitoredFolderControls = new MonitoredFolderControls(
        document(), [this] { return m_groupSheet->group() ? m_groupSheet->group() : currentGroup(); },
        [this] { return archiveWindow(); }, this);
    connect(m_groupSheet, &GroupSheet::selectFolderPathRequested, m_monitoredFolderControls,
            &MonitoredFolderControls::selectFolderPath);
    connect(m_groupSheet, &GroupSheet::changeFolderPathRequested, m_monitoredFolderControls,
            &MonitoredFolderControls::changeFolderPath);
    m_startupFolderImport = new StartupFolderImport(this);
    // The button is captured by value, as the loop variable is gone when the click comes.
    // showHelpPopover reads the button's tag property to know which help is wanted.
    for (QToolButton *help : {m_groupSheet->helpButton(), m_documentSheet->helpButton(), m_ui->helpButton})
        connect(help, &QToolButton::clicked, this, [this, help] { showHelpPopover(help); });

    m_import->setUpSheets(view);
    connect(m_import->batchSheet()->helpButton(), &QToolButton::clicked, this,
            [this] { showHelpPopover(m_import->batchSheet()->helpButton()); });
    m_folderImportSheet = new SheetWindow(view);
    m_folderImportUi = std::make_unique<Ui::FolderImportSheet>();
    m_folderImportUi->setupUi(m_folderImportSheet);
    // Must be set before the next line, or the label's text would be remembered and looked up as a
    // key.
    m_folderImportUi->folderImportStringLabel->setProperty("noLocalize", true);
    LayoutLocalizer::localizeTreeAndFollow(m_folderImportSheet);
    new PopoverPresenter(this);

    connect(m_ui->addGroupButton, &QToolButton::clicked, this, [this] { addGroup(this); });
    connect(m_ui->searchButton, &QToolButton::clicked, this,
            [this] { emit searchPopoverRequested(m_ui->searchButton); });
    connect(m_ui->infoButton, &QToolButton::clicked, this,
            [this] { emit documentInfoPopoverRequested(m_ui->infoButton); });
    connect(m_ui->sortOrderButton, &QToolButton::clicked, this,
            [this] { emit sortOrderPopoverRequested(m_ui->sortOrderButton); });
    connect(m_ui->letsDoItButton, &QAbstractButton::clicked, this, &MainViewController::letsDoIt);
    // textEdited reports typing but not setText, so showing a container's title does not write it
    // back.
    connect(m_ui->containerTitleTextField, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (document() && document()->container())
            document()->container()->setValue(QStringLiteral("containerTitle"), text);
    });
    // QPlainTextEdit has no signal for typing alone; textChanged also comes when code sets the
    // text. Comparing with the stored description avoids writing a value that is already there.
    connect(m_ui->containerDescriptionTextField, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_ui->containerDescriptionTextField->toPlainText();
        if (document() && document()->container() && document()->container()->containerDescription() != text)
            document()->container()->setValue(QStringLiteral("containerDescription"), text);
    });

    LayoutLocalizer::localizeTreeAndFollow(view);
    LayoutLocalizer::localizeTreeAndFollow(m_ui->toolbarView);

    awakeFromNib();

    // The laid-out position has to be read before alignToolbarButtonView moves the buttons for the
    // first time, because later positions are computed from it.
    m_toolbarButtonViewOriginX = m_ui->toolbarButtonView ? m_ui->toolbarButtonView->x() : 0;
    // eventFilter waits for this widget's layout requests in order to fit it again.
    if (m_ui->toolbarButtonView)
        m_ui->toolbarButtonView->installEventFilter(this);
    const std::shared_ptr<KalventoPreferences> preferences = document() ? document()->preferences() : nullptr;
    // While the setup is not done, the title is focused and selected, so typing replaces it at
    // once. m_ui is tested again when the delay is over, because other code has run in between.
    if (!preferences || !preferences->isSetupDone()) {
        dispatchAfter(titleFocusDelay, this, [this] {
            if (!m_ui)
                return;
            m_ui->containerTitleTextField->setFocus(Qt::OtherFocusReason);
            m_ui->containerTitleTextField->selectAll();
        });
    }
    return view;
}

void MainViewController::awakeFromNib()
{
    // The layout's half-point nudges of the toolbar containers have no meaning on a pixel grid.
    connect(m_ui->groupsTableView, &QAbstractItemView::doubleClicked, this, [this] { editGroup(this); });
    connect(m_ui->documentsTableView, &QAbstractItemView::doubleClicked, this, [this] { editDocument(this); });
    // Connected before showContainer fills the list, so that the first group selected there
    // already reaches the documents list.
    connect(m_groups, &ListController::selectionIndexesChanged, this, &MainViewController::groupsSelectionChanged);
    connect(m_documents, &ListController::selectionIndexesChanged, this,
            &MainViewController::documentsSelectionChanged);

    showContainer();
    if (document()) {
        // The lists are registered before setSelectionIndex is called on the archive.
        // m_selectionsArchive notes where the destructor has to withdraw them.
        m_selectionsArchive = document();
        document()->setSelectionLists(this);
        document()->setSelectionIndex();
    }
    m_groups->rearrangeObjects();
}

void MainViewController::showContainer()
{
    Document *archive = document();
    // Without an archive the list gets a null container, and the title and description below
    // become empty.
    m_groups->setContainer(archive ? archive->container() : nullptr);
    const std::shared_ptr<KalventoContainer> container = archive ? archive->container() : nullptr;
    // Filling the description would emit textChanged and run the handler from loadView. The
    // blockers end with the function, so later typing is heard again.
    const QSignalBlocker titleBlocker(m_ui->containerTitleTextField);
    const QSignalBlocker descriptionBlocker(m_ui->containerDescriptionTextField);
    m_ui->containerTitleTextField->setText(container ? container->containerTitle() : QString());
    m_ui->containerDescriptionTextField->setPlainText(container ? container->containerDescription() : QString());
    const std::shared_ptr<KalventoPreferences> preferences = archive ? archive->preferences() : nullptr;
    // Shown just while there are preferences that say the setup is not done; letsDoIt hides it for
    // good.
    m_ui->letsDoItButton->setVisible(preferences && !preferences->isSetupDone());
}

void MainViewController::viewActions()
{
    MainView::viewActions();
    // The event filter has to sit on the window that holds the view now. The comparison makes
    // repeated calls harmless and moves the filter if the view has changed windows.
    if (m_view && m_view->window() != m_observedWindow) {
        if (m_observedWindow)
            m_observedWindow->removeEventFilter(this);
        m_observedWindow = m_view->window();
        m_observedWindow->installEventFilter(this);
    }
    // The limits come first, because they may change the width of the groups pane, from which the
    // position of the buttons is computed.
    updateSplitLimits();
    alignToolbarButtonView();
    applySortDescriptor();
    dispatchAfter(startupFolderImportDelay, this, [this] { doTheStartupFolderImport(); });
}

void MainViewController::setupToolbar()
{
    QXSegmentedControl *action = actionSegment();
    QXSegmentedControl *secondary = secondaryActionSegment();
    if (!action || !secondary)
        return;
    // Tags equal the segment positions. The two segment slots receive the tag, so they must be
    // kept in step with these numbers.
    for (QXSegmentedControl *segments : {action, secondary}) {
        segments->setSegmentCount(2);
        segments->setTag(0, 0);
        segments->setTag(1, 1);
    }
    // A repeated call would otherwise connect a second time, and one click would act twice.
    // Qt::UniqueConnection works for member function slots like these, not for lambdas.
    connect(action, &QXSegmentedControl::segmentActivated, this, &MainViewController::toolbarActionSegmentAction,
            Qt::UniqueConnection);
    connect(secondary, &QXSegmentedControl::segmentActivated, this,
            &MainViewController::toolbarSecondaryActionSegmentAction, Qt::UniqueConnection);

    action->setLabel(QStringLiteral("NEW_MAIN_BUTTON"), 0);
    action->setImage(QIcon::fromTheme(QStringLiteral("list-add")), 0);
    // The menu, the validated segments and the observer are made once; the labels and images
    // further down are set on each call.
    if (!m_toolbarActions) {
        m_toolbarActions = new ToolbarActions([this](MenuAction item) { return toolbarItemEnabled(item); },
                                              [this](MenuAction item) { performToolbarItem(item); }, this);
        auto *menu = new QXMenu(QString(), action);
        // The first strings are localisation keys. They become visible titles when localize() runs
        // on the filled menu.
        const QList<QPair<const char *, MenuAction>> newItems = {
            {"NEW_GROUP_TITLE", MenuAction::MainViewNewGroup},
            {"Select File", MenuAction::MainViewNewDocument},
            {"NEW_BATCH_LABEL", MenuAction::MainViewNewBatchDocuments},
            {"Select Folder", MenuAction::MainViewNewFolderGroup}};
        for (const auto &[key, item] : newItems)
            m_toolbarActions->addMenuItem(menu, QString::fromLatin1(key), item);
        menu->localize();
        // Segment 0 works through this menu, which is why toolbarActionSegmentAction ignores its
        // tag.
        action->setMenu(menu, 0);
        m_toolbarActions->addSegment(action, 1, MenuAction::ShowScannerSheet);
        m_toolbarActions->addSegment(secondary, 0, MenuAction::MainViewQuickLookDocument);
        m_toolbarActions->addSegment(secondary, 1, MenuAction::MainViewCreateFileCopy);
        // The segments re-localise first (they listen from their making); then they get room.
        NotificationCenter::defaultCenter().addObserver(m_ui->toolbarButtonView,
                                                        QString::fromLatin1(Localize::testNotification),
                                                        [this](const Notification &) { fitToolbarButtonView(); });
    }
    action->setLabel(QStringLiteral("Scanner"), 1);
    action->setImage(QIcon::fromTheme(QStringLiteral("scanner")), 1);
    secondary->setLabel(QStringLiteral("Preview"), 0);
    secondary->setImage(QIcon::fromTheme(QStringLiteral("document-print-preview")), 0);
    secondary->setLabel(QStringLiteral("FILE_COPY_LABEL"), 1);
    secondary->setImage(QIcon::fromTheme(QStringLiteral("edit-copy")), 1);
    // Localising can change the width of the segments, so fitToolbarButtonView comes after it.
    action->localize();
    secondary->localize();
    m_toolbarActions->validate();
    fitToolbarButtonView();
}

void MainViewController::fitToolbarButtonView()
{
    QWidget *buttons = m_ui ? m_ui->toolbarButtonView : nullptr;
    if (!buttons)
        return;
    // Not managed by the toolbar's layout: it takes the size its segments ask for.
    buttons->layout()->activate();
    // The width follows the hint, while the height never drops below the present one: a hint of
    // 180 by 24 in a view 30 high gives 180 by 30.
    buttons->resize(buttons->sizeHint().expandedTo(QSize(0, buttons->height())));
}

void MainViewController::applySortDescriptor()
{
    // Without preferences the order falls back to 0 and the kind to false, so the documents list
    // still gets a descriptor.
    const std::shared_ptr<KalventoPreferences> preferences = document() ? document()->preferences() : nullptr;
    m_sortDescriptor = QXSortDescriptor::forSortOrder(preferences ? preferences->sortOrder() : 0,
                                                      preferences && preferences->sortKind());
    m_documents->setSortDescriptor(m_sortDescriptor);
}

void MainViewController::letsDoIt()
{
    Document *archive = document();
    if (!archive || !archive->preferences())
        return;
    archive->preferences()->setValue(QStringLiteral("isSetupDone"), true);
    m_ui->letsDoItButton->hide();
    // The archive may be closed during the delay. The QPointer is null then, and the late save
    // does nothing.
    QPointer<Document> guarded(archive);
    dispatchAfter(setupDoneSaveDelay, this, [guarded] {
        if (guarded)
            guarded->saveDocument();
    });
}

DateFormatter MainViewController::mediumDateFormatter()
{
    return DateFormatter(DateFormatter::Style::Medium, DateFormatter::Style::None);
}

DateFormatter MainViewController::shortDateFormatter()
{
    return DateFormatter(DateFormatter::Style::Short, DateFormatter::Style::None);
}

std::shared_ptr<KalventoGroup> MainViewController::currentGroup() const
{
    return m_groups->currentGroup();
}

std::shared_ptr<KalventoDocument> MainViewController::currentDocument() const
{
    return m_documents->currentDocument();
}

void MainViewController::toolbarActionSegmentAction(int tag)
{
    // Tag 0 is the segment with the menu and needs no action here; tag 1 is the scanner. A view
    // without a window controller does nothing.
    if (tag != 1 || !document())
        return;
    if (DocumentWindowController *window = DocumentWindowController::forDocument(document()))
        window->showScannerSheet();
}

void MainViewController::toolbarSecondaryActionSegmentAction(int tag)
{
    // The tags are those given in setupToolbar: 0 for the preview, 1 for the file copy.
    if (tag == 1)
        createFileCopy(this);
    else if (tag == 0)
        generateQuickLook(this);
}

void MainViewController::showHelpPopover(QWidget *sender)
{
    // The number of the help text travels in the sender's tag property; a widget without one asks
    // for 0.
    if (sender)
        emit helpPopoverRequested(sender->property("tag").toInt(), sender);
}

void MainViewController::openZelvarWebsite()
{
    ZelvarWebsite::open();
}

void MainViewController::selectSearchResultForKalventoDocument(const std::shared_ptr<KalventoDocument> &result)
{
    if (!result)
        return;
    // The result is captured as a shared pointer, so it stays alive until the delay is over. Owner
    // and rows are looked up then, not now, since the lists may change in between.
    dispatchAfter(searchResultDelay, this, [this, result] {
        const KalventoGroup *owner = result->group();
        const QString parentID = owner ? owner->uniqueID() : QString();
        const QList<std::shared_ptr<KalventoGroup>> groups = m_groups->arrangedGroups();
        for (int index = 0; index < groups.size(); ++index) {
            if (groups[index]->uniqueID() != parentID)
                continue;
            // Selecting the group runs groupsSelectionChanged directly, which hands the group to
            // the documents controller. The arranged documents must therefore be read after this
            // line; before it they would still be those of the previous group.
            m_groups->setSelectionIndex(index);
            const QList<std::shared_ptr<KalventoDocument>> documents = m_documents->arrangedDocuments();
            for (int row = 0; row < documents.size(); ++row) {
                // Compared by identifier, so the result need not be the same object as the one in
                // the list.
                if (documents[row]->uniqueID() == result->uniqueID()) {
                    m_documents->setSelectionIndex(row);
                    break;
                }
            }
            break;
        }
        if (document()) {
            // A widget is closed directly. Another kind of object has close called by name, which
            // requires it to be a slot or an invokable method there.
            if (auto *popover = qobject_cast<QWidget *>(document()->qxPopover()))
                popover->close();
            else if (document()->qxPopover())
                QMetaObject::invokeMethod(document()->qxPopover(), "close");
        }
        // The observers run once more for the selection as it is now.
        documentsSelectionChanged();
    });
}

// Selection observing ------------------------------------------------------------------------

void MainViewController::groupsSelectionChanged()
{
    const std::shared_ptr<KalventoGroup> group = currentGroup();
    // Passed on even when null, so the documents list does not go on showing a group that is no
    // longer selected.
    m_documents->setGroup(group);
    if (group) {
        if (m_ui)
            m_ui->groupsTableView->scrollTo(m_groups->arrangedObjects()->index(m_groups->selectionIndex(), 0));
        // Selecting counts as a change of the archive, whose selection lists this view supplies
        // further down.
        markChanged();
    }
    // Outside the test above, because the buttons also have to be disabled when the selection
    // disappears.
    if (m_toolbarActions)
        m_toolbarActions->validate();
}

void MainViewController::documentsSelectionChanged()
{
    // Validated before the early return, so that losing the last document also updates the
    // toolbar.
    if (m_toolbarActions)
        m_toolbarActions->validate();
    if (!currentDocument())
        return;
    if (m_ui)
        m_ui->documentsTableView->scrollTo(m_documents->arrangedObjects()->index(m_documents->selectionIndex(), 0));
    markChanged();
    // Existence is tested first, so that moving through the list does not create a panel nobody
    // opened.
    if (QXPreviewPanel::sharedPreviewPanelExists() && QXPreviewPanel::sharedPreviewPanel()->isVisible())
        QXPreviewPanel::sharedPreviewPanel()->reloadData();
}

// Preview ------------------------------------------------------------------------------------

void MainViewController::generateQuickLook(QObject *)
{
    const std::shared_ptr<KalventoDocument> selected = currentDocument();
    if (!selected) {
        QApplication::beep();
        return;
    }
    // The list gets the keyboard focus, as the preview follows the row selected there.
    if (m_ui)
        m_ui->documentsTableView->setFocus(Qt::OtherFocusReason);
    generateQuickLookForDocument(selected.get());
}

void MainViewController::generateQuickLookForDocument(KalventoDocument *)
{
    // The same command opens and closes: a visible panel is put away and nothing else happens.
    // What the panel shows comes from the data source methods below, which read the current
    // selection.
    if (QXPreviewPanel::sharedPreviewPanelExists() && QXPreviewPanel::sharedPreviewPanel()->isVisible()) {
        QXPreviewPanel::sharedPreviewPanel()->orderOut();
        return;
    }
    QXPreviewPanel *panel = QXPreviewPanel::sharedPreviewPanel();
    // The controller is announced before the panel appears, and the data is reloaded last, when
    // the panel can ask this view for it.
    panel->updateController(this);
    panel->makeKeyAndOrderFront(m_ui ? view()->window() : nullptr);
    panel->reloadData();
}

void MainViewController::didPressSpacebarForTableView(QXTableView *)
{
    if (currentDocument())
        generateQuickLookForDocument(currentDocument().get());
}

bool MainViewController::acceptsPreviewPanelControl(QXPreviewPanel *)
{
    return true;
}

void MainViewController::beginPreviewPanelControl(QXPreviewPanel *panel)
{
    panel->setDelegate(this);
    panel->setDataSource(this);
    // The first segment loses its label while this view controls the panel; endPreviewPanelControl
    // puts it back.
    if (QXSegmentedControl *action = actionSegment())
        action->setLabel(QString(), 0);
}

void MainViewController::endPreviewPanelControl(QXPreviewPanel *panel)
{
    // Another view may have taken the panel over already, so just the references that still point
    // here are cleared.
    if (panel->delegate() == this)
        panel->setDelegate(nullptr);
    if (panel->dataSource() == this)
        panel->setDataSource(nullptr);
    // Looked up directly, as no localize() of the segment follows that would turn the key into
    // text.
    if (QXSegmentedControl *action = actionSegment())
        action->setLabel(localizedString(QStringLiteral("NEW_MAIN_BUTTON")), 0);
}

int MainViewController::numberOfPreviewItemsInPreviewPanel(QXPreviewPanel *)
{
    // The documents list allows one selected row.
    return currentDocument() ? 1 : 0;
}

QString MainViewController::previewPanelPreviewItemPathAtIndex(QXPreviewPanel *, int)
{
    // With nothing selected the path is empty, matching the item count of 0 above.
    const std::shared_ptr<KalventoDocument> selected = currentDocument();
    return selected ? selected->previewItemURL().toLocalFile() : QString();
}

QString MainViewController::previewPanelPreviewItemWarningAtIndex(QXPreviewPanel *, int)
{
    const std::shared_ptr<KalventoDocument> selected = currentDocument();
    // The row image cache knows the outcome once it has read the record, and then its answer
    // counts. Until then the document's own flag is used. Without a selection there is no warning.
    const RowImage *tested = selected ? m_documents->rowImages()->rowImage(selected.get()) : nullptr;
    const bool corrupted = tested ? tested->corrupted : selected && selected->isFileCorrupted();
    return corrupted ? localizedString(QStringLiteral("RECORD_SEAL_BROKEN_TOOLTIP")) : QString();
}

bool MainViewController::previewPanelHandleEvent(QXPreviewPanel *, QKeyEvent *event)
{
    // Other events than key presses are returned to the panel as not handled.
    if (!m_ui || event->type() != QEvent::KeyPress)
        return false;
    // The list moves its selection; the preview follows through the selection observer.
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                   ushort(event->count()));
    // A copy is sent because delivery changes an event's accepted state, and the original still
    // belongs to the panel.
    QApplication::sendEvent(m_ui->documentsTableView, &copy);
    return true;
}

// Split view ----------------------------------------------------------------------------------

double MainViewController::splitViewConstrainMinCoordinate(double proposedMinimum, int divider) const
{
    return MainSplitRules::minimumForDivider(proposedMinimum, divider);
}

double MainViewController::splitViewConstrainMaxCoordinate(int divider) const
{
    // Without a window the width is 0 and the first divider's maximum is 0 too; updateSplitLimits
    // then raises it to the minimum.
    const QWidget *window = m_view ? m_view->window() : nullptr;
    return MainSplitRules::maximumForDivider(window ? window->frameGeometry().width() : 0, divider);
}

void MainViewController::updateSplitLimits()
{
    if (!m_ui)
        return;
    // A window 1000 wide allows 229 to 300 pixels. At 600 the maximum would be floor(180.18) =
    // 180, below the minimum, so both limits become 229 and the pane cannot be resized; this holds
    // below a width of 763.
    const int minimum = int(splitViewConstrainMinCoordinate(0, 0));
    // A window too narrow for both rules keeps the minimum.
    const int maximum = qMax(minimum, int(splitViewConstrainMaxCoordinate(0)));
    m_ui->groupsPane->setMinimumWidth(minimum);
    m_ui->groupsPane->setMaximumWidth(maximum);
}

void MainViewController::alignToolbarButtonView()
{
    if (!m_ui || !m_ui->toolbarButtonView)
        return;
    QWidget *buttons = m_ui->toolbarButtonView;
    // Always computed from the laid-out x, never from the present one, so repeated calls do not
    // add up. With 200 laid out and a pane of 260 the buttons go to 200 + 260 - 180 = 280. The y
    // position stays.
    buttons->move(MainSplitRules::alignedToolbarButtonX(m_toolbarButtonViewOriginX, m_ui->groupsPane->width()),
                  buttons->y());
}

bool MainViewController::eventFilter(QObject *watched, QEvent *event)
{
    // A layout request means a segment wants another size. The fitting is queued, so it runs after
    // this event is finished and does not resize the widget in the middle of its delivery.
    if (m_ui && watched == m_ui->toolbarButtonView && event->type() == QEvent::LayoutRequest)
        QMetaObject::invokeMethod(this, &MainViewController::fitToolbarButtonView, Qt::QueuedConnection);
    if (watched == m_observedWindow && event->type() == QEvent::Resize) {
        updateSplitLimits();
        // The panes settle after the window; the buttons follow them then.
        QMetaObject::invokeMethod(this, &MainViewController::alignToolbarButtonView, Qt::QueuedConnection);
    }
    // The events are watched and not consumed, so the window and the buttons still handle them as
    // usual.
    return MainView::eventFilter(watched, event);
}

// Menu enabling -------------------------------------------------------------------------------

QWidget *MainViewController::archiveWindow() const
{
    return m_view ? m_view->window() : nullptr;
}

bool MainViewController::isKeyWindow() const
{
    const QWidget *window = archiveWindow();
    // False before the view is loaded, which disables the actions that require the key window.
    return window && window->isActiveWindow();
}

bool MainViewController::validateUserInterfaceItem(const QString &action) const
{
    return answersAction(action, isKeyWindow());
}

bool MainViewController::validateToolbarItem(const QString &action) const
{
    // The condition of the key window counts as met here, so an inactive window's toolbar depends
    // on the archive's state alone.
    return answersAction(action, true);
}

namespace {
// Collects what the action rules are tested against. A missing archive, missing preferences or a
// missing container reads as false, so the rules need no null checks of their own.
ArchiveActions::State actionState(const MainViewController &view, bool keyWindow)
{
    const Document *archive = view.document();
    ArchiveActions::State state;
    state.keyWindow = keyWindow;
    state.setupDone = archive && archive->preferences() && archive->preferences()->isSetupDone();
    state.groupSelected = view.hasSelectedGroup();
    state.documentSelected = view.hasSelectedDocument();
    state.holdsGroups = archive && archive->container() && archive->container()->groupCount() > 0;
    return state;
}
} // namespace

bool MainViewController::answersAction(const QString &action, bool keyWindow) const
{
    return ArchiveActions::holds(ArchiveActions::mainViewRule(action), actionState(*this, keyWindow));
}

bool MainViewController::toolbarItemEnabled(MenuAction action) const
{
    // The window controller decides where there is one, as it also knows the state outside this
    // view. performToolbarItem asks in the same order, so enabling and performing agree.
    if (const DocumentWindowController *window = DocumentWindowController::forDocument(document()))
        return window->validateToolbarItem(action);
    // A view without its window answers for both.
    const ArchiveActions::Entry *entry = ArchiveActions::entry(action);
    // An action without an entry has no rule to fail and counts as enabled.
    return !entry || ArchiveActions::enabled(*entry, actionState(*this, true));
}

void MainViewController::performToolbarItem(MenuAction action)
{
    if (DocumentWindowController *window = DocumentWindowController::forDocument(document())) {
        window->perform(action);
        return;
    }
    const ArchiveActions::Entry *entry = ArchiveActions::entry(action);
    // viewOperation is a pointer to a member function of this class. Entries without one are not
    // the view's business, and nothing happens.
    if (entry && entry->viewOperation)
        (this->*entry->viewOperation)(this);
}

bool MainViewController::hasSelectedGroup() const
{
    return bool(currentGroup());
}

bool MainViewController::hasSelectedDocument() const
{
    return bool(currentDocument());
}

// Groups --------------------------------------------------------------------------------------

void MainViewController::markChanged()
{
    if (document())
        document()->updateChangeCount(BaseDocument::ChangeDone);
}

void MainViewController::addGroup(QObject *)
{
    Document *archive = document();
    if (!archive || !archive->container() || !m_groupSheet)
        return;
    // The new group goes into the list before the sheet opens, so the sheet works on a group that
    // already exists. Cancel therefore means taking it out again, and the button that editGroup
    // hides must be shown.
    m_groupSheet->cancelButton()->show();
    auto group = std::make_shared<KalventoGroup>();
    group->setParent(archive->container().get());
    // The preference for locking documents also decides whether a new group starts out locked.
    if (archive->preferences() && archive->preferences()->autoLockDocuments())
        group->setIsLocked(true);
    m_groups->addObject(group);
    m_groups->rearrangeObjects();
    markChanged();
    m_groupSheet->setGroup(group);
    m_groupSheet->begin(archiveWindow());
}

void MainViewController::editGroup(QObject *)
{
    const std::shared_ptr<KalventoGroup> group = currentGroup();
    if (!group || !m_groupSheet) {
        QApplication::beep();
        return;
    }
    // No Cancel while editing: its handler removes the group from the list, which is right for one
    // just added but would delete an existing one.
    m_groupSheet->cancelButton()->hide();
    markChanged();
    m_groupSheet->setGroup(group);
    m_groupSheet->begin(archiveWindow());
}

void MainViewController::closeAddGroupSheet()
{
    // The group has been in the list since addGroup, so nothing is left to add. The sheet ends
    // with 1 here and with 0 after Cancel.
    m_groupSheet->end(1);
}

void MainViewController::cancelAddGroupSheet()
{
    // The group the sheet was opened for, which is the one just added and selected.
    const std::shared_ptr<KalventoGroup> added = m_groupSheet->group();
    // Sorting may have moved the group, so its row is looked up by the object. The selected row
    // serves as a fallback when the sheet holds no group.
    const int index = added ? m_groups->arrangedIndexOfObject(added.get()) : m_groups->selectionIndex();
    m_groups->removeObjectAtArrangedObjectIndex(index);
    m_groups->rearrangeObjects();
    markChanged();
    // Lets go of the removed group; the monitored folder controls then fall back to the selected
    // one.
    m_groupSheet->setGroup(nullptr);
    m_groupSheet->end(0);
}

void MainViewController::deleteGroup(QObject *)
{
    const std::shared_ptr<KalventoGroup> group = currentGroup();
    if (!group) {
        QApplication::beep();
        return;
    }
    // Tested before the question is asked, so nobody confirms a deletion that cannot happen. This
    // alert has one button and no answer to handle.
    if (!ArchiveDeletion::mayDeleteGroup(*group)) {
        Alert(Alert::Style::Critical, localizedString(QStringLiteral("ERROR!")),
              localizedString(QStringLiteral("DELETE_GROUP_IMPOSSIBLE_ALERT")), {localizedString(QStringLiteral("OK"))})
            .beginSheetModalForWindow(archiveWindow(), nullptr);
        return;
    }
    // Deleting a group takes all its documents with it, so the alert can be cancelled.
    QPointer<MainViewController> self(this);
    // The sheet returns at once and the answer comes later. The callback holds the group by shared
    // pointer, so it stays valid, but the view by QPointer, so a closed view turns the answer into
    // nothing. Button 0 is OK, the first in the list.
    Alert(Alert::Style::Warning, localizedString(QStringLiteral("Delete Group")),
          localizedString(QStringLiteral("DELETE_GROUP_ALERT")),
          {localizedString(QStringLiteral("OK")), localizedString(QStringLiteral("Cancel"))})
        .beginSheetModalForWindow(archiveWindow(), [self, group](int button) {
            // The archive checks again: something may have locked the group meanwhile.
            if (self && button == 0 && self->document())
                ArchiveDeletion::deleteGroup(*self->document(), *group);
        });
}

// Documents -----------------------------------------------------------------------------------

void MainViewController::writeLogEntry(KalventoDocument &item, int kind)
{
    if (document())
        document()->createLogObjectForDocument(item, kind);
}

QImage MainViewController::rowImageOf(KalventoDocument *item) const
{
    const RowImage *image = m_documents->rowImages()->rowImage(item);
    // A document just imported has no row image yet: its thumbnail is read at once.
    if (!image && item)
        return KalventoDocumentRecord::quickLook(*item);
    return image ? image->thumbnail : QImage();
}

void MainViewController::editDocument(QObject *)
{
    if (!currentDocument() || !m_documentSheet) {
        QApplication::beep();
        return;
    }
    // Opened without Cancel, because cancelling removes the document and may set the voucher
    // counter back, which suits an import but not an edit.
    showDocumentSheet(false);
}

void MainViewController::showDocumentSheet(bool showCancel)
{
    const std::shared_ptr<KalventoDocument> selected = currentDocument();
    if (!selected || !m_documentSheet)
        return;
    m_documentSheet->cancelButton()->setVisible(showCancel);
    // The sheet gets the document and its image together, with rowImageOf supplying one even
    // before the list has it.
    m_documentSheet->setDocument(selected, rowImageOf(selected.get()));
    m_documentSheet->begin(archiveWindow());
}

void MainViewController::deleteDocument(QObject *)
{
    const std::shared_ptr<KalventoDocument> item = currentDocument();
    if (!item) {
        QApplication::beep();
        return;
    }
    // The same order as for a group: a document that may not be deleted is refused before any
    // question.
    if (!ArchiveDeletion::mayDeleteDocument(*item)) {
        Alert(Alert::Style::Critical, localizedString(QStringLiteral("ERROR!")),
              localizedString(QStringLiteral("DELETE_DOCUMENT_IMPOSSIBLE_ALERT")),
              {localizedString(QStringLiteral("OK"))})
            .beginSheetModalForWindow(archiveWindow(), nullptr);
        return;
    }
    QPointer<MainViewController> self(this);
    Alert(Alert::Style::Warning, localizedString(QStringLiteral("Delete Document")),
          localizedString(QStringLiteral("DELETE_DOCUMENT_ALERT")),
          {localizedString(QStringLiteral("OK")), localizedString(QStringLiteral("Cancel"))})
        .beginSheetModalForWindow(archiveWindow(), [self, item](int button) {
            // The view may be gone by the time of the answer, and it may have lost its archive, so
            // both are tested before deleting.
            if (self && button == 0 && self->document())
                ArchiveDeletion::deleteDocument(*self->document(), *item);
        });
}

void MainViewController::closeAddDocumentSheet()
{
    // Called by name, so this code needs to know the popover just as a QObject.
    if (document() && document()->searchPopover())
        QMetaObject::invokeMethod(document()->searchPopover(), "resetArrayAndFilter");
    // The log entry is for the document the sheet was opened with; the selected one is used when
    // the sheet holds none.
    const std::shared_ptr<KalventoDocument> shown = m_documentSheet->document();
    const std::shared_ptr<KalventoDocument> entry = shown ? shown : currentDocument();
    if (entry)
        writeLogEntry(*entry, 0);
    m_documentSheet->end(1);
}

void MainViewController::cancelAddDocumentSheet()
{
    const std::shared_ptr<KalventoDocument> imported = m_documentSheet->document();
    // Looked up by object, as a re-sort may have moved the row since the import.
    const int index = imported ? m_documents->arrangedIndexOfObject(imported.get()) : m_documents->selectionIndex();
    m_documents->removeObjectAtArrangedObjectIndex(index);
    const std::shared_ptr<KalventoPreferences> preferences = document() ? document()->preferences() : nullptr;
    // With automatic numbering the counter goes back by one along with the cancelled document,
    // from 42 to 41 for instance. Without it the counter is left alone.
    if (preferences && preferences->autoVoucherNumbering())
        preferences->setVoucherNumber(preferences->voucherNumber() - 1);
    m_documents->rearrangeObjects();
    markChanged();
    // The sheet lets go of the document, so a later log entry is not written for the cancelled
    // one.
    m_documentSheet->setDocument(nullptr, QImage());
    m_documentSheet->end(0);
}

void MainViewController::rearrangeDocuments()
{
    m_documents->rearrangeObjects();
}

void MainViewController::updateDocumentsCount()
{
    // A document moved between groups changes two counts, and the caller does not say which, so
    // all are announced.
    for (const auto &group : m_groups->arrangedGroups())
        group->announceDocumentCount();
}

QStringList MainViewController::allTags() const
{
    // Collected afresh from the arranged groups on each call; no list of tags is kept that could
    // grow stale.
    return TagCompletion::allTags(m_groups->arrangedGroups());
}

QStringList MainViewController::tokenFieldCompletionsForSubstring(const QString &substring) const
{
    return TagCompletion::completionsForSubstring(allTags(), substring);
}

// Import and export roads ---------------------------------------------------------------------

void MainViewController::doTheStartupFolderImport()
{
    // The helper is made in loadView, while this call arrives through the delay started in
    // viewActions.
    if (m_startupFolderImport)
        m_startupFolderImport->doTheStartupFolderImport();
}

void MainViewController::addFolderGroup(QObject *)
{
    // The action methods take a sender they do not use, which gives them the one signature
    // performToolbarItem can call through viewOperation.
    m_import->addFolderGroup();
}
void MainViewController::exportGroup(QObject *)
{
    m_exports->exportGroup();
}

void MainViewController::addDocument(QObject *)
{
    m_import->addDocument();
}
void MainViewController::createFileCopy(QObject *)
{
    m_exports->createFileCopy();
}

void MainViewController::addBatchDocuments(QObject *)
{
    m_import->addBatchDocuments();
}
void MainViewController::exportDocument(QObject *)
{
    m_exports->exportDocument();
}

void MainViewController::exportLogAction(QObject *)
{
    m_exports->exportLogAction();
}

// A single plain folder dropped on the folder zone becomes a group. Several paths, files and
// packages, which are folders that count as one file, are imported as documents. The test for a
// null view matters before the layout is loaded, when folderDragAndDropView() is null too and the
// two would compare equal.
void MainViewController::viewReceivedDroppedFiles(QXDragAndDropView *view, const QList<QByteArray> &paths)
{
    // The folder zone promises a group for a folder; files dropped there take the usual road.
    if (view && view == folderDragAndDropView() && paths.size() == 1 &&
        LocalFiles::kindAt(paths.first()) == LocalFiles::Kind::Directory &&
        !LocalFiles::isFilePackageAtPath(paths.first()))
        m_import->createFolderGroupFromFolderPath(paths.first());
    else
        m_import->receivedDroppedFiles(paths);
}

void MainViewController::addScanDocumentWithURL(const QUrl &url)
{
    m_import->addScanDocumentWithURL(url);
}

void MainViewController::createFolderGroupFromFolderPath(const QByteArray &path)
{
    m_import->createFolderGroupFromFolderPath(path);
}

// Saved selections ----------------------------------------------------------------------------

qint64 MainViewController::groupsSelectionIndex() const
{
    const int index = m_groups->selectionIndex();
    // The controller's -1 is translated into the value the saved selections use for no row.
    return index < 0 ? DocumentSelectionLists::notFound : index;
}

qint64 MainViewController::documentsSelectionIndex() const
{
    const int index = m_documents->selectionIndex();
    return index < 0 ? DocumentSelectionLists::notFound : index;
}

void MainViewController::removeAllSelections()
{
    // The documents go first, while their group is still selected; removing the group selection
    // then passes a null group to the documents list.
    m_documents->removeSelection();
    m_groups->removeSelection();
}

void MainViewController::selectGroupRow(qint64 row)
{
    // A saved row may no longer exist. It is ignored here, because setSelectionIndex would answer
    // an index out of range by removing the present selection. The comparison is made in 64 bits
    // before narrowing, so a huge value such as a marker cannot wrap round to a valid row.
    if (row >= 0 && row < m_groups->arrangedCount())
        m_groups->setSelectionIndex(int(row));
}

void MainViewController::selectDocumentRow(qint64 row)
{
    // The row counts within the group selected at this moment, so the group row has to be restored
    // before the document row. With five documents, 0 to 4 are accepted.
    if (row >= 0 && row < m_documents->arrangedCount())
        m_documents->setSelectionIndex(int(row));
}
