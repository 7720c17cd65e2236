/*
 * Brings files into the archive, one at a time (panel, drop or scan) or as a batch (several files
 * or a whole folder). Each road passes its refusal checks, sets the busy state with showProgress
 * and hands its paths to a fresh ImportQueue, whose stored and finished signals drive the rest. A
 * single file is numbered, joined to its group and shown in the document sheet. A batch is
 * gathered in m_batch, and its documents join m_batchGroup only when the batch sheet is confirmed.
 * A road that ends must reach hideProgress, because isImporting holds off new imports while m_busy
 * is set.
 */
#include "app/mainview/import/ImportController.h"
#include "controls/BrisvelBeachBallView.h"
#include "import/ImportQueue.h"
#include "import/KalventoIngest.h"

#include "app/Alert.h"
#include "app/mainview/DocumentSheet.h"
#include "app/mainview/DocumentsController.h"
#include "app/mainview/GroupsController.h"
#include "app/mainview/MainViewController.h"
#include "app/mainview/SheetWindow.h"
#include "app/mainview/import/ImportPanels.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/Bundle.h"
#include "platform/Dispatch.h"
#include "platform/LocalFiles.h"
#include "platform/archive/PropertyList.h"
#include "store/Document.h"
#include "store/KalventoContainer.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"
#include "store/KalventoPreferences.h"
#include "store/helpers/StringParse.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>

namespace {

// Joins prefix, number and suffix: "R-", 41 and "/A" give "R-41/A". The three texts go into one
// arg call, which replaces all places in a single pass, so a "%2" inside a prefix stays as typed.
QString voucherText(const KalventoPreferences &preferences, qint64 number)
{
    return QStringLiteral("%1%2%3").arg(nonNilString(preferences.voucherPrefix()), QString::number(number),
                                        nonNilString(preferences.voucherSuffix()));
}

void errorAlert(QWidget *window, const QString &informativeKey, std::function<void(int)> handler)
{
    Alert(Alert::Style::Critical, localizedString(QStringLiteral("Error!")), localizedString(informativeKey),
          {localizedString(QStringLiteral("OK"))})
        .beginSheetModalForWindow(window, std::move(handler));
}

} // namespace

ImportController::ImportController(MainViewController *mainView) : QObject(mainView), m_mainView(mainView) {}

ImportController::~ImportController() = default;

void ImportController::setUpSheets(QWidget *view)
{
    // The sheet edits m_batch in place, so closeAddBatchDocumentsSheet finds the user's values
    // there without asking the widgets.
    m_batchSheet = new BatchSheet(view, &m_batch, [this](const QString &substring) {
        return m_mainView->tokenFieldCompletionsForSubstring(substring);
    });
    connect(m_batchSheet->okButton(), &QPushButton::clicked, this, &ImportController::closeAddBatchDocumentsSheet);
    connect(m_batchSheet->cancelButton(), &QPushButton::clicked, this, &ImportController::cancelAddBatchDocumentsSheet);
}

QStringList ImportController::allowedAttachmentTypes()
{
    QStringList types;
    const PlistValue list =
        PropertyList::fromFile(Bundle::resourcePath(QStringLiteral("AllowedAttachmentTypes.plist")));
    for (const PlistValue &type : list.toArray())
        types.append(type.toString());
    return types;
}

Document *ImportController::archive() const
{
    return m_mainView->document();
}

QWidget *ImportController::archiveWindow() const
{
    QWidget *view = m_mainView->mainSplitView();
    return view ? view->window() : nullptr;
}

// A running queue alone is not enough: m_busy also covers the waits in which no queue runs, such
// as the 0.36 s before a single import starts and the pause between a batch's run and its sheet.
bool ImportController::isImporting() const
{
    return m_busy || (m_run && m_run->isRunning());
}

void ImportController::beep()
{
    ++m_beeps;
    QApplication::beep();
}

// The roads' common steps ---------------------------------------------------------------------

