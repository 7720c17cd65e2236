/*
 * Stores the progress and emits its signal only when a set value differs.
 */
#include "export/printing/PrinterProgress.h"

PrinterProgress::PrinterProgress(QObject *parent) : QObject(parent) {}

void PrinterProgress::setProgress(double progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    emit progressChanged(progress);
}
