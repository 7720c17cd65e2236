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
    // The copy name for the n-th document of one export (n from 2) whose name is already
    // taken there: "… <name> 2.<extension>", so no copy replaces another.
    static QString copyName(const KalventoDocument &document, int occurrence);
    // " <Export Summary>.pdf": the leading space sorts it before the copies.
    static QString summaryFileName();
};