bool ImportController::saveFirstRuleRefuses()
{
    Document *document = archive();
    // Refused without an alert. A road that gets past this check can therefore use archive() and
    // its preferences at once without testing them again.
    if (!document || !document->preferences())
        return true;
    if (document->preferences()->isFirstSaveDone())
        return false;
    // The alert may be answered after this function has returned, so the handler holds a QPointer;
    // an archive closed meanwhile reads as null and is not saved.
    QPointer<Document> guarded(document);
    errorAlert(archiveWindow(), QStringLiteral("You need to name and save the current Kalvento document first."),
               [guarded](int button) {
                   if (button != 0)
                       return;
                   dispatchAfter(0.36, [guarded] {
                       if (guarded)
                           guarded->saveDocument();
                   });
               });
    return true;
}

bool ImportController::refusesWithoutGroup()
{
    if (m_mainView->currentGroup())
        return false;
    errorAlert(archiveWindow(), QStringLiteral("CHOOSE_GROUP_FIRST_ALERT"), nullptr);
    return true;
}

void ImportController::showProgress()
{
    m_busy = true;
    if (QSplitter *lists = m_mainView->mainSplitView())
        lists->hide();
    if (BrisvelBeachBallView *spinner = m_mainView->progressIndicator()) {
        spinner->show();
        spinner->startAnimating();
    }
}

void ImportController::hideProgress()
{
    m_busy = false;
    if (BrisvelBeachBallView *spinner = m_mainView->progressIndicator()) {
        spinner->stopAnimating();
        spinner->hide();
    }
    if (QSplitter *lists = m_mainView->mainSplitView())
        lists->show();
}

void ImportController::markChanged()
{
    if (archive())
        archive()->updateChangeCount(BaseDocument::ChangeDone);
}

void ImportController::saveArchive()
{
    if (archive())
        archive()->saveDocument();
}

void ImportController::scheduleSave(double seconds)
{
    QPointer<ImportController> self(this);
    dispatchAfter(seconds, this, [self] {
        self->markChanged();
        self->saveArchive();
    });
}

void ImportController::refusePackage()
{
    QPointer<ImportController> self(this);
    // The busy state lasts until the alert is answered, so further imports are held off while it
    // is open.
    errorAlert(archiveWindow(), QStringLiteral("File format not supported."), [self](int) {
        if (self)
            self->hideProgress();
    });
}

// Uses the counter first and advances it afterwards: at 41 the document gets 41 and the
// preferences then hold 42. With automatic numbering off, both stay untouched. The archive must
// exist, since it is not tested here.
void ImportController::numberDocument(KalventoDocument &document)
{
    const std::shared_ptr<KalventoPreferences> preferences = archive()->preferences();
    if (!preferences->autoVoucherNumbering())
        return;
    document.setSlipNumber(voucherText(*preferences, preferences->voucherNumber()));
    preferences->setVoucherNumber(preferences->voucherNumber() + 1);
}

void ImportController::addToGroup(const std::shared_ptr<KalventoGroup> &group,
                                  const QList<std::shared_ptr<KalventoDocument>> &documents)
{
    if (!group || documents.isEmpty())
        return;
    group->appendDocuments(documents);
}

// Replaces the previous queue with a new one that takes the preferences as they are now. The queue
// is returned unstarted, so that the caller can connect stored before calling start. The old one
// goes through deleteLater, which leaves it alive until control is back in the event loop.
ImportQueue *ImportController::newRun(std::function<void()> onFinished)
{
    if (m_run)
        m_run->deleteLater();
    Document *document = archive();
    m_run = new ImportQueue(
        document, KalventoIngest::optionsForPreferences(document ? document->preferences().get() : nullptr), this);
    connect(m_run, &ImportQueue::progress, this, [this](int done, int total) { emit importProgress(done, total); });
    connect(m_run, &ImportQueue::finished, this, std::move(onFinished));
    return m_run;
}

// One file ------------------------------------------------------------------------------------

