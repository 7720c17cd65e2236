/*
 * Searches for devices and reads their controls on the SANE thread, then hands the results to the
 * browser on the main thread. Posted tasks hold only a weak pointer to m_self, so their results
 * are dropped once the browser is gone or stop() has replaced m_self. found() compares the new
 * list with the stored one and emits the differences.
 */
#include "import/scanner/ScannerDeviceBrowser.h"

#include "import/scanner/SaneScanner.h"
#include "import/scanner/SaneSession.h"

#include <QCoreApplication>

namespace {
// Runs `fn` on the main thread if the browser behind `self` still exists then.
template<class Fn>
void toMain(const std::weak_ptr<ScannerDeviceBrowser *> &self, Fn fn)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, fn = std::move(fn)] {
            if (const auto alive = self.lock())
                fn(*alive);
        },
        Qt::QueuedConnection);
}
} // namespace

ScannerDeviceBrowser::ScannerDeviceBrowser(QObject *parent)
    : QObject(parent), m_self(std::make_shared<ScannerDeviceBrowser *>(this))
{}

ScannerDeviceBrowser::~ScannerDeviceBrowser() = default;

void ScannerDeviceBrowser::start()
{
    if (m_searching)
        return;
    m_searching = true;
    const std::weak_ptr<ScannerDeviceBrowser *> self = m_self;
    SaneSession::post([self] {
        const QList<ScannerDevice> devices = SaneScanner::devices();
        toMain(self, [devices](ScannerDeviceBrowser *browser) { browser->found(devices); });
    });
}

// Capabilities still being read are dropped too, as they hang on the same pointer. m_devices
// stays, so the next search is compared with it.
void ScannerDeviceBrowser::stop()
{
    // Results of a running search go to nobody.
    m_self = std::make_shared<ScannerDeviceBrowser *>(this);
    m_searching = false;
}

void ScannerDeviceBrowser::found(const QList<ScannerDevice> &devices)
{
    m_searching = false;
    // Devices are equal when their names are, so a changed model under the same name is not
    // reported.
    QList<ScannerDevice> gone;
    for (const ScannerDevice &device : std::as_const(m_devices))
        if (!devices.contains(device))
            gone << device;
    QList<ScannerDevice> added;
    for (const ScannerDevice &device : devices)
        if (!m_devices.contains(device))
            added << device;
    // Stored before the signals go out, so a slot that calls devices() sees the new list.
    m_devices = devices;
    for (int i = 0; i < gone.size(); ++i)
        emit didRemoveDevice(gone[i], i + 1 < gone.size());
    for (int i = 0; i < added.size(); ++i)
        emit didAddDevice(added[i], i + 1 < added.size());
    emit searchFinished();
}

void ScannerDeviceBrowser::readCapabilities(const QString &deviceName)
{
    const std::weak_ptr<ScannerDeviceBrowser *> self = m_self;
    SaneSession::post([self, deviceName] {
        QString error;
        const ScannerCapabilities capabilities = SaneScanner::capabilities(deviceName, &error);
        toMain(self, [deviceName, capabilities, error](ScannerDeviceBrowser *browser) {
            emit browser->capabilitiesRead(deviceName, capabilities, error);
        });
    });
}
