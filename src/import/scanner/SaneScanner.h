#pragma once

#include "import/scanner/ScannerDevice.h"

#include <QImage>
#include <QList>
#include <atomic>
#include <functional>
#include <mutex>

// SANE's devices, their scan controls and the scan itself. Every function here must run on
// the SANE thread (SaneSession).
class SaneScanner
{
public:
    static QList<ScannerDevice> devices();
    // Empty capabilities with `error` set when the device cannot be opened.
    static ScannerCapabilities capabilities(const QString &deviceName, QString *error);

    struct ScanResult
    {
        QList<QImage> pages;
        int resolution = 0;
        bool cancelled = false;
        QString error; // empty on success
    };
    // A cancel request from another thread: SANE allows sane_cancel() at any time.
    class CancelSwitch
    {
    public:
        void cancel();
        bool isRequested() const { return m_requested; }
        // The open device that cancel() stops; null while none is open.
        void setHandle(void *handle);

    private:
        std::atomic<bool> m_requested{false};
        std::mutex m_mutex;
        void *m_handle = nullptr;
    };
    // One page from a flatbed, every page from a feeder. `progress` gets the page number
    // (from 1) and the share of it read so far.
    static ScanResult scan(const QString &deviceName, const ScanSettings &settings, CancelSwitch &cancel,
                           const std::function<void(int page, double share)> &progress);
};
