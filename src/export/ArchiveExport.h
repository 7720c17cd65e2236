#pragma once

#include <QList>
#include <QString>
#include <memory>

class Document;
class ExportUserInterface;
class FileCopyJob;
class FolderExportJob;
class KalventoDocument;
class KalventoGroup;

// Taking archived files out of an archive as plain copies, byte for byte as they were
// imported: a group or the whole archive into a folder (with a summary PDF), or one
// document's file. A missing or corrupted stored file stops the export with an alert that
// names it; what was written before stays.
class ArchiveExport
{
public:
    enum class Result {
        Exported,
        Cancelled,     // the user cancelled the save panel
        FileNotFound,  // a stored file is missing
        FileCorrupted, // a stored file fails its seal test or cannot be read
        WriteFailed,   // a copy, the summary or the folder could not be written
    };

    ArchiveExport(Document &document, ExportUserInterface &userInterface);

    // Asks for the export folder ("EXPORT_GROUP_TITLE", the group's title proposed), then
    // copies the group's files sorted by slip number, numbers inside compared by value.
    Result exportGroup(const KalventoGroup &group);
    // The same for every group of the archive ("EXPORT_DOCUMENT_MENU", the archive's title),
    // sorted by slip number as plain text.
    Result exportDocument();
    // Saves a copy of one document's file where the user chooses ("Export File Copy"), with
    // its tags and comment when the archive writes Finder tags.
    Result createFileCopy(const KalventoDocument &document);

    // The folder exports once the folder is chosen.
    Result exportGroupToFolder(const KalventoGroup &group, const QString &folder);
    Result exportDocumentToFolder(const QString &folder);

    // The same as jobs that may run on another thread; `report` shows the alert of their
    // outcome afterwards, on the main thread.
    std::shared_ptr<FolderExportJob> groupExportJob(const KalventoGroup &group, const QString &folder) const;
    std::shared_ptr<FolderExportJob> archiveExportJob(const QString &folder) const;
    void report(const FolderExportJob &job, Result result, int failedEntry, const QString &failedPath);
    // The alert of a file copy's check.
    void report(const FileCopyJob &job, Result result);

    // The alerts of a missing and a corrupted stored file, and of a file not written.
    void showNoFileError(const KalventoDocument &document);
    void showFileCorruptedError(const KalventoDocument &document);
    void showWriteError(const QString &path);
    // The same naming the document by `subject`.
    void showNoFileError(const QString &subject);
    void showFileCorruptedError(const QString &subject);

    // How an alert names a document: slip number and title as the list shows them, and the file.
    static QString describe(const KalventoDocument &document);

    // The group export's order: slip numbers compared as the user reads them, "2" before "10".
    static void sortBySlipNumberLocalized(QList<std::shared_ptr<KalventoDocument>> &documents);
    // The archive export's order: slip numbers compared as plain text, "10" before "2".
    static void sortBySlipNumberPlain(QList<std::shared_ptr<KalventoDocument>> &documents);

private:
    Result runSynchronously(FolderExportJob &job);
    void showError(const QString &explanationKey, const QString &subject);

    Document &m_document;
    ExportUserInterface &m_userInterface;
};
