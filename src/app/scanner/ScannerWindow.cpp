/*
 * Takes one archive's scan from finding a device to handing the PDF over. The device browser's
 * reports fill the list; selecting a device sets m_device and asks for its capabilities, which
 * come back through showCapabilities() and fill the pop-ups. scan() and overview() each keep a
 * ScanJob of their own, whose signals lead back to the status line and the controls, and a
 * finished scan goes on to a hand-over function that all these windows share. Code that changes
 * m_device, or starts or ends a job, calls updateControls() afterwards, because what is enabled is
 * worked out there from both.
 */
#include "app/scanner/ScannerWindow.h"

#include "app/Alert.h"
#include "app/DocumentWindowController.h"
#include "app/MainView.h"
#include "app/QXWindow.h"
#include "app/mainview/LayoutLocalizer.h"
#include "app/mainview/MainViewController.h"
#include "app/mainview/import/ImportPanels.h"
#include "import/scanner/ScanJob.h"
#include "import/scanner/ScannerDeviceBrowser.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/Dispatch.h"
#include "platform/UserDefaults.h"
#include "store/Document.h"
#include "store/KalventoContainer.h"
#include "ui_ScannerWindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QStyle>

namespace {

// The stored folder may begin with "~", so read it through downloadsDirectory(), which expands it.
const QString kDownloadsKey = QStringLiteral("IK_Scanner_downloadURL");
const QString kDeviceRole = QStringLiteral("device");

struct PageSizeChoice
{
    // Serves as the localisation key of the entry; the size itself travels as the item's data.
    const char *key;
    QSizeF millimetres; // empty: the whole area
};
const PageSizeChoice kPageSizes[] = {
    {"SCANNER_FULL_AREA", QSizeF()},     {"A4", QSizeF(210, 297)},           {"A5", QSizeF(148, 210)},
    {"US Letter", QSizeF(215.9, 279.4)}, {"US Legal", QSizeF(215.9, 355.6)},
};

// The scan road of the archive's main view.
bool handToScanRoad(Document *document, const QUrl &url)
{
    // Without an archive, without a window for it, or with a main view of another class, the
    // answer is false, and the caller then tells the user where the file lies.
    DocumentWindowController *window = document ? DocumentWindowController::forDocument(document) : nullptr;
    auto *mainView = window ? qobject_cast<MainViewController *>(window->mainView()) : nullptr;
    if (!mainView)
        return false;
    mainView->addScanDocumentWithURL(url);
    return true;
}

// A static inside the function, made at the first call and shared by every scanner window. It is
// returned by reference so that setScanHandOver() can replace it in place.
ScannerWindow::ScanHandOver &scanHandOver()
{
    static ScannerWindow::ScanHandOver handOver = handToScanRoad;
    return handOver;
}

// Null when there is no archive or it has no window controller, so callers must check the result.
QWidget *archiveWindowOf(Document *document)
{
    DocumentWindowController *controller = document ? DocumentWindowController::forDocument(document) : nullptr;
    return controller ? controller->window() : nullptr;
}

} // namespace

