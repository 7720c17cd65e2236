#include "export/ArchiveExport.h"

#include "export/ExportFile.h"
#include "export/ExportUserInterface.h"
#include "export/FileCopyName.h"
#include "export/FolderExportJob.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/Clock.h"
#include "store/Document.h"
#include "store/KalventoContainer.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"
#include "store/KalventoPreferences.h"
#include "store/StoredFileRecord.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QtDebug>
#include <algorithm>
#include <optional>

namespace {
// The stored record of `document`, read once: the seal is tested on the very bytes that are
// then written, so a record that changes meanwhile can never slip through unchecked.
struct CheckedRecord
{
    ArchiveExport::Result result = ArchiveExport::Result::Exported;
    std::optional<StoredFileRecord> record;
};

CheckedRecord checkedRecord(const Document &owner, const KalventoDocument &document)
{
    const QString path = document.fileURL().toLocalFile();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {ArchiveExport::Result::FileNotFound, std::nullopt};
    std::optional<StoredFileRecord> record = StoredFileRecord::read(path);
    if (!record || !record->data() || record->test(document.string(), owner.string()) != StoredFileRecord::State::Valid)
        return {ArchiveExport::Result::FileCorrupted, std::nullopt};
    return {ArchiveExport::Result::Exported, std::move(record)};
}

// How the alerts name a document: slip number and title as the list shows them, and the file.
QString describe(const KalventoDocument &document)
{
    QString file = document.name();
    if (!document.extension().isEmpty())
        file += QLatin1Char('.') + document.extension();
    QStringList head;
    if (!document.slipNumber().isEmpty())
        head << document.slipNumber();
    if (!document.title().isEmpty() && document.title() != document.name())
        head << document.title();
    return head.isEmpty() ? file : QStringLiteral("%1 (%2)").arg(head.join(QLatin1Char(' ')), file);
}

struct Settings
{
    bool includeSummary = true;
    bool includeComment = true;
    bool includeTags = true;
    bool writeFinderTags = true;
};

Settings settingsOf(const Document &document)
{
    Settings settings;
    if (const std::shared_ptr<KalventoPreferences> preferences = document.preferences()) {
        settings.includeSummary = preferences->includeSummary();
        settings.includeComment = preferences->includeComment();
        settings.includeTags = preferences->includeTags();
        settings.writeFinderTags = preferences->writeFinderTags();
    }
    return settings;
}
} // namespace

ArchiveExport::ArchiveExport(Document &document, ExportUserInterface &userInterface)
    : m_document(document), m_userInterface(userInterface)
{}

void ArchiveExport::sortBySlipNumberLocalized(QList<std::shared_ptr<KalventoDocument>> &documents)
{
    // The C locale collates by code point and ignores the numeric mode; the comparison the
    // user expects needs a language.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(
        documents.begin(), documents.end(),
        [&collator](const std::shared_ptr<KalventoDocument> &a, const std::shared_ptr<KalventoDocument> &b) {
            return collator.compare(a->slipNumber(), b->slipNumber()) < 0;
        });
}

void ArchiveExport::sortBySlipNumberPlain(QList<std::shared_ptr<KalventoDocument>> &documents)
{
    std::stable_sort(documents.begin(), documents.end(),
                     [](const std::shared_ptr<KalventoDocument> &a, const std::shared_ptr<KalventoDocument> &b) {
                         return QString::compare(a->slipNumber(), b->slipNumber(), Qt::CaseSensitive) < 0;
                     });
}

ArchiveExport::Result ArchiveExport::exportGroup(const KalventoGroup &group)
{
    const QString folder =
        m_userInterface.chooseFolder(localizedString(QStringLiteral("EXPORT_GROUP_TITLE")), group.groupTitle());
    if (folder.isEmpty())
        return Result::Cancelled;
    return exportGroupToFolder(group, folder);
}

ArchiveExport::Result ArchiveExport::exportDocument()
{
    const std::shared_ptr<KalventoContainer> container = m_document.container();
    const QString folder = m_userInterface.chooseFolder(localizedString(QStringLiteral("EXPORT_DOCUMENT_MENU")),
                                                        container ? container->containerTitle() : QString());
    if (folder.isEmpty())
        return Result::Cancelled;
    return exportDocumentToFolder(folder);
}

