/*
 * Copies one document out of the archive in steps that must run in order: prepare, check, write,
 * tagLater. The steps share m_record, which check fills only when the seal holds and from which
 * write takes its bytes, so write refuses to work without a successful check.
 */
#include "export/FileCopyJob.h"

#include "export/ExportFile.h"
#include "export/FileCopyName.h"
#include "store/Document.h"
#include "store/KalventoDocument.h"
#include "store/KalventoPreferences.h"
#include "store/StoredFileRecord.h"

#include <QFileInfo>

std::shared_ptr<FileCopyJob> FileCopyJob::prepare(const Document &owner, const KalventoDocument &document)
{
    // The constructor is private, which std::make_shared could not reach.
    std::shared_ptr<FileCopyJob> job(new FileCopyJob);
    const QString path = document.fileURL().toLocalFile();
    job->m_recordPath = path.isEmpty() ? std::nullopt : std::optional<QString>(path);
    job->m_seal = document.string();
    job->m_integrityText = owner.string();
    job->m_packagePath = owner.fileURL().toLocalFile();
    job->m_copyName = FileCopyName::copyName(document);
    job->m_description = ArchiveExport::describe(document);
    job->m_tags = document.tags();
    job->m_comment = document.comment();
    // Without preferences the member keeps its default, and tags are written.
    if (const std::shared_ptr<KalventoPreferences> preferences = owner.preferences())
        job->m_writeFinderTags = preferences->writeFinderTags();
    return job;
}

ArchiveExport::Result FileCopyJob::check()
{
    // Cleared first, so that a failed second check does not leave the earlier record for write to
    // use.
    m_record.reset();
    if (!m_recordPath || !QFileInfo::exists(*m_recordPath))
        return ArchiveExport::Result::FileNotFound;
    // The seal is tested on the very bytes that are then written.
    const std::optional<StoredFileRecord> record = StoredFileRecord::read(*m_recordPath);
    // A record that cannot be read or has no data is reported like one with a broken seal;
    // FileNotFound is kept for a missing path or file.
    if (!record || !record->data() || record->test(m_seal, m_integrityText) != StoredFileRecord::State::Valid)
        return ArchiveExport::Result::FileCorrupted;
    m_record = record;
    return ArchiveExport::Result::Exported;
}

bool FileCopyJob::write(const QString &path, QString *error) const
{
    const std::optional<QByteArray> data = m_record ? m_record->data() : std::nullopt;
    if (!data || path.isEmpty() || ExportFile::isInsidePackage(path, m_packagePath)) {
        if (error)
            *error = QStringLiteral("Not written: \"%1\"").arg(path);
        return false;
    }
    return ExportFile::write(path, *data, error);
}

void FileCopyJob::tagLater(const QString &path) const
{
    if (m_writeFinderTags)
        ExportFile::setFinderTagsAndCommentLater(path, m_tags, m_comment);
}
