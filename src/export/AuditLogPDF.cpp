/*
 * Turns an archive's log into a PDF with a cover page, followed by the entries, each marked by
 * whether its document's stored file still passes its test. A snapshot first copies what is needed
 * out of the document; the page items, the footer and the PDF are then made from that input, and
 * the record files are read only while the items are built. The export action renders the PDF
 * first, then asks for a path and saves. Rendering from an input can also report progress and be
 * cancelled.
 */
#include "export/AuditLogPDF.h"
#include "export/DateSpan.h"

#include "export/ExportFile.h"
#include "export/ExportUserInterface.h"
#include "export/printing/JobProgress.h"
#include "export/printing/PrinterAttributedString.h"
#include "export/printing/PrinterDocument.h"
#include "export/printing/PrinterItem.h"
#include "export/printing/PrinterTextView.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/BundleFonts.h"
#include "platform/Clock.h"
#include "store/Document.h"
#include "store/KalventoContainer.h"
#include "store/KalventoDocument.h"
#include "store/KalventoLogObject.h"
#include "store/StoredFileRecord.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QtDebug>

namespace {
const QColor black = QColor::fromRgbF(0, 0, 0);
const QColor grey = QColor::fromRgbF(0.5, 0.5, 0.5);
const QString boldFamily = QStringLiteral("DovurErov-Bold");
const QString regularFamily = QStringLiteral("DovurErov-Regular");
// What items 2 and 4 show when there is no date or no integrity result yet.
const QString noValue = QStringLiteral("\u2013");

PrinterAttributedString styled(const QString &text, const QString &family, double size, const QColor &color)
{
    return PrinterAttributedString(text, PrinterAttributedString::charFormat(BundleFonts::font(family, size), color));
}

std::unique_ptr<PrinterItem> item(const PrinterAttributedString &text, double left, double top, double bottom = 0,
                                  bool pageBreakBefore = false)
{
    auto result = std::make_unique<PrinterItem>();
    result->setAttributedString(text);
    result->setLeftMargin(left);
    // The right margin is the same for every item; the others are chosen by the caller.
    result->setRightMargin(40);
    result->setTopMargin(top);
    result->setBottomMargin(bottom);
    result->setPageBreakBefore(pageBreakBefore);
    return result;
}

QString orNoValue(const QString &text)
{
    return text.isEmpty() ? noValue : text;
}

// Whether each entry's document is still in the archive with a broken record. Each record
// is tested once, so a long log costs one read per record.
class RecordStates
{
public:
    // Keeps a reference, so the input must outlive this object.
    explicit RecordStates(const AuditLogPDF::Input &input) : m_input(input) {}

    bool isCorrupted(const QString &uniqueID)
    {
        // The lookup tells an untested record from one tested and found valid; a plain value
        // lookup would return false for both.
        const auto known = m_corrupted.constFind(uniqueID);
        if (known != m_corrupted.cend())
            return *known;
        const auto record = m_input.records.constFind(uniqueID);
        // An entry whose document has no record in the input counts as not corrupted. For those
        // that have one, every state other than Valid counts as corrupted, not just a broken seal.
        const bool corrupted =
            record != m_input.records.cend() &&
            StoredFileRecord::test(record->path, record->seal, m_input.integrityText) != StoredFileRecord::State::Valid;
        m_corrupted.insert(uniqueID, corrupted);
        return corrupted;
    }

private:
    const AuditLogPDF::Input &m_input;
    QHash<QString, bool> m_corrupted;
};
} // namespace

QString AuditLogPDF::periodText(const QList<std::shared_ptr<KalventoLogObject>> &logs)
{
    // The span gathers the earliest and the latest date, so the entries need not be in date order.
    DateSpan span;
    for (const std::shared_ptr<KalventoLogObject> &entry : logs)
        span.include(entry->creationDate());
    if (!span.isValid())
        return noValue;
    const DateFormatter mediumDate = Document::mediumDateFormatter();
    return QStringLiteral("%1 - %2").arg(mediumDate.stringFromDate(span.earliest),
                                         mediumDate.stringFromDate(span.latest));
}