ScannerWindow::ScannerWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_ui(std::make_unique<Ui::ScannerWindow>())
    , m_deviceBrowser(new ScannerDeviceBrowser(this))
{
    setObjectName(QStringLiteral("ScannerWindow"));
    m_ui->setupUi(this);
    m_ui->overviewView->setProperty("noLocalize", false);
    LayoutLocalizer::localizeTreeAndFollow(this);

    connect(m_deviceBrowser, &ScannerDeviceBrowser::didAddDevice, this, &ScannerWindow::deviceBrowserDidAddDevice);
    connect(m_deviceBrowser, &ScannerDeviceBrowser::didRemoveDevice, this,
            &ScannerWindow::deviceBrowserDidRemoveDevice);
    connect(m_deviceBrowser, &ScannerDeviceBrowser::capabilitiesRead, this, &ScannerWindow::showCapabilities);
    // The end of a search is the only point where an empty list means that no scanner was found;
    // before that, devices may still arrive.
    connect(m_deviceBrowser, &ScannerDeviceBrowser::searchFinished, this, [this] {
        if (m_ui->deviceBrowserView->count() == 0)
            setStatus(localizedString(QStringLiteral("SCANNER_NO_DEVICES")));
        updateControls();
    });
    connect(m_ui->deviceBrowserView, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        // The current item is null once the list has lost its last row;
        // deviceBrowserDidRemoveDevice() clears the device in that case.
        if (item)
            deviceBrowserViewSelectionDidChange(item->data(Qt::UserRole).value<ScannerDevice>());
    });
    connect(m_ui->searchAgainButton, &QPushButton::clicked, this, &ScannerWindow::startBrowser);
    connect(m_ui->chooseDownloadsButton, &QPushButton::clicked, this, &ScannerWindow::chooseDownloadsDirectory);
    connect(m_ui->scanButton, &QPushButton::clicked, this, &ScannerWindow::scan);
    connect(m_ui->overviewButton, &QPushButton::clicked, this, &ScannerWindow::overview);
    connect(m_ui->cancelScanButton, &QPushButton::clicked, this, &ScannerWindow::cancelScan);
    connect(m_ui->helpButton, &QToolButton::clicked, this, [this] { showHelpPopover(m_ui->helpButton); });
    // textEdited fires for the user's typing but not for setText(), so provideDocumentTitle() can
    // write the field without coming back here.
    connect(m_ui->documentNameField, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_documentTitle = text; });
    connect(this, &ScannerWindow::titleLabelChanged, this, [this] { m_ui->titleLabelView->setText(m_titleLabel); });
    m_ui->scanProgressIndicator->setValue(0);
    updateControls();
    // Started last, when the connections and the controls that the browser's reports rely on are
    // in place.
    m_deviceBrowser->start();
}

// Defined here because the unique_ptr needs the complete Ui::ScannerWindow to delete it, and the
// header only declares that class.
ScannerWindow::~ScannerWindow() = default;

void ScannerWindow::setScanHandOver(ScanHandOver handOver)
{
    // An empty function restores the default road, so the stored one can be called without a
    // check.
    scanHandOver() = handOver ? std::move(handOver) : ScanHandOver(handToScanRoad);
}

QString ScannerWindow::downloadsDirectory()
{
    QString folder = UserDefaults::stringForKey(kDownloadsKey);
    if (folder.isEmpty())
        folder = QStringLiteral("~/Pictures");
    // Only the user's own home is expanded: with the home /home/u, "~/Scans" loses its first
    // character and becomes /home/u/Scans, while "~other/x" stays as it is.
    if (folder == QLatin1String("~") || folder.startsWith(QLatin1String("~/")))
        folder = QDir::homePath() + folder.mid(1);
    return QDir::cleanPath(folder);
}

ScannerWindow *ScannerWindow::showScannerSheet(Document *document)
{
    if (!document)
        return nullptr;
    UserDefaults::setValue(kDownloadsKey, QStringLiteral("~/Pictures"));
    document->checkForFilesWrapper();
    // Null when the archive has no scanner window yet; one is then made without a parent and
    // stored with the archive, so later calls find it again.
    auto *window = qobject_cast<ScannerWindow *>(document->scannerWindow());
    if (!window) {
        window = new ScannerWindow;
        document->setScannerWindow(window);
        // The window lives as long as its archive.
        connect(document, &QObject::destroyed, window, &QObject::deleteLater);
    }
    // Undoes the zero opacity that hideWindow() left on a window used before.
    window->setWindowOpacity(1.0);
    window->setMainDocument(document);
    const QString archiveTitle = document->container() ? document->container()->containerTitle() : QString();
    window->setTitleLabel(QStringLiteral("%1 (%2)").arg(localizedString(QStringLiteral("Scanner")), archiveTitle));
    window->setWindowTitle(window->titleLabel());
    // Each opening starts again from the default name. It is set in the member first;
    // provideDocumentTitle() below carries it into the field.
    window->setDocumentTitle(localizedString(QStringLiteral("Untitled")));
    window->showDownloadsDirectory();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->setGeometry(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(), screen->availableGeometry()));
    window->show();
    window->raise();
    window->activateWindow();
    window->startBrowser();
    window->provideDocumentTitle();
    // The name again once the window has settled.
    QPointer<ScannerWindow> guarded(window);
    // Repeating this does not undo typing: edits go straight into m_documentTitle, so a name typed
    // before the second call at 0.72 seconds is what gets written back. The guarded pointer covers
    // a window deleted in the meantime.
    for (double delay : {0.36, 0.72})
        dispatchAfter(delay, window, [guarded] {
            if (guarded)
                guarded->provideDocumentTitle();
        });
    return window;
}

