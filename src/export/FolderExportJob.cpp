/*
 * Copies a list of documents into one folder and, if wanted, adds a summary PDF. prepare reads
 * everything needed from the archive into the job; run then works from those values: it settles
 * the folder, tests and writes the copies in order, and leaves the rest to writeSummary. The first
 * failure or a cancel ends the run, and copies already written stay. For a failure the Outcome
 * carries the document's index in the list given to prepare, or -1 when it concerns the folder or
 * the summary.
 */
#include "export/FolderExportJob.h"

#include "export/ExportFile.h"
#include "export/ExportSummary.h"
#include "export/FileCopyName.h"
#include "export/printing/JobProgress.h"
#include "export/printing/PrinterDocument.h"
#include "export/printing/PrinterItem.h"
#include "export/printing/PrinterTextView.h"
#include "store/Document.h"
#include "store/KalventoDocument.h"
#include "store/KalventoPreferences.h"
#include "store/StoredFileRecord.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QtDebug>

namespace {
// The copies take nine tenths of the progress when a summary follows.
constexpr double copyShare = 0.9;

} // namespace

// Defaulted here because destroying the summary items needs the complete PrinterItem, which is
// included above.
FolderExportJob::~FolderExportJob() = default;

std::shared_ptr<FolderExportJob> FolderExportJob::prepare(const Document &document, const QString &title,
                                                          const QString &description,
                                                          const QList<std::shared_ptr<KalventoDocument>> &documents,
                                                          const QString &folder, const QDateTime &now)
{
    std::shared_ptr<FolderExportJob> job(new FolderExportJob);
    job->m_folder = folder;
    job->m_packagePath = document.fileURL().toLocalFile();
    job->m_integrityText = document.string();
    job->m_title = title;
    job->m_now = now;
    ExportSummary::Options options;
    // Without preferences the job keeps its defaults, and the summary options include both comment
    // and tags.
    if (const std::shared_ptr<KalventoPreferences> preferences = document.preferences()) {
        job->m_includeSummary = preferences->includeSummary();
        job->m_writeFinderTags = preferences->writeFinderTags();
        options = {preferences->includeComment(), preferences->includeTags()};
    }
    job->m_entries.reserve(documents.size());
    // Documents of different groups (or without voucher numbers) can share a copy name; each
    // still gets its own file. Compared case-folded, for folders on case-blind disks.
    QSet<QString> takenNames;
    for (const std::shared_ptr<KalventoDocument> &item : documents) {
        QString copyName = FileCopyName::copyName(*item);
        // Tries 2, 3 and so on until the name is free: two documents named "7_Bill" give "7_Bill"
        // and "7_Bill 2", and a third that is really called "7_Bill 2" moves on to "7_Bill 2 2".
        // The folded form is only compared; the file keeps its own spelling.
        for (int occurrence = 2; takenNames.contains(copyName.toCaseFolded()); ++occurrence)
            copyName = FileCopyName::copyName(*item, occurrence);
        takenNames.insert(copyName.toCaseFolded());
        const QString path = item->fileURL().toLocalFile();
        job->m_entries.append({path.isEmpty() ? std::nullopt : std::optional<QString>(path), item->string(), copyName,
                               item->tags(), ArchiveExport::describe(*item)});
    }
    // Built now because the items read the documents, which run must not touch.
    if (job->m_includeSummary)
        job->m_summaryItems = ExportSummary::printerItems(title, description, documents, options);
    return job;
}

FolderExportJob::Outcome FolderExportJob::run(JobProgress *progress)
{
    using Result = ArchiveExport::Result;
    // An empty folder is what a cancelled folder panel returns.
    if (m_folder.isEmpty())
        return {Result::Cancelled};
    const QString folderPath = QDir::cleanPath(QFileInfo(m_folder).absoluteFilePath());
    // Tested before mkpath, which would otherwise already create a directory inside the package.
    if (ExportFile::isInsidePackage(folderPath, m_packagePath))
        return {Result::WriteFailed, -1, folderPath};
    if (!QFileInfo::exists(folderPath))
        QDir().mkpath(folderPath);
    // Catches a failed mkpath, whose result is not looked at above, as well as a plain file
    // standing at that path.
    if (!QFileInfo(folderPath).isDir()) {
        qWarning().noquote() << QStringLiteral("EXPORT: no folder at %1").arg(folderPath);
        return {Result::WriteFailed, -1, folderPath};
    }

    // With a summary, four documents advance the progress by 0.225 each and end at 0.9; without
    // one they end at 1.
    const double share = m_includeSummary ? copyShare : 1.0;
    for (int i = 0; i < m_entries.size(); ++i) {
        // Asked between copies only, so a copy that has begun is finished.
        if (progress && progress->isCancelled())
            return {Result::Cancelled};
        const Entry &entry = m_entries.at(i);
        if (!entry.recordPath || !QFileInfo::exists(*entry.recordPath))
            return {Result::FileNotFound, i};
        // The seal is tested on the very bytes that are then written, so a record that
        // changes meanwhile can never slip through unchecked.
        const std::optional<StoredFileRecord> record = StoredFileRecord::read(*entry.recordPath);
        // `record` has to live until the write below is done, because its data is a view into the
        // record's own bytes.
        if (!record || !record->data() || record->test(entry.seal, m_integrityText) != StoredFileRecord::State::Valid)
            return {Result::FileCorrupted, i};
        const QString path = ExportFile::pathInFolder(folderPath, entry.copyName);
        QString error;
        if (path.isEmpty() || !ExportFile::write(path, *record->data(), &error)) {
            qWarning().noquote() << QStringLiteral("EXPORT: %1").arg(error);
            return {Result::WriteFailed, i, path.isEmpty() ? entry.copyName : path};
        }
        // Only queued here: run can return before the tags are set.
        if (m_writeFinderTags)
            ExportFile::setFinderTagsLater(path, entry.tags);
        if (progress)
            progress->setFraction(share * double(i + 1) / double(m_entries.size()));
    }
    if (!m_includeSummary)
        return {Result::Exported};
    return writeSummary(folderPath, progress);
}

FolderExportJob::Outcome FolderExportJob::writeSummary(const QString &folderPath, JobProgress *progress)
{
    using Result = ArchiveExport::Result;
    // Moves the items out of the job, so a job can print its summary only once; another export
    // needs a new prepare.
    PrinterDocument printer(std::move(m_summaryItems), 0);
    printer.setTopMargin(72);
    printer.setBottomMargin(60);
    printer.setFooterView(ExportSummary::footerView(m_title, m_now));
    // Gives the printing the last tenth of the progress, from where the copies stopped.
    printer.setJobProgress(progress, copyShare, 1);
    const QByteArray pdf = printer.plainPDFDocument();
    // Must come before the bytes are used, so that a cancelled printing writes no summary.
    if (printer.isCancelled())
        return {Result::Cancelled};
    // This name starts with a space and each copy's name with "(", so the summary cannot replace a
    // copy.
    const QString summaryPath = ExportFile::pathInFolder(folderPath, FileCopyName::summaryFileName());
    QString error;
    if (summaryPath.isEmpty() || !ExportFile::write(summaryPath, pdf, &error)) {
        qWarning().noquote() << QStringLiteral("EXPORT: %1").arg(error);
        return {Result::WriteFailed, -1, summaryPath};
    }
    // The summary is always marked, whatever the archive says about tags.
    ExportFile::setFinderTagsLater(summaryPath, {QStringLiteral("red")});
    if (progress)
        progress->setFraction(1);
    return {Result::Exported};
}