AuditLogPDF::Input AuditLogPDF::snapshot(const Document &document)
{
    Input input;
    input.integrityString = document.integrityString();
    input.integrityText = document.string();
    // Without a container the title, the creation date and the entries stay empty, and the PDF is
    // still made with dashes in place of the dates.
    if (const std::shared_ptr<KalventoContainer> container = document.container()) {
        input.containerTitle = container->containerTitle();
        input.containerCreationDate = container->creationDate();
        const QList<std::shared_ptr<KalventoLogObject>> logs = container->logs();
        input.entries.reserve(logs.size());
        for (const std::shared_ptr<KalventoLogObject> &entry : logs)
            input.entries.append({entry->creationDate(), entry->objectUniqueID(), entry->logText()});
    }
    const QList<std::shared_ptr<KalventoDocument>> documents = document.allDocuments();
    input.records.reserve(documents.size());
    for (const std::shared_ptr<KalventoDocument> &item : documents) {
        // The first document with a given ID is kept; without this check, insert would replace it
        // with a later one.
        if (input.records.contains(item->uniqueID()))
            continue;
        // toLocalFile gives an empty string for a URL that is not a local file. That is stored as
        // no path at all, so that the record test is not given an empty file name.
        const QString path = item->fileURL().toLocalFile();
        input.records.insert(item->uniqueID(),
                             {path.isEmpty() ? std::nullopt : std::optional<QString>(path), item->string()});
    }
    return input;
}

std::vector<std::unique_ptr<PrinterItem>> AuditLogPDF::printerItems(const Document &document)
{
    return printerItems(snapshot(document));
}

std::vector<std::unique_ptr<PrinterItem>> AuditLogPDF::printerItems(const Input &input)
{
    const QString completeLog = localizedString(QStringLiteral("COMPLETE_LOG"));
    const DateFormatter mediumDate = Document::mediumDateFormatter();

    // Works out the same text as periodText, but from the copied entries instead of the log
    // objects.
    DateSpan span;
    for (const Input::Entry &entry : input.entries)
        span.include(entry.creationDate);
    const QString period = span.isValid() ? QStringLiteral("%1 - %2").arg(mediumDate.stringFromDate(span.earliest),
                                                                          mediumDate.stringFromDate(span.latest))
                                          : noValue;

    std::vector<std::unique_ptr<PrinterItem>> items;
    // Six fixed items come before the entries: title, period, archive title, state, compliance
    // text and list heading. A log of 200 entries reserves 206.
    items.reserve(size_t(input.entries.size()) + 6);
    items.push_back(item(styled(completeLog, boldFamily, 23, black), 72, 0));
    items.push_back(item(styled(period, regularFamily, 17, grey), 116, 3));
    items.push_back(item(styled(input.containerTitle, boldFamily, 11, black), 116, 36));
    const QString state =
        QStringLiteral("%1: %2\n%3: %4")
            .arg(localizedString(QStringLiteral("LOG_DATABASE_CREATED")),
                 orNoValue(mediumDate.stringFromDate(input.containerCreationDate)),
                 localizedString(QStringLiteral("LOG_DATABASE_STATE")), orNoValue(input.integrityString));
    items.push_back(item(styled(state, regularFamily, 11, grey), 116, 36));
    items.push_back(item(styled(localizedString(QStringLiteral("LOG_COMPLIANCE")), regularFamily, 11, grey), 116, 36));
    // The page break ends the cover, so the list of entries starts on a page of its own under a
    // smaller repeat of the title.
    items.push_back(item(styled(completeLog, boldFamily, 9, black), 72, 0, 40, true));

    // Both marks are built once before the loop, as every entry shows one of the two.
    const QString valid = QStringLiteral("\u2713\t%1").arg(localizedString(QStringLiteral("LOG_ACTION_VALID")));
    const QString corrupted = QStringLiteral("\u2717\t%1").arg(localizedString(QStringLiteral("LOG_ACTION_CORRUPTED")));
    const QTextCharFormat entryFormat = PrinterAttributedString::charFormat(BundleFonts::font(regularFamily, 8), black);
    RecordStates states(input);
    for (const Input::Entry &entry : input.entries) {
        // The mark tells the state of the record now, not at the time of the entry, so all entries
        // about one document carry the same mark. Entries about a document no longer in the
        // archive get the valid mark.
        const QString &mark = states.isCorrupted(entry.objectUniqueID) ? corrupted : valid;
        items.push_back(
            item(PrinterAttributedString(QStringLiteral("%1\n%2").arg(mark, entry.logText), entryFormat), 72, 0));
    }
    return items;
}

