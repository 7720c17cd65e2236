#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class DateFormatter;
class KalventoDocument;
class PrinterItem;
class PrinterTextView;

// The summary PDF of a folder export: the group's or archive's title and description, a line
// with the number of files and their date range, and one entry per file, on A4 pages with the
// page numbers in the footer.
class ExportSummary
{
public:
    struct Options
    {
        bool includeComment = true;
        bool includeTags = true;
    };

    // The title, description and count line, then one entry per document in the given order.
    static std::vector<std::unique_ptr<PrinterItem>>
    printerItems(const QString &title, const QString &description,
                 const QList<std::shared_ptr<KalventoDocument>> &documents, const Options &options);
    // "<slip number>\t<medium date>\t<title>", then the comment and the tags on lines of their
    // own at the fourth tab stop, each cut to about 100 characters.
    static QString entryText(const KalventoDocument &document, const Options &options);
    // "<n> files, <earliest> - <latest>" of the documents' file dates; without dates, only the
    // number.
    static QString countLine(const QList<std::shared_ptr<KalventoDocument>> &documents);
    // The footer: "Created with …", then "<pageNumber/>/<pageCount/> | <date> | <title>".
    static std::unique_ptr<PrinterTextView> footerView(const QString &title, const QDateTime &now);

    // The finished PDF.
    static QByteArray pdfDocument(const QString &title, const QString &description,
                                  const QList<std::shared_ptr<KalventoDocument>> &documents, const Options &options,
                                  const QDateTime &now);

private:
    static QString entryText(const KalventoDocument &document, const Options &options, const DateFormatter &mediumDate);
};
