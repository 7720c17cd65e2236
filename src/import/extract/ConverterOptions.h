#pragma once

#include <QString>

// The external converters for the formats that no library of ours reads, and the bounds that
// keep a broken or hostile file from stalling an import.
struct ConverterOptions
{
    QString catdocProgram = QStringLiteral("/usr/bin/catdoc");
    QString unrtfProgram = QStringLiteral("/usr/bin/unrtf");
    // Empty: "kalvento-pdf" beside the running program.
    QString pdfWorkerProgram;
    int timeoutMs = 30000;
    // PDFs get this much more time per megabyte, so that a long text PDF is read in full on a
    // busy machine, while a small crafted one is stopped after about the time above.
    int pdfTimeoutMsPerMegabyte = 1000;
    qint64 maxOutputBytes = qint64(64) * 1024 * 1024;
};