void ScannerWindow::setScanTag(unsigned tag)
{
    m_scanTag = tag;
    emit titleLabelChanged();
}

void ScannerWindow::setTitleLabel(const QString &text)
{
    m_titleLabel = text;
    emit titleLabelChanged();
}

void ScannerWindow::startBrowser()
{
    // Asked before start(), since afterwards a search would be running in any case. With devices
    // already listed the status line is left alone.
    if (!m_deviceBrowser->isSearching() && m_ui->deviceBrowserView->count() == 0)
        setStatus(localizedString(QStringLiteral("SCANNER_SEARCHING")));
    m_deviceBrowser->start();
}

void ScannerWindow::stopBrowser()
{
    m_deviceBrowser->stop();
}

void ScannerWindow::provideDocumentTitle()
{
    // Compared first because setText() moves the cursor and drops the selection and undo history
    // even when the text is the same.
    if (m_ui->documentNameField->text() != m_documentTitle)
        m_ui->documentNameField->setText(m_documentTitle);
}

void ScannerWindow::hideWindow()
{
    // Hidden rather than only transparent: without a compositor a transparent window still shows.
    setWindowOpacity(0.0);
    hide();
    // Done after hiding, so that the archive's window comes to the front in place of this one.
    if (QWidget *archive = archiveWindowOf(m_mainDocument)) {
        archive->raise();
        archive->activateWindow();
    }
}

void ScannerWindow::showHelpPopover(QWidget *sender)
{
    DocumentWindowController *window = m_mainDocument ? DocumentWindowController::forDocument(m_mainDocument) : nullptr;
    // Called by name at run time, so the compiler does not check it: renaming helpPopoverRequested
    // or changing its parameters in the main view leaves only a warning in the log and no popover.
    if (MainView *mainView = window ? window->mainView() : nullptr)
        QMetaObject::invokeMethod(mainView, "helpPopoverRequested", Q_ARG(int, 2), Q_ARG(QWidget *, sender));
}

void ScannerWindow::deviceBrowserDidAddDevice(const ScannerDevice &device, bool)
{
    if (!device.isScanner())
        return;
    auto *item = new QListWidgetItem(device.displayName(), m_ui->deviceBrowserView);
    // The device must be stored before the row can become current, because the selection handler
    // reads it back from the item.
    item->setData(Qt::UserRole, QVariant::fromValue(device));
    // With no device chosen yet, the first scanner reported is selected by itself; later ones only
    // join the list.
    if (m_device.name.isEmpty())
        m_ui->deviceBrowserView->setCurrentItem(item);
    setStatus(QString());
}

