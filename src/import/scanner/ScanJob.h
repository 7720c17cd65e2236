#pragma once

#include "import/scanner/ScannerDevice.h"

#include <QImage>
#include <QObject>
#include <memory>

// One scan in the background, written as one PDF into a folder under the document's name.
// Either finished() reports the whole file, or failed() or cancelled() follow and no file is
// left behind.
class ScanJob : public QObject
{
    Q_OBJECT
public:
    explicit ScanJob(QObject *parent = nullptr);
    ~ScanJob() override;

    void start(const QString &deviceName, const ScanSettings &settings, const QString &folder,
               const QString &documentName);
    // One page, shown rather than written: overviewReady() instead of finished().
    void startOverview(const QString &deviceName, const ScanSettings &settings);
    // Stops the scanner as soon as it can; cancelled() follows.
    void cancel();
    bool isRunning() const { return m_running; }

signals:
    void progress(int page, double share);
    void finished(const QString &path, int pages);
    void overviewReady(const QImage &page);
    void failed(const QString &reason);
    void cancelled();

private:
    void run(const QString &deviceName, const ScanSettings &settings, const QString &folder,
             const QString &documentName, bool overview);

    struct Run;
    std::shared_ptr<Run> m_run;
    bool m_running = false;
};