void ImportController::addDocument()
{
    if (saveFirstRuleRefuses() || refusesWithoutGroup())
        return;
    if (isImporting()) {
        beep();
        return;
    }
    const QList<QByteArray> paths = ImportPanels::chooseFiles(archiveWindow(), false);
    if (paths.isEmpty()) {
        // Cancel still saves, as OK does after its import.
        scheduleSave(0.36);
        return;
    }
    // Set before the delay and not after it, so that a second import asked for during these 0.36 s
    // is already refused.
    showProgress();
    QPointer<ImportController> self(this);
    const QByteArray path = paths.first();
    dispatchAfter(0.36, this, [self, path] { self->importSingleFile(path, Road::Panel); });
}

void ImportController::receivedDroppedFiles(const QList<QByteArray> &paths)
{
    if (saveFirstRuleRefuses())
        return;
    archive()->checkForFilesWrapper();
    if (paths.isEmpty()) {
        beep();
        return;
    }
    if (refusesWithoutGroup())
        return;
    if (isImporting()) {
        beep();
        return;
    }
    // Two or more paths become a batch without a look at their kinds, because collectBatch drops
    // what is not a regular file. The tests below are for a single path only.
    if (paths.size() >= 2) {
        showProgress();
        collectBatch(paths, BatchRoad::Files);
        return;
    }
    const QByteArray &path = paths.first();
    const LocalFiles::Kind kind = LocalFiles::kindAt(path);
    const bool package = LocalFiles::isFilePackageAtPath(path);
    // A plain folder gets just the beep. A package passes, although it may be a directory, so that
    // importSingleFile can answer it with the alert about the unsupported format.
    if (kind == LocalFiles::Kind::Missing || (kind == LocalFiles::Kind::Directory && !package)) {
        beep();
        return;
    }
    showProgress();
    importSingleFile(path, Road::Drop);
}

void ImportController::addScanDocumentWithURL(const QUrl &url)
{
    if (!archive() || !url.isLocalFile())
        return;
    if (refusesWithoutGroup())
        return;
    QPointer<ImportController> self(this);
    // The scan file is the only copy of the page: it waits for a running import and an open
    // sheet to end instead of being refused.
    const bool sheetOpen = (m_batchSheet && m_batchSheet->isOpen()) ||
                           (m_mainView->documentSheet() && m_mainView->documentSheet()->isOpen());
    // The retry runs the whole method again, including the group check, so the page goes to the
    // group that is current when the import finally starts, and the wait repeats every 0.36 s for
    // as long as needed.
    if (isImporting() || sheetOpen) {
        dispatchAfter(0.36, this, [self, url] { self->addScanDocumentWithURL(url); });
        return;
    }
    showProgress();
    const QByteArray path = QFile::encodeName(url.toLocalFile());
    dispatchAfter(0.36, this, [self, path, url] { self->importSingleFile(path, Road::Scan, url); });
}

void ImportController::importSingleFile(const QByteArray &path, Road road, const QUrl &scanURL)
{
    Document *document = archive();
    // The group is held from here on, so a selection changed while the queue works does not send
    // the document elsewhere.
    const std::shared_ptr<KalventoGroup> group = m_mainView->currentGroup();
    // The scan file goes after the save, and only once the archive holds its page: a scan
    // that was not stored stays where the scanner put it.
    const auto finishScan = [this, road, scanURL](bool stored) {
        if (road != Road::Scan)
            return;
        markChanged();
        saveArchive();
        if (stored)
            QFile::remove(scanURL.toLocalFile());
    };
    // Reached after a delay on the panel and scan roads, in which the archive or the selection may
    // have gone. The busy state set by the caller has to be ended here too.
    if (!document || !group) {
        hideProgress();
        finishScan(false);
        return;
    }
    document->checkForFilesWrapper();
    if (LocalFiles::isFilePackageAtPath(path)) {
        refusePackage();
        if (road == Road::Panel)
            scheduleSave(0);
        finishScan(false);
        return;
    }
    // A holder shared by two handlers: stored writes the document into it and finished reads it.
    // If nothing was stored it still contains null, which is how a failed import is recognised.
    auto storedDocument = std::make_shared<std::shared_ptr<KalventoDocument>>();
    ImportQueue *run = newRun([this, storedDocument, group, road, finishScan] {
        if (*storedDocument) {
            singleFileStored(*storedDocument, group, road);
        } else {
            // Gone or unreadable by now: nothing was stored.
            hideProgress();
            beep();
        }
        if (road == Road::Panel) {
            markChanged();
            saveArchive();
        }
        finishScan(bool(*storedDocument));
    });
    connect(run, &ImportQueue::stored, this,
            [storedDocument](int, const std::shared_ptr<KalventoDocument> &stored) { *storedDocument = stored; });
    // Started last, once both handlers are connected, so that no result can be missed.
    run->start({path}, group.get());
}