void ScannerWindow::deviceBrowserDidRemoveDevice(const ScannerDevice &device, bool)
{
    // Runs from the last row up, so taking a row out does not shift those still to be checked.
    for (int row = m_ui->deviceBrowserView->count() - 1; row >= 0; --row) {
        if (m_ui->deviceBrowserView->item(row)->data(Qt::UserRole).value<ScannerDevice>() == device)
            delete m_ui->deviceBrowserView->takeItem(row);
    }
    // Removing the current row makes the list move to a neighbour if there is one, and the
    // selection handler has then already replaced m_device. This reset is for the case where no
    // other row took over.
    if (m_device == device) {
        m_device = ScannerDevice();
        m_capabilities = ScannerCapabilities();
        updateControls();
    }
}

void ScannerWindow::deviceBrowserViewSelectionDidChange(const ScannerDevice &device)
{
    // Choosing the same device again is ignored, which keeps its capabilities and the user's
    // choices in the pop-ups.
    if (!device.isScanner() || device == m_device)
        return;
    // Set before the capabilities are asked for, as showCapabilities() accepts an answer only if
    // its name matches m_device. The old capabilities go at once so that they are not taken for
    // the new device's.
    m_device = device;
    m_capabilities = ScannerCapabilities();
    updateControls();
    provideDocumentTitle();
    m_deviceBrowser->readCapabilities(device.name);
}

void ScannerWindow::showCapabilities(const QString &deviceName, const ScannerCapabilities &capabilities,
                                     const QString &error)
{
    // An answer may arrive after the user has moved on to another scanner; it would fill the
    // pop-ups with the wrong device's values.
    if (deviceName != m_device.name)
        return;
    if (!error.isEmpty()) {
        setStatus(localizedString(QStringLiteral("SCANNER_OPEN_ERROR")).arg(error), true);
        return;
    }
    m_capabilities = capabilities;
    // Shows the translated text but keeps the device's own word as item data, which scanSettings()
    // hands to the job. A default missing from the list gives index -1, raised to 0, so the first
    // entry is chosen.
    const auto fill = [](QComboBox *box, const QStringList &values, const QString &current) {
        box->clear();
        for (const QString &value : values)
            box->addItem(localizedString(value), value);
        box->setCurrentIndex(qMax(0, values.indexOf(current)));
    };
    fill(m_ui->sourcePopUp, capabilities.sources, capabilities.defaultSource);
    fill(m_ui->modePopUp, capabilities.modes, capabilities.defaultMode);
    m_ui->resolutionPopUp->clear();
    for (int dpi : capabilities.resolutions)
        m_ui->resolutionPopUp->addItem(localizedString(QStringLiteral("SCANNER_RESOLUTION_DPI")).arg(dpi), dpi);
    m_ui->resolutionPopUp->setCurrentIndex(qMax(0, capabilities.resolutions.indexOf(capabilities.defaultResolution)));
    m_ui->pageSizePopUp->clear();
    for (const PageSizeChoice &choice : kPageSizes) {
        // The whole area is offered in every case, and all sizes are when the device reports no
        // area. The extra millimetre allows for rounding: on an area of 215 by 297, US Letter fits
        // because 215.9 is within 216 and 279.4 within 298, while US Legal with 355.6 is left out.
        const bool fits = choice.millimetres.isEmpty() || capabilities.scanArea.isEmpty() ||
                          (choice.millimetres.width() <= capabilities.scanArea.width() + 1 &&
                           choice.millimetres.height() <= capabilities.scanArea.height() + 1);
        if (fits)
            m_ui->pageSizePopUp->addItem(localizedString(QString::fromLatin1(choice.key)), choice.millimetres);
    }
    setStatus(QString());
    updateControls();
}

ScanSettings ScannerWindow::scanSettings() const
{
    // Reads the item data and not the visible text, so translation has no effect on it. An empty
    // pop-up gives an empty string, a resolution of 0 or an empty size, the last meaning the whole
    // area.
    ScanSettings settings;
    settings.source = m_ui->sourcePopUp->currentData().toString();
    settings.mode = m_ui->modePopUp->currentData().toString();
    settings.resolution = m_ui->resolutionPopUp->currentData().toInt();
    settings.pageSize = m_ui->pageSizePopUp->currentData().toSizeF();
    return settings;
}

