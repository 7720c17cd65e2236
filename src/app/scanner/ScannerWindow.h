#pragma once

#include "import/scanner/ScannerDevice.h"
#include "store/Document.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

class ScanJob;
class ScannerDeviceBrowser;
namespace Ui {
class ScannerWindow;
}

// The scanner window of one archive, from the layout "ScannerWindow": the scanners that SANE
// reaches, the scan controls of the chosen one, and a scan into one PDF in the downloads folder
// (the user default "IK_Scanner_downloadURL"), handed to the archive's scan road. Made once per
// archive and hidden, not closed, after each scan.
class ScannerWindow : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString titleLabel READ titleLabel WRITE setTitleLabel NOTIFY titleLabelChanged)
public:
    explicit ScannerWindow(QWidget *parent = nullptr);
    ~ScannerWindow() override;

    // The archive's operation: opens its one scanner window.
    static ScannerWindow *showScannerSheet(Document *document);
    // The downloads folder of the scanner (the user default, "~" expanded).
    static QString downloadsDirectory();
    // Where a finished scan goes; by default the scan road of the archive's main view.
    using ScanHandOver = std::function<bool(Document *document, const QUrl &url)>;
    static void setScanHandOver(ScanHandOver handOver);

    Document *mainDocument() const { return m_mainDocument; }
    void setMainDocument(Document *document) { m_mainDocument = document; }
    unsigned scanTag() const { return m_scanTag; }
    void setScanTag(unsigned tag);
    QString documentTitle() const { return m_documentTitle; }
    void setDocumentTitle(const QString &title) { m_documentTitle = title; }
    QString titleLabel() const { return m_titleLabel; }
    void setTitleLabel(const QString &text);

    void startBrowser();
    void stopBrowser();
    void provideDocumentTitle();
    void hideWindow();
    void showHelpPopover(QWidget *sender);

    // The device browser's and the device list's reports.
    void deviceBrowserDidAddDevice(const ScannerDevice &device, bool moreComing);
    void deviceBrowserDidRemoveDevice(const ScannerDevice &device, bool moreGoing);
    void deviceBrowserViewSelectionDidChange(const ScannerDevice &device);
    // A scan is done: the file goes to the archive and the window hides.
    void scannerDeviceViewDidScanToURL(const QUrl &url);
    void scannerDeviceViewDidEncounterError(const QString &error);

    // The device whose controls are shown; empty when none.
    ScannerDevice scannerDevice() const { return m_device; }
    ScannerDeviceBrowser *deviceBrowser() const { return m_deviceBrowser; }
    Ui::ScannerWindow *ui() const { return m_ui.get(); }
    // The controls' choice.
    ScanSettings scanSettings() const;
    bool isScanning() const;

    // Starts a scan of the chosen device (the window's Scan button).
    void scan();
    // Stops a running scan or overview.
    void cancelScan();
    // A quick low-resolution look at the flatbed (the Overview button).
    void overview();

signals:
    void titleLabelChanged();
    void scanHandedOver(const QUrl &url);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showCapabilities(const QString &deviceName, const ScannerCapabilities &capabilities, const QString &error);
    void updateControls();
    void setStatus(const QString &text, bool isError = false);
    // The message in the status line and in an error sheet on the window.
    void showError(const QString &message);
    void chooseDownloadsDirectory();
    void showDownloadsDirectory();
    void scanFinished(const QString &path, int pages);

    std::unique_ptr<Ui::ScannerWindow> m_ui;
    ScannerDeviceBrowser *m_deviceBrowser;
    ScanJob *m_scanJob = nullptr;
    ScanJob *m_overviewJob = nullptr;
    QPointer<Document> m_mainDocument;
    unsigned m_scanTag = 0;
    QString m_documentTitle;
    QString m_titleLabel;
    ScannerDevice m_device;
    ScannerCapabilities m_capabilities;
};
