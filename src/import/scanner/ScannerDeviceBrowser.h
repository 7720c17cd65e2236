#pragma once

#include "import/scanner/ScannerDevice.h"

#include <QObject>
#include <memory>

// Finds the devices that SANE reaches, locally and on the network, in the background. Each
// search reports the devices that came and went since the last one.
class ScannerDeviceBrowser : public QObject
{
    Q_OBJECT
public:
    explicit ScannerDeviceBrowser(QObject *parent = nullptr);
    ~ScannerDeviceBrowser() override;

    // Starts a search; a search that runs already is not started twice.
    void start();
    // Forgets the results of searches still running.
    void stop();
    bool isSearching() const { return m_searching; }
    QList<ScannerDevice> devices() const { return m_devices; }

    // Reads the controls of one device in the background: capabilitiesRead follows.
    void readCapabilities(const QString &deviceName);

signals:
    void didAddDevice(const ScannerDevice &device, bool moreComing);
    void didRemoveDevice(const ScannerDevice &device, bool moreGoing);
    void searchFinished();
    void capabilitiesRead(const QString &deviceName, const ScannerCapabilities &capabilities, const QString &error);

private:
    void found(const QList<ScannerDevice> &devices);

    QList<ScannerDevice> m_devices;
    bool m_searching = false;
    std::shared_ptr<ScannerDeviceBrowser *> m_self;
};
