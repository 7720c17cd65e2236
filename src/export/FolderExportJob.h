#pragma once

#include "export/ArchiveExport.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class Document;
class JobProgress;
class KalventoDocument;
class PrinterItem;

// A folder export as a value: everything it needs is copied from the archive on the main
// thread (prepare), so that the copying, the seal tests and the summary PDF can run on any
// thread (run) while the window stays responsive. It stops at the first missing or corrupted
// stored file, and between files when it is cancelled; every file it writes is finished
// before it gets its name, so a target never holds half a file.
class FolderExportJob
{
public:
    struct Entry
    {
        std::optional<QString> recordPath; // none when the record lies outside the package
        QString seal;
        QString copyName;
        QStringList tags;
        QString description; // how an alert names the document
    };
    struct Outcome
    {
        ArchiveExport::Result result = ArchiveExport::Result::Exported;
        int failedEntry = -1;    // the entry of a missing or corrupted file
        QString failedPath = {}; // the path not written
    };

    // `documents` in the order of the export; `now` dates the summary's footer.
    static std::shared_ptr<FolderExportJob> prepare(const Document &document, const QString &title,
                                                    const QString &description,
                                                    const QList<std::shared_ptr<KalventoDocument>> &documents,
                                                    const QString &folder, const QDateTime &now);
    ~FolderExportJob();

    // Runs the export; `progress` (when given) is advanced and may cancel it.
    Outcome run(JobProgress *progress = nullptr);

    const QList<Entry> &entries() const { return m_entries; }
    QString folder() const { return m_folder; }

private:
    FolderExportJob() = default;
    Outcome writeSummary(const QString &folderPath, JobProgress *progress);

    QList<Entry> m_entries;
    QString m_folder;
    QString m_packagePath;
    QString m_integrityText;
    QString m_title;
    QDateTime m_now;
    bool m_includeSummary = true;
    bool m_writeFinderTags = true;
    std::vector<std::unique_ptr<PrinterItem>> m_summaryItems;
};