// Either job counts, so a scan and an overview cannot run at the same time: both starters ask here
// first.
bool ScannerWindow::isScanning() const
{
    return (m_scanJob && m_scanJob->isRunning()) || (m_overviewJob && m_overviewJob->isRunning());
}

// Works out every control's state afresh from m_device and the running jobs, so it can be called
// at any time and as often as needed.
void ScannerWindow::updateControls()
{
    const bool scanning = isScanning();
    const bool ready = !m_device.name.isEmpty() && !scanning;
    // A pop-up without entries stays disabled, as all four are before the first capabilities
    // arrive.
    for (QWidget *control :
         {static_cast<QWidget *>(m_ui->sourcePopUp), static_cast<QWidget *>(m_ui->modePopUp),
          static_cast<QWidget *>(m_ui->resolutionPopUp), static_cast<QWidget *>(m_ui->pageSizePopUp)})
        control->setEnabled(ready && static_cast<QComboBox *>(control)->count() > 0);
    m_ui->scanButton->setEnabled(ready);
    // An overview from a feeder would use up a page.
    m_ui->overviewButton->setEnabled(ready && !scanSettings().isFeeder());
    m_ui->cancelScanButton->setEnabled(scanning);
    m_ui->deviceBrowserView->setEnabled(!scanning);
    m_ui->searchAgainButton->setEnabled(!scanning);
    m_ui->chooseDownloadsButton->setEnabled(!scanning);
    m_ui->documentNameField->setEnabled(!scanning);
    if (!scanning)
        m_ui->scanProgressIndicator->setValue(0);
}

void ScannerWindow::setStatus(const QString &text, bool isError)
{
    m_ui->statusLabel->setText(text);
    // An empty style sheet takes the red of an earlier error away again.
    m_ui->statusLabel->setStyleSheet(isError ? QStringLiteral("color: #c0392b;") : QString());
}

void ScannerWindow::showDownloadsDirectory()
{
    m_ui->downloadsPathLabel->setText(QDir::toNativeSeparators(downloadsDirectory()));
}

void ScannerWindow::chooseDownloadsDirectory()
{
    // A cancelled panel gives an empty list, whose value(0) is an empty name, and the stored
    // folder then stays.
    const QString folder = QFile::decodeName(ImportPanels::chooseFolder(this).value(0));
    if (folder.isEmpty())
        return;
    UserDefaults::setValue(kDownloadsKey, folder);
    showDownloadsDirectory();
}

void ScannerWindow::scan()
{
    if (m_device.name.isEmpty() || isScanning())
        return;
    // The job is made once and used again, so its signals are connected once; connecting at each
    // scan would run the handlers several times over.
    if (!m_scanJob) {
        m_scanJob = new ScanJob(this);
        connect(m_scanJob, &ScanJob::progress, this, [this](int page, double share) {
            // The share runs as a fraction, so 0.5 puts the bar at 50.
            m_ui->scanProgressIndicator->setValue(int(share * 100));
            setStatus(localizedString(QStringLiteral("SCANNER_SCANNING_PAGE")).arg(page));
        });
        connect(m_scanJob, &ScanJob::finished, this, &ScannerWindow::scanFinished);
        connect(m_scanJob, &ScanJob::failed, this, &ScannerWindow::scannerDeviceViewDidEncounterError);
        connect(m_scanJob, &ScanJob::cancelled, this, [this] {
            setStatus(localizedString(QStringLiteral("SCANNER_CANCELLED")));
            updateControls();
        });
    }
    // Taken from the field itself, so the file gets the name the user sees at this moment.
    m_documentTitle = m_ui->documentNameField->text();
    setStatus(localizedString(QStringLiteral("SCANNER_SCANNING_PAGE")).arg(1));
    m_scanJob->start(m_device.name, scanSettings(), downloadsDirectory(), m_documentTitle);
    // Called after start(), when the job counts as running, so that Cancel becomes available and
    // the other controls are locked.
    updateControls();
}

