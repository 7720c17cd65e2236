/*
 * Takes the user's choice of destination, puts the documents in slip number order, hands the
 * copying to job objects and turns their results into alerts. A folder export passes from the
 * asking method to its folder variant, which prepares a job, runs it on the calling thread and
 * reports it. Callers that run a job elsewhere prepare it with the same job methods and call
 * report themselves afterwards. The document and the user interface are held by reference and must
 * outlive this object.
 */
#include "export/ArchiveExport.h"

#include "export/ExportFile.h"
#include "export/ExportUserInterface.h"
#include "export/FileCopyJob.h"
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
    // Digits are compared as numbers and case is ignored, so "a-9" comes before "A-10".
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Slip numbers that compare equal, such as "a1" and "A1" or two empty ones, keep the order the
    // group had them in.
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
                         // Compares UTF-16 code units, so capitals come before small letters: "B1"
                         // precedes "a1".
                         return QString::compare(a->slipNumber(), b->slipNumber(), Qt::CaseSensitive) < 0;
                     });
}

ArchiveExport::Result ArchiveExport::exportGroup(const KalventoGroup &group)
{
    const QString folder =
        m_userInterface.chooseFolder(localizedString(QStringLiteral("EXPORT_GROUP_TITLE")), group.groupTitle());
    // An empty path is how the chooser reports that the user cancelled.
    if (folder.isEmpty())
        return Result::Cancelled;
    return exportGroupToFolder(group, folder);
}

ArchiveExport::Result ArchiveExport::exportDocument()
{
    const std::shared_ptr<KalventoContainer> container = m_document.container();
    // An archive without a container still gets the panel, with an empty proposed name.
    const QString folder = m_userInterface.chooseFolder(localizedString(QStringLiteral("EXPORT_DOCUMENT_MENU")),
                                                        container ? container->containerTitle() : QString());
    if (folder.isEmpty())
        return Result::Cancelled;
    return exportDocumentToFolder(folder);
}

std::shared_ptr<FolderExportJob> ArchiveExport::groupExportJob(const KalventoGroup &group, const QString &folder) const
{
    // Sorting works on a local copy of the list; the order inside the group is left as it is.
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
    // Without a container the job is still prepared, with empty texts and no documents.
    if (const std::shared_ptr<KalventoContainer> container = m_document.container()) {
        title = container->containerTitle();
        description = container->containerDescription();
        for (const std::shared_ptr<KalventoGroup> &group : container->groups())
            documents += group->documents();
    }
    // The sort runs over the joined list, so groups are mixed: slips 3 and 1 in one group and 2 in
    // the next are exported as 1, 2, 3. Equal slip numbers stay in group order.
    sortBySlipNumberPlain(documents);
    return FolderExportJob::prepare(m_document, title, description, documents, folder, Clock::now());
}

ArchiveExport::Result ArchiveExport::exportGroupToFolder(const KalventoGroup &group, const QString &folder)
{
    if (folder.isEmpty())
        return Result::Cancelled;
    // The temporary shared pointer lives until the end of the full expression, which keeps the job
    // alive throughout its run.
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
    // The alert is shown before the result is returned, so callers of the folder exports need not
    // show one themselves.
    report(job, outcome.result, outcome.failedEntry, outcome.failedPath);
    return outcome.result;
}

void ArchiveExport::report(const FolderExportJob &job, Result result, int failedEntry, const QString &failedPath)
{
    // The index is checked because a failure need not belong to an entry; one outside the list,
    // such as -1, leaves the subject empty. A write failure is named by its path instead.
    const QString subject =
        failedEntry >= 0 && failedEntry < job.entries().size() ? job.entries().at(failedEntry).description : QString();
    switch (result) {
    case Result::FileNotFound:
        return showNoFileError(subject);
    case Result::FileCorrupted:
        return showFileCorruptedError(subject);
    case Result::WriteFailed:
        return showWriteError(failedPath);
    // Success and cancelling are silent. With no default branch, the compiler can warn when a new
    // result is added but not handled here.
    case Result::Exported:
    case Result::Cancelled:
        return;
    }
}

ArchiveExport::Result ArchiveExport::createFileCopy(const KalventoDocument &document)
{
    const std::shared_ptr<FileCopyJob> job = FileCopyJob::prepare(m_document, document);
    // The stored file is checked before the save panel opens, so the user is not asked for a place
    // for a copy that cannot be made.
    const Result checked = job->check();
    if (checked == Result::FileNotFound) {
        showNoFileError(job->description());
        return checked;
    }
    if (checked == Result::FileCorrupted) {
        showFileCorruptedError(job->description());
        return checked;
    }
    const QString path =
        m_userInterface.chooseSavePath(localizedString(QStringLiteral("Export File Copy")), job->copyName(), {});
    if (path.isEmpty())
        return Result::Cancelled;
    QString error;
    if (!job->write(path, &error)) {
        // The technical reason goes to the log, while the alert names only the destination.
        qWarning().noquote() << QStringLiteral("EXPORT: %1").arg(error);
        showWriteError(path);
        return Result::WriteFailed;
    }
    // Tagging is started only after the copy has been written, and its outcome does not affect the
    // result returned here.
    job->tagLater(path);
    return Result::Exported;
}

void ArchiveExport::report(const FileCopyJob &job, Result result)
{
    // Other results show nothing.
    if (result == Result::FileNotFound)
        showNoFileError(job.description());
    else if (result == Result::FileCorrupted)
        showFileCorruptedError(job.description());
}

QString ArchiveExport::describe(const KalventoDocument &document)
{
    QString file = document.name();
    if (!document.extension().isEmpty())
        file += QLatin1Char('.') + document.extension();
    QStringList head;
    if (!document.slipNumber().isEmpty())
        head << document.slipNumber();
    // A title equal to the file name is left out, as the name already appears in the brackets.
    if (!document.title().isEmpty() && document.title() != document.name())
        head << document.title();
    // Slip "12", title "Rent" and file "scan.pdf" give "12 Rent (scan.pdf)"; with neither slip nor
    // title the result is just "scan.pdf". Both texts go into one arg call, so a "%2" inside a
    // title is not taken for a placeholder.
    return head.isEmpty() ? file : QStringLiteral("%1 (%2)").arg(head.join(QLatin1Char(' ')), file);
}

void ArchiveExport::showError(const QString &explanationKey, const QString &subject)
{
    // The explanation is passed on as a key, not as localised text, unlike the panel titles above.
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
    // The path is shown with the separators of the platform, such as backslashes on Windows.
    showError(QStringLiteral("EXPORT_WRITE_ERROR"), QDir::toNativeSeparators(path));
}
