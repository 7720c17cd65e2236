/*
 * Runs one job at a time on a pool thread and keeps a progress sheet up to date meanwhile. The
 * worker and this object share a JobProgress: a timer reads its fraction for the sheet, and Cancel
 * sets its flag. The end of the work is queued to the main thread, where finish() clears the state
 * and calls the completion.
 */
#include "app/mainview/export/BackgroundExport.h"

#include "localisation/QXLocalizationDictionary.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QThreadPool>
#include <QTimer>

namespace {
constexpr int sheetSteps = 1000;
constexpr int refreshMilliseconds = 100;
} // namespace

BackgroundExport::BackgroundExport(QObject *parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(refreshMilliseconds);
    connect(m_timer, &QTimer::timeout, this, &BackgroundExport::updateSheet);
}

BackgroundExport::~BackgroundExport()
{
    // The worker is not waited for; it holds its own share of the progress and sees the flag
    // there.
    cancel();
    // The sheet belongs to the window, not to this object, so it must be deleted here.
    delete m_sheet;
}

bool BackgroundExport::start(QWidget *window, const QString &label, Work work, std::function<void(bool)> done)
{
    // A set progress pointer is the mark of a running job.
    if (m_progress)
        return false;
    auto progress = std::make_shared<JobProgress>();
    m_progress = progress;

    auto *sheet = new QProgressDialog(label, localizedString(QStringLiteral("Cancel")), 0, sheetSteps, window);
    sheet->setObjectName(QStringLiteral("exportProgressSheet"));
    sheet->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    // Otherwise the sheet would reset and close itself on reaching its maximum, before finish()
    // has run.
    sheet->setAutoClose(false);
    sheet->setAutoReset(false);
    sheet->setMinimumDuration(0);
    sheet->setValue(0);
    connect(sheet, &QProgressDialog::canceled, this, &BackgroundExport::cancel);
    m_sheet = sheet;
    sheet->open();
    m_timer->start();

    // The worker holds the job and the progress by value; it hands its end to the application
    // object, which outlives every worker, and only the main thread asks whether this object
    // still exists.
    QPointer<BackgroundExport> self(this);
    QThreadPool::globalInstance()->start([work = std::move(work), progress, done = std::move(done), self] {
        work(*progress);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, progress, done] {
                if (self)
                    self->finish(progress, done);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void BackgroundExport::cancel()
{
    // Only a request: the job ends when its work returns, and the completion still runs then.
    if (m_progress)
        m_progress->cancel();
    if (m_sheet)
        m_sheet->setLabelText(localizedString(QStringLiteral("EXPORT_CANCELLING")));
}

void BackgroundExport::updateSheet()
{
    // A fraction of 0.25 shows as step 250. On a modal sheet setValue() also handles pending
    // events, so finish() may run inside it.
    if (m_sheet && m_progress)
        m_sheet->setValue(int(m_progress->fraction() * sheetSteps));
}

void BackgroundExport::finish(const std::shared_ptr<JobProgress> &progress, const std::function<void(bool)> &done)
{
    m_timer->stop();
    if (m_sheet) {
        m_sheet->hide();
        m_sheet->deleteLater();
    }
    // Cleared before the completion runs, so that the completion may start the next job.
    m_progress.reset();
    if (done)
        done(progress->isCancelled());
    emit finished();
}
