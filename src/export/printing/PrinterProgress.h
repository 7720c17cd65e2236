#pragma once

#include <QObject>

// The fill level of a progress display, 0 (empty) to 1 (full), for the PDF output to
// advance page by page. A progress view listens to progressChanged. It lives on the main
// thread and is only set there.
class PrinterProgress : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)

public:
    explicit PrinterProgress(QObject *parent = nullptr);

    double progress() const { return m_progress; }
    void setProgress(double progress);

signals:
    void progressChanged(double progress);

private:
    double m_progress = 0;
};