// Runs inside the queue's finished handler. The number is set first, so that the document already
// carries it when it is saved, joined to its group or logged. Showing it is put off by 0.36 s,
// which lets that handler complete its own save and, for a scan, the removal of the file.
void ImportController::singleFileStored(const std::shared_ptr<KalventoDocument> &document,
                                        const std::shared_ptr<KalventoGroup> &group, Road road)
{
    numberDocument(*document);
    if (road == Road::Drop) {
        // This road saves before the document joins its group.
        markChanged();
        saveArchive();
    }
    addToGroup(group, {document});
    if (road == Road::Scan)
        archive()->createLogObjectForDocument(*document, 0);
    QPointer<ImportController> self(this);
    dispatchAfter(0.36, this, [self, document] { self->showImported(document); });
}

void ImportController::showImported(const std::shared_ptr<KalventoDocument> &document)
{
    DocumentsController *documents = m_mainView->documentsArrayController();
    // Rearranged before the lookup, since the row is a position in the arranged list and the new
    // document has to be in it.
    documents->rearrangeObjects();
    const int row = documents->arrangedIndexOfObject(document.get());
    if (row >= 0)
        documents->setSelectionIndex(row);
    hideProgress();
    if (QPushButton *cancel = m_mainView->documentCancelButton())
        cancel->show();
    // A negative row means that the document is not among the arranged ones. No sheet is opened
    // then, but the lists are visible again because hideProgress has already run.
    if (row < 0)
        return;
    const bool numbering = archive() && archive()->preferences()->autoVoucherNumbering();
    QPointer<MainViewController> view(m_mainView);
    // Queued before the sheet opens and run 0.18 s later. The isOpen test skips the focus if the
    // sheet has been closed by then. With automatic numbering the voucher number is selected for
    // typing over, otherwise the title.
    dispatchAfter(0.18, this, [view, numbering] {
        QLineEdit *field = numbering ? view->singleDocumentVoucherTextField() : view->singleDocumentTitleTextField();
        if (field && view->documentSheet()->isOpen()) {
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();
        }
    });
    m_mainView->showDocumentSheet(true);
}

// Batches -------------------------------------------------------------------------------------

void ImportController::addBatchDocuments()
{
    if (saveFirstRuleRefuses() || refusesWithoutGroup())
        return;
    if (isImporting()) {
        beep();
        return;
    }
    const QList<QByteArray> paths = ImportPanels::chooseFiles(archiveWindow(), true);
    if (paths.isEmpty())
        return;
    showProgress();
    collectBatch(paths, BatchRoad::Files);
}

void ImportController::addFolderGroup()
{
    if (saveFirstRuleRefuses())
        return;
    if (isImporting()) {
        beep();
        return;
    }
    const QList<QByteArray> folder = ImportPanels::chooseFolder(archiveWindow());
    if (folder.isEmpty())
        return;
    // Tells cancelAddBatchDocumentsSheet that a group was made for this batch and has to go with
    // it. A later batch of plain files clears the flag in prepareBatch.
    m_batch.isFolderGroupBatchAction = true;
    showProgress();
    QPointer<ImportController> self(this);
    const QByteArray path = folder.first();
    dispatchAfter(0.36, this, [self, path] { self->createFolderGroup(path); });
}

