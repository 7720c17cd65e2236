/*
 * Runs a scan on the SANE thread and brings its progress and outcome to the main thread as
 * signals. start() and startOverview() both go through run(), which shares a Run object with the
 * posted task, so the task can outlive the job. After the scan the two part: a document is written
 * as a PDF before its outcome is queued, an overview just passes on its first page. m_running
 * blocks a second start until that queued outcome has been handled.
 */
#include "import/scanner/ScanJob.h"

#include "import/scanner/SaneScanner.h"
#include "import/scanner/SaneSession.h"
#include "import/scanner/ScanPdf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <atomic>

struct ScanJob::Run
{
    SaneScanner::CancelSwitch cancel;
    // Cleared when the job goes; read on the main thread only.
    ScanJob *job = nullptr;
    std::atomic<qint64> lastProgress{-1};
};

ScanJob::ScanJob(QObject *parent) : QObject(parent) {}

ScanJob::~ScanJob()
{
    // The scan may still be going on: with `job` null its queued calls do nothing, and the cancel
    // request asks the scanner to stop.
    if (m_run) {
        m_run->job = nullptr;
        m_run->cancel.cancel();
    }
}

void ScanJob::start(const QString &deviceName, const ScanSettings &settings, const QString &folder,
                    const QString &documentName)
{
    run(deviceName, settings, folder, documentName, false);
}

void ScanJob::startOverview(const QString &deviceName, const ScanSettings &settings)
{
    run(deviceName, settings, QString(), QString(), true);
}

void ScanJob::run(const QString &deviceName, const ScanSettings &settings, const QString &folder,
                  const QString &documentName, bool overview)
{
    if (m_running)
        return;
    m_running = true;
    // Calls still queued from the previous run find no job and cannot be taken for this one's.
    if (m_run)
        m_run->job = nullptr;
    m_run = std::make_shared<Run>();
    m_run->job = this;
    const std::shared_ptr<Run> run = m_run;
    // `job` is tested inside the queued call, not when it is posted, because the job may go in
    // between.
    const auto toMain = [run](auto fn) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [run, fn] {
                if (run->job)
                    fn(run->job);
            },
            Qt::QueuedConnection);
    };
    ScanSettings onePage = settings;
    // With an empty source isFeeder() is false, so the settings no longer ask for a feeder.
    if (overview)
        onePage.source.clear();
    SaneSession::post([run, toMain, deviceName, settings = onePage, folder, documentName, overview] {
        const SaneScanner::ScanResult result =
            SaneScanner::scan(deviceName, settings, run->cancel, [run, toMain](int page, double share) {
                // A few updates per page are enough for the progress bar.
                const qint64 step = qint64(page) * 100 + qint64(share * 20);
                // Page 2 at a share of 0.53 gives 200 + 10 = 210; further calls with the same step
                // send nothing.
                if (run->lastProgress.exchange(step) != step)
                    toMain([page, share](ScanJob *job) { emit job->progress(page, share); });
            });
        QString path;
        QString error = result.error;
        if (overview) {
            // value(0) yields a null image when a failed or cancelled scan has no pages.
            const QImage page = result.pages.value(0);
            toMain([cancelled = result.cancelled, error, page](ScanJob *job) {
                job->m_running = false;
                if (cancelled)
                    emit job->cancelled();
                else if (!error.isEmpty())
                    emit job->failed(error);
                else
                    emit job->overviewReady(page);
            });
            return;
        }
        if (!result.cancelled && !run->cancel.isRequested() && error.isEmpty()) {
            if (!QDir().mkpath(folder))
                error = QStringLiteral("The folder %1 could not be made.").arg(folder);
            else if (path = ScanPdf::freePath(folder, documentName);
                     !ScanPdf::write(result.pages, result.resolution, path, &error))
                path.clear();
        }
        const int pages = int(result.pages.size());
        // The flag is read again because cancel() may have been called while the PDF was being
        // written.
        toMain([cancelled = result.cancelled || run->cancel.isRequested(), error, path, pages](ScanJob *job) {
            job->m_running = false;
            if (cancelled) {
                // A file written before the cancel arrived goes again.
                if (!path.isEmpty())
                    QFile::remove(path);
                emit job->cancelled();
            } else if (!error.isEmpty()) {
                emit job->failed(error);
            } else {
                emit job->finished(path, pages);
            }
        });
    });
}

void ScanJob::cancel()
{
    if (m_run && m_running)
        m_run->cancel.cancel();
}
