#pragma once

#include <QString>

// The external converters for the formats that no library of ours reads, and the bounds that
// keep a broken or hostile file from stalling an import.
struct ConverterOptions
{
    QString catdocProgram = QStringLiteral("/usr/bin/catdoc");
    QString unrtfProgram = QStringLiteral("/usr/bin/unrtf");
    int timeoutMs = 30000;
    qint64 maxOutputBytes = qint64(64) * 1024 * 1024;
};