// The same road as addFolderGroup for a path that is already known, so no panel is shown. Neither
// asks for a selected group, because the road creates its own.
void ImportController::createFolderGroupFromFolderPath(const QByteArray &path)
{
    if (saveFirstRuleRefuses())
        return;
    if (isImporting()) {
        beep();
        return;
    }
    m_batch.isFolderGroupBatchAction = true;
    showProgress();
    QPointer<ImportController> self(this);
    dispatchAfter(0.01, this, [self, path] { self->createFolderGroup(path); });
}

void ImportController::createFolderGroup(const QByteArray &folder)
{
    Document *document = archive();
    if (!document || !document->container()) {
        // Both callers have already set the busy state, so it must be undone before leaving.
        hideProgress();
        return;
    }
    auto group = std::make_shared<KalventoGroup>();
    group->setParent(document->container().get());
    // The folder's own name becomes the title: a path ending in "2023/Invoices" gives "Invoices".
    group->setGroupTitle(QFile::decodeName(LocalFiles::lastPathComponent(folder)));
    if (document->preferences()->autoLockDocuments())
        group->setIsLocked(true);
    GroupsController *groups = m_mainView->groupsArrayController();
    groups->addObject(group);
    groups->rearrangeObjects();
    markChanged();
    // Kept apart from the selection, so that a cancel can find this group even if another one is
    // selected by then. It is set after the group has joined the list and before the import
    // begins.
    m_folderGroup = group;
    collectBatch(LocalFiles::contentsOfFolder(folder), BatchRoad::Folder);
}

void ImportController::collectBatch(const QList<QByteArray> &candidates, BatchRoad road)
{
    // Only documents and tags start empty; comment and lock keep the values of the batch before.
    m_batch.documents.clear();
    m_batch.tags.clear();
    // Read once and used for both the run and the later confirmation. On the folder road this
    // happens after the new group has been added to the list.
    m_batchGroup = m_mainView->currentGroup();
    QList<QByteArray> files;
    for (const QByteArray &path : candidates) {
        // Subfolders are skipped and not searched: a folder with a.pdf, b.pdf and a directory
        // "old" gives two files.
        if (LocalFiles::kindAt(path) == LocalFiles::Kind::RegularFile && !LocalFiles::isFilePackageAtPath(path))
            files.append(path);
    }
    archive()->checkForFilesWrapper();
    QPointer<ImportController> self(this);
    // The archive is saved before the sheet appears, so the documents are already stored while the
    // user decides. That is why a cancel has to register them for deletion and cannot just forget
    // them.
    ImportQueue *run = newRun([self, road] {
        self->markChanged();
        self->saveArchive();
        dispatchAfter(0.36, self, [self, road] { self->prepareBatch(road); });
    });
    connect(run, &ImportQueue::stored, this,
            [this](int, const std::shared_ptr<KalventoDocument> &document) { m_batch.documents.append(document); });
    run->start(files, m_batchGroup.get());
}