void ScannerWindow::overview()
{
    if (m_device.name.isEmpty() || isScanning())
        return;
    if (!m_overviewJob) {
        m_overviewJob = new ScanJob(this);
        connect(m_overviewJob, &ScanJob::failed, this, &ScannerWindow::scannerDeviceViewDidEncounterError);
        connect(m_overviewJob, &ScanJob::cancelled, this, &ScannerWindow::updateControls);
        // The picture goes only to the preview; an overview does not pass through the hand-over
        // and leaves the window open.
        connect(m_overviewJob, &ScanJob::overviewReady, this, [this](const QImage &image) {
            setStatus(QString());
            updateControls();
            m_ui->overviewView->setPixmap(QPixmap::fromImage(
                image.scaled(m_ui->overviewView->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        });
    }
    ScanSettings settings = scanSettings();
    // Zero means that none has been looked at yet: 300, 75, 150 gives 75, and an empty list leaves
    // 0, for which 75 is used below.
    int lowest = 0;
    for (int dpi : m_capabilities.resolutions)
        if (lowest == 0 || dpi < lowest)
            lowest = dpi;
    settings.resolution = qMin(lowest > 0 ? lowest : 75, 75);
    // An overview covers the whole area, whatever page size is chosen for the scan.
    settings.pageSize = QSizeF();
    setStatus(localizedString(QStringLiteral("SCANNER_SCANNING_PAGE")).arg(1));
    m_overviewJob->startOverview(m_device.name, settings);
    updateControls();
}

void ScannerWindow::cancelScan()
{
    // Either job is null until its first use. The controls are not touched here; they follow when
    // the job reports that it was cancelled.
    if (m_scanJob)
        m_scanJob->cancel();
    if (m_overviewJob)
        m_overviewJob->cancel();
}

void ScannerWindow::scanFinished(const QString &path, int)
{
    // The status is cleared before the hand-over, because a failed hand-over writes its own
    // message, which must stay.
    updateControls();
    setStatus(QString());
    scannerDeviceViewDidScanToURL(QUrl::fromLocalFile(path));
}

void ScannerWindow::scannerDeviceViewDidScanToURL(const QUrl &url)
{
    if (!url.isValid() || !url.isLocalFile())
        return;
    // On failure the window stays open with the error. Only a scan that was taken emits
    // scanHandedOver and hides the window.
    if (!scanHandOver()(m_mainDocument, url)) {
        // Nothing took the scan: it stays in the downloads folder, and the user is told where.
        qWarning("scannerDeviceView scan not handed over: %s", qPrintable(url.toLocalFile()));
        showError(localizedString(QStringLiteral("SCANNER_NOT_IMPORTED")).arg(url.toLocalFile()));
        return;
    }
    emit scanHandedOver(url);
    hideWindow();
}

void ScannerWindow::scannerDeviceViewDidEncounterError(const QString &error)
{
    qWarning("scannerDeviceView didEncounterError: %s", qPrintable(error));
    qWarning("scannerDeviceView URL: %s", qPrintable(QUrl::fromLocalFile(downloadsDirectory()).toString()));
    qWarning("scannerDeviceView App: %s", "(none)");
    showError(localizedString(QStringLiteral("SCANNER_ERROR")).arg(error));
}

void ScannerWindow::showError(const QString &message)
{
    // A failed job has ended, so the controls are freed first. The message also stays in the
    // status line after the sheet is dismissed.
    updateControls();
    setStatus(message, true);
    Alert(Alert::Style::Critical, localizedString(QStringLiteral("Error!")), message,
          {localizedString(QStringLiteral("OK"))})
        .beginSheetModalForWindow(this, nullptr);
}

void ScannerWindow::closeEvent(QCloseEvent *event)
{
    // Closing stops a scan; the window itself stays for the next opening.
    cancelScan();
    event->accept();
}