std::shared_ptr<FolderExportJob> ArchiveExport::groupExportJob(const KalventoGroup &group, const QString &folder) const
{
    QList<std::shared_ptr<KalventoDocument>> documents = group.documents();
    sortBySlipNumberLocalized(documents);
    return FolderExportJob::prepare(m_document, group.groupTitle(), group.groupDescription(), documents, folder,
                                    Clock::now());
}

std::shared_ptr<FolderExportJob> ArchiveExport::archiveExportJob(const QString &folder) const
{
    QString title;
    QString description;
    QList<std::shared_ptr<KalventoDocument>> documents;
    if (const std::shared_ptr<KalventoContainer> container = m_document.container()) {
        title = container->containerTitle();
        description = container->containerDescription();
        for (const std::shared_ptr<KalventoGroup> &group : container->groups())
            documents += group->documents();
    }
    sortBySlipNumberPlain(documents);
    return FolderExportJob::prepare(m_document, title, description, documents, folder, Clock::now());
}

ArchiveExport::Result ArchiveExport::exportGroupToFolder(const KalventoGroup &group, const QString &folder)
{
    if (folder.isEmpty())
        return Result::Cancelled;
    return runSynchronously(*groupExportJob(group, folder));
}

ArchiveExport::Result ArchiveExport::exportDocumentToFolder(const QString &folder)
{
    if (folder.isEmpty())
        return Result::Cancelled;
    return runSynchronously(*archiveExportJob(folder));
}

ArchiveExport::Result ArchiveExport::runSynchronously(FolderExportJob &job)
{
    const FolderExportJob::Outcome outcome = job.run();
    report(job, outcome.result, outcome.failedEntry, outcome.failedPath);
    return outcome.result;
}

void ArchiveExport::report(const FolderExportJob &job, Result result, int failedEntry, const QString &failedPath)
{
    const QString subject =
        failedEntry >= 0 && failedEntry < job.entries().size() ? job.entries().at(failedEntry).description : QString();
    switch (result) {
    case Result::FileNotFound:
        return showNoFileError(subject);
    case Result::FileCorrupted:
        return showFileCorruptedError(subject);
    case Result::WriteFailed:
        return showWriteError(failedPath);
    case Result::Exported:
    case Result::Cancelled:
        return;
    }
}

ArchiveExport::Result ArchiveExport::createFileCopy(const KalventoDocument &document)
{
    const CheckedRecord checked = checkedRecord(m_document, document);
    if (checked.result == Result::FileNotFound) {
        showNoFileError(document);
        return checked.result;
    }
    if (checked.result == Result::FileCorrupted) {
        showFileCorruptedError(document);
        return checked.result;
    }
    const QString path = m_userInterface.chooseSavePath(localizedString(QStringLiteral("Export File Copy")),
                                                        FileCopyName::copyName(document), {});
    if (path.isEmpty())
        return Result::Cancelled;
    QString error;
    if (ExportFile::isInsidePackage(path, m_document.fileURL().toLocalFile()) ||
        !ExportFile::write(path, *checked.record->data(), &error)) {
        qWarning().noquote() << QStringLiteral("EXPORT: %1").arg(error);
        showWriteError(path);
        return Result::WriteFailed;
    }
    if (settingsOf(m_document).writeFinderTags)
        ExportFile::setFinderTagsAndCommentLater(path, document.tags(), document.comment());
    return Result::Exported;
}

void ArchiveExport::showError(const QString &explanationKey, const QString &subject)
{
    m_userInterface.showAlert(ExportUserInterface::Alert::error(explanationKey, subject));
}

void ArchiveExport::showNoFileError(const KalventoDocument &document)
{
    showNoFileError(describe(document));
}

void ArchiveExport::showFileCorruptedError(const KalventoDocument &document)
{
    showFileCorruptedError(describe(document));
}

void ArchiveExport::showNoFileError(const QString &subject)
{
    showError(QStringLiteral("File not found."), subject);
}

void ArchiveExport::showFileCorruptedError(const QString &subject)
{
    showError(QStringLiteral("File appears to be corrupted."), subject);
}

void ArchiveExport::showWriteError(const QString &path)
{
    showError(QStringLiteral("EXPORT_WRITE_ERROR"), QDir::toNativeSeparators(path));
}