void ImportController::prepareBatch(BatchRoad road)
{
    hideProgress();
    if (road == BatchRoad::Files)
        m_batch.isFolderGroupBatchAction = false;
    // Built from the count of documents that were stored, so a file the queue could not store is
    // not included.
    m_batch.sheetTitle =
        QStringLiteral("%1 %2").arg(batchArrayCount()).arg(localizedString(QStringLiteral("NEW_BATCH_LABEL")));
    m_batch.colorTag = 7;
    const std::shared_ptr<KalventoPreferences> preferences = archive()->preferences();
    // The lock is only switched on here, never off. If neither the group nor the preferences ask
    // for it, the choice from the last batch stands.
    if ((m_batchGroup && m_batchGroup->isLocked()) || preferences->autoLockDocuments())
        m_batch.lock = true;
    if (preferences->autoVoucherNumbering()) {
        m_batch.voucherNumbering = true;
        m_batch.voucherPrefix = preferences->voucherPrefix();
        m_batch.voucherNumber = preferences->voucherNumber();
        m_batch.voucherSuffix = preferences->voucherSuffix();
    }
    if (!m_batchSheet)
        return;
    m_batchSheet->showState();
    QPointer<BatchSheet> sheet(m_batchSheet);
    // The sheet may be closed or destroyed before the 0.18 s are over; the QPointer and isOpen
    // cover both cases.
    dispatchAfter(0.18, this, [sheet] {
        if (sheet && sheet->isOpen())
            sheet->commentField()->setFocus(Qt::OtherFocusReason);
    });
    m_batchSheet->begin(archiveWindow());
}

void ImportController::closeAddBatchDocumentsSheet()
{
    Document *document = archive();
    const std::shared_ptr<KalventoPreferences> preferences = document->preferences();
    // Counts from the number in the sheet, which the user may have changed: a start of 100 gives
    // three documents 100, 101 and 102, in the order in which they were stored.
    qint64 counter = m_batch.voucherNumber;
    for (const std::shared_ptr<KalventoDocument> &item : m_batch.documents) {
        if (preferences->autoVoucherNumbering())
            item->setSlipNumber(voucherText(*preferences, counter++));
        item->setDocumentColorTag(m_batch.colorTag);
        item->setComment(m_batch.comment);
        // Added to the tags a document already has, whereas colour, comment and lock replace the
        // old values.
        if (!m_batch.tags.isEmpty())
            item->setTags(item->tags() + m_batch.tags);
        item->setIsLocked(m_batch.lock);
        // Comes after the setters, so the document is logged with its final number, tags and lock.
        document->createLogObjectForDocument(*item, 0);
    }
    preferences->setVoucherNumber(preferences->voucherNumber() + m_batch.documents.size());
    // Has to precede the rearranging below, which would otherwise sort the lists without the new
    // documents.
    addToGroup(m_batchGroup, m_batch.documents);
    m_mainView->groupsArrayController()->rearrangeObjects();
    m_mainView->documentsArrayController()->rearrangeObjects();
    m_mainView->documentsArrayController()->removeSelection();
    // Called by name through the meta-object system, so the method must stay a slot or invokable
    // and keep this name; a mismatch shows up only at run time.
    if (document->searchPopover())
        QMetaObject::invokeMethod(document->searchPopover(), "resetArrayAndFilter");
    markChanged();
    m_batch.documents.clear();
    m_folderGroup.reset();
    m_batchSheet->end(1);
}

// Undoes a batch whose documents are stored but not yet in the group. Their IDs are appended to
// the existing delete list, so entries from earlier cancels are kept, and this must happen before
// m_batch.documents is cleared.
void ImportController::cancelAddBatchDocumentsSheet()
{
    Document *document = archive();
    QStringList ids = document->deleteIDSArray();
    for (const std::shared_ptr<KalventoDocument> &item : m_batch.documents)
        ids.append(item->uniqueID());
    document->setDeleteIDSArray(ids);
    if (m_batch.isFolderGroupBatchAction) {
        // The folder group this batch made, wherever the selection is now.
        GroupsController *groups = m_mainView->groupsArrayController();
        // The index is looked up now because sorting may have moved the group since it was added.
        // The selection serves only when no group was remembered.
        const int index = m_folderGroup ? groups->arrangedIndexOfObject(m_folderGroup.get()) : groups->selectionIndex();
        groups->removeObjectAtArrangedObjectIndex(index);
        groups->rearrangeObjects();
        markChanged();
    }
    m_batch.documents.clear();
    // Drops this controller's hold on the group, so that a later cancel cannot refer to it.
    m_folderGroup.reset();
    m_batchSheet->end(0);
}
