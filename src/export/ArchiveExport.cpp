#include "export/ArchiveExport.h"

#include "export/ExportFile.h"
#include "export/ExportSummary.h"
#include "export/ExportUserInterface.h"
#include "export/FileCopyName.h"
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

ArchiveExport::Result ArchiveExport::exportGroupToFolder(const KalventoGroup &group, const QString &folder)
{
    FolderJob job{group.groupTitle(), group.groupDescription(), group.documents()};
    sortBySlipNumberLocalized(job.documents);
    return exportToFolder(job, folder);
}

ArchiveExport::Result ArchiveExport::exportDocumentToFolder(const QString &folder)
{
    FolderJob job;
    if (const std::shared_ptr<KalventoContainer> container = m_document.container()) {
        job.title = container->containerTitle();
        job.description = container->containerDescription();
        for (const std::shared_ptr<KalventoGroup> &group : container->groups())
            job.documents += group->documents();
    }
    sortBySlipNumberPlain(job.documents);
    return exportToFolder(job, folder);
}

ArchiveExport::Result ArchiveExport::exportToFolder(const FolderJob &job, const QString &folder)
{
    if (folder.isEmpty())
        return Result::Cancelled;
    const QString folderPath = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (ExportFile::isInsidePackage(folderPath, m_document.fileURL().toLocalFile())) {
        showWriteError(folderPath);
        return Result::WriteFailed;
    }
    if (!QFileInfo::exists(folderPath))
        QDir().mkpath(folderPath);
    if (!QFileInfo(folderPath).isDir()) {
        qWarning().noquote() << QStringLiteral("EXPORT: no folder at %1").arg(folderPath);
        showWriteError(folderPath);
        return Result::WriteFailed;
    }

    const Settings settings = settingsOf(m_document);
    for (const std::shared_ptr<KalventoDocument> &document : job.documents) {
        const CheckedRecord checked = checkedRecord(m_document, *document);
        if (checked.result == Result::FileNotFound) {
            showNoFileError(*document);
            return checked.result;
        }
        if (checked.result == Result::FileCorrupted) {
            showFileCorruptedError(*document);
            return checked.result;
        }
        const QString path = ExportFile::pathInFolder(folderPath, FileCopyName::copyName(*document));
        QString error;
        if (path.isEmpty() || !ExportFile::write(path, *checked.record->data(), &error)) {
            qWarning().noquote() << QStringLiteral("EXPORT: %1").arg(error);
            showWriteError(path.isEmpty() ? FileCopyName::copyName(*document) : path);
            return Result::WriteFailed;
        }
        if (settings.writeFinderTags)
            ExportFile::setFinderTagsLater(path, document->tags());
    }

    if (!settings.includeSummary)
        return Result::Exported;
    const QByteArray pdf = ExportSummary::pdfDocument(job.title, job.description, job.documents,
                                                      {settings.includeComment, settings.includeTags}, Clock::now());
    const QString summaryPath = ExportFile::pathInFolder(folderPath, FileCopyName::summaryFileName());
    QString error;
    if (summaryPath.isEmpty() || !ExportFile::write(summaryPath, pdf, &error)) {
        qWarning().noquote() << QStringLiteral("EXPORT: %1").arg(error);
        showWriteError(summaryPath);
        return Result::WriteFailed;
    }
    // The summary is always marked, whatever the archive says about tags.
    ExportFile::setFinderTagsLater(summaryPath, {QStringLiteral("red")});
    return Result::Exported;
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
    showError(QStringLiteral("File not found."), describe(document));
}

void ArchiveExport::showFileCorruptedError(const KalventoDocument &document)
{
    showError(QStringLiteral("File appears to be corrupted."), describe(document));
}

void ArchiveExport::showWriteError(const QString &path)
{
    showError(QStringLiteral("EXPORT_WRITE_ERROR"), QDir::toNativeSeparators(path));
}
