#pragma once

#include "export/printing/JobProgress.h"

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <functional>
#include <memory>

class QTimer;
class QWidget;

// Runs one export job on the global thread pool while a window-modal progress sheet on the
// archive window shows how far it has come and offers Cancel. The window stays responsive;
// the completion runs on the main thread, and not at all once this object is gone (a closed
// window). Destroying it cancels a running job, which stops at its next step.
class BackgroundExport : public QObject
{
    Q_OBJECT
public:
    using Work = std::function<void(JobProgress &progress)>;

    explicit BackgroundExport(QObject *parent = nullptr);
    ~BackgroundExport() override;

    // Starts `work` on a worker thread; `done` runs on the main thread when it has finished.
    // False (and nothing started) while another job runs.
    bool start(QWidget *window, const QString &label, Work work, std::function<void(bool cancelled)> done);
    bool isRunning() const { return bool(m_progress); }
    // The progress sheet while a job runs (tests look at it).
    QProgressDialog *progressSheet() const { return m_sheet; }
    void cancel();

signals:
    void finished();

private:
    void updateSheet();
    void finish(const std::shared_ptr<JobProgress> &progress, const std::function<void(bool)> &done);

    std::shared_ptr<JobProgress> m_progress;
    QPointer<QProgressDialog> m_sheet;
    QTimer *m_timer;
};
