/*
 * Lays out a list of documents as a printable summary. printerItems turns the title, the
 * description, the count line and each document into items in printing order; pdfDocument hands
 * these to a PrinterDocument together with the footer. FolderExportJob uses printerItems and
 * footerView separately, so that the archive is read first and the pages are built later. The
 * document lists must hold no null pointers, because each element is dereferenced untested.
 */
#include "export/ExportSummary.h"
#include "export/DateSpan.h"

#include "export/printing/PrinterAttributedString.h"
#include "export/printing/PrinterDocument.h"
#include "export/printing/PrinterItem.h"
#include "export/printing/PrinterTextView.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/BundleFonts.h"
#include "store/Document.h"
#include "store/KalventoDocument.h"
#include "store/helpers/StringParse.h"

namespace {
// The named greys as white levels.
const QColor black = QColor::fromRgbF(0, 0, 0);
const QColor darkGrey = QColor::fromRgbF(1.0 / 3, 1.0 / 3, 1.0 / 3);
const QColor grey = QColor::fromRgbF(0.5, 0.5, 0.5);
const QColor lightGrey = QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3);

// Applies to the title, the comment and the tags separately, so one entry can hold three texts of
// about this length.
constexpr quint64 shortenedLength = 100;

PrinterAttributedString styled(const QString &text, double size, bool bold, const QColor &color)
{
    return PrinterAttributedString(text,
                                   PrinterAttributedString::charFormat(BundleFonts::systemFont(size, bold), color));
}

std::unique_ptr<PrinterItem> item(const PrinterAttributedString &text, double left, double top, double bottom)
{
    auto result = std::make_unique<PrinterItem>();
    result->setAttributedString(text);
    result->setLeftMargin(left);
    result->setRightMargin(40);
    result->setTopMargin(top);
    result->setBottomMargin(bottom);
    return result;
}
} // namespace

QString ExportSummary::entryText(const KalventoDocument &document, const Options &options)
{
    // Makes a formatter for this single call; printerItems passes its own to the other overload,
    // so a long list does not make one per document.
    return entryText(document, options, Document::mediumDateFormatter());
}

QString ExportSummary::entryText(const KalventoDocument &document, const Options &options,
                                 const DateFormatter &mediumDate)
{
    // The three values go in with one arg call, which replaces in a single pass: a "%2" inside a
    // title stays as it is. Chained arg calls would fill it in.
    QString text = QStringLiteral("%1\t%2\t%3")
                       .arg(document.slipNumber(), mediumDate.stringFromDate(document.fileDate()),
                            csvStringIsShortened(document.title(), true, shortenedLength));
    // Only the option decides here: an empty comment still adds its line break and tabs, and the
    // same goes for the tags below.
    if (options.includeComment)
        text += QStringLiteral("\n\t\t\t\t%1").arg(csvStringIsShortened(document.comment(), true, shortenedLength));
    if (options.includeTags)
        text +=
            QStringLiteral("\n\t\t\t\t%1").arg(csvStringIsShortened(document.tagsAsString(), true, shortenedLength));
    return text;
}

QString ExportSummary::countLine(const QList<std::shared_ptr<KalventoDocument>> &documents)
{
    DateSpan span;
    // Skips invalid dates, but the number printed below counts all documents: three files of which
    // one has no date still read "3", with the span of the other two. A single dated file prints
    // its date on both sides of the dash.
    for (const std::shared_ptr<KalventoDocument> &document : documents)
        span.include(document->fileDate());
    const QString files = localizedString(QStringLiteral("EXPORT_SUMMARY_FILES"));
    if (!span.isValid())
        return QStringLiteral("%1 %2").arg(QString::number(documents.size()), files);
    const DateFormatter mediumDate = Document::mediumDateFormatter();
    return QStringLiteral("%1 %2, %3 - %4")
        .arg(QString::number(documents.size()), files, mediumDate.stringFromDate(span.earliest),
             mediumDate.stringFromDate(span.latest));
}

std::vector<std::unique_ptr<PrinterItem>>
ExportSummary::printerItems(const QString &title, const QString &description,
                            const QList<std::shared_ptr<KalventoDocument>> &documents, const Options &options)
{
    std::vector<std::unique_ptr<PrinterItem>> items;
    // The three extra places are for the title, the description and the count line.
    items.reserve(size_t(documents.size()) + 3);
    // The vector's order is the order on paper. The title shares the left margin of 72 with the
    // entries, while the description and the count line are indented to 116; the 46 below the
    // count line sets the list apart.
    items.push_back(item(styled(title, 17, true, black), 72, 0, 0));
    items.push_back(item(styled(description, 15, false, darkGrey), 116, 23, 0));
    items.push_back(item(styled(countLine(documents), 11, true, grey), 116, 6, 46));
    const QTextCharFormat entryFormat = PrinterAttributedString::charFormat(BundleFonts::systemFont(8), black);
    const DateFormatter mediumDate = Document::mediumDateFormatter();
    for (const std::shared_ptr<KalventoDocument> &document : documents)
        items.push_back(
            item(PrinterAttributedString(entryText(*document, options, mediumDate), entryFormat), 72, 3, 0));
    return items;
}

std::unique_ptr<PrinterTextView> ExportSummary::footerView(const QString &title, const QDateTime &now)
{
    PrinterAttributedString text = styled(localizedString(QStringLiteral("CEATED_WITH_APPNAME")), 9, false, lightGrey);
    // Line breaks at size 1 give a narrow gap between the two footer lines; at the size of the
    // text they would take far more of the footer's height of 40.
    text.append(styled(QStringLiteral("\n\n"), 1, false, lightGrey));
    text.append(styled(QStringLiteral("<pageNumber/>/<pageCount/> | %1 | %2")
                           .arg(Document::mediumDateFormatter().stringFromDate(now), title),
                       8, false, lightGrey));
    return std::make_unique<PrinterTextView>(QRectF(72, 0, 554, 40), text);
}

QByteArray ExportSummary::pdfDocument(const QString &title, const QString &description,
                                      const QList<std::shared_ptr<KalventoDocument>> &documents, const Options &options,
                                      const QDateTime &now)
{
    PrinterDocument document(printerItems(title, description, documents, options), 0);
    // FolderExportJob::writeSummary sets the same two margins on its own printer, so a change to
    // the layout has to be made in both places. The bottom margin of 60 is larger than the
    // footer's height of 40.
    document.setTopMargin(72);
    document.setBottomMargin(60);
    document.setFooterView(footerView(title, now));
    return document.plainPDFDocument();
}
