#pragma once

#include <QString>

class KalventoDocument;

// The file names that exports give what they write.
class FileCopyName
{
public:
    // "(<label>) <slip number>_<name>.<extension>", or "(<label>) <name>.<extension>" without a
    // slip number; the label is "FILE_COPY_LABEL", the slip number keeps only the characters of
    // allowedPathString, and a document without extension gets none. Always one plain file
    // name (ExportFile::plainFileName), whatever the archive's texts hold.
    static QString copyName(const KalventoDocument &document);
    // " <Export Summary>.pdf": the leading space sorts it before the copies.
    static QString summaryFileName();
};