std::unique_ptr<PrinterTextView> AuditLogPDF::footerView(const QString &containerTitle, const QDateTime &now)
{
    PrinterAttributedString text = styled(localizedString(QStringLiteral("CEATED_WITH_APPNAME")), boldFamily, 6, grey);
    // Line breaks in a font of size 1 make a narrow gap between the two footer lines, where breaks
    // at the text size would leave a full blank line.
    text.append(PrinterAttributedString(QStringLiteral("\n\n"),
                                        PrinterAttributedString::charFormat(BundleFonts::systemFont(1), grey)));
    // Page number and page count stay in the text as tags because one footer view is set for the
    // whole document, before its pages are laid out.
    text.append(styled(QStringLiteral("<pageNumber/>/<pageCount/> | %1 | %2 | %3")
                           .arg(Document::shortDateFormatter().stringFromDate(now),
                                localizedString(QStringLiteral("COMPLETE_LOG")), containerTitle),
                       regularFamily, 6, grey));
    return std::make_unique<PrinterTextView>(QRectF(72, 0, 554, 40), text);
}

QByteArray AuditLogPDF::pdfDocument(const Document &document, const QDateTime &now)
{
    return pdfDocument(snapshot(document), now);
}

QByteArray AuditLogPDF::pdfDocument(const Input &input, const QDateTime &now, JobProgress *progress)
{
    // Reading and testing the records is the first tenth of the work.
    std::vector<std::unique_ptr<PrinterItem>> items = printerItems(input);
    // Building the items takes no progress object, so a cancel during the record tests takes
    // effect here, after all of them are done. Callers must treat the empty array as no PDF.
    if (progress && progress->isCancelled())
        return QByteArray();
    // The printer takes over the items; the local vector must not be used after this.
    PrinterDocument printer(std::move(items), 0);
    printer.setTopMargin(72);
    printer.setBottomMargin(60);
    printer.setFooterView(footerView(input.containerTitle, now));
    // The remaining nine tenths belong to the layout and drawing of the pages. The progress object
    // may be null, which is why it is tested before its own calls.
    printer.setJobProgress(progress, 0.1, 1);
    if (progress)
        progress->setFraction(0.1);
    return printer.plainPDFDocument();
}

bool AuditLogPDF::exportLogAction(Document &document, ExportUserInterface &userInterface)
{
    userInterface.setBusy(true);
    // The PDF is rendered before the panel opens, so it shows the log as it was when the action
    // was called, however long the user takes to choose. Cancelling discards it.
    const QByteArray pdf = pdfDocument(document, Clock::now());
    userInterface.setBusy(false);

    const QString completeLog = localizedString(QStringLiteral("COMPLETE_LOG"));
    // The localised log title serves both as the panel's title and as the proposed file name.
    const QString path = userInterface.chooseSavePath(completeLog, completeLog, {QStringLiteral("pdf")});
    if (path.isEmpty())
        return false;
    return savePDF(pdf, path, document, userInterface);
}

bool AuditLogPDF::savePDF(const QByteArray &pdf, QString path, const Document &document,
                          ExportUserInterface &userInterface)
{
    // As a save panel limited to PDF files does: the name gets the extension when it lacks it.
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".pdf");
    QString error;
    // A destination inside the archive's own package is refused before anything is written, since
    // the write is only reached when the first test passes. Either failure leads to the same alert
    // and to false.
    if (!ExportFile::isInsidePackage(path, document.fileURL().toLocalFile()) && ExportFile::write(path, pdf, &error))
        return true;
    qWarning().noquote() << QStringLiteral("EXPORT: %1").arg(error);
    userInterface.showAlert(
        ExportUserInterface::Alert::error(QStringLiteral("EXPORT_WRITE_ERROR"), QDir::toNativeSeparators(path)));
    return false;
}
