#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class Document;
class ExportUserInterface;
class KalventoLogObject;
class PrinterItem;
class PrinterTextView;

// The archive's complete audit log as a PDF: page 1 with the heading and the state of the
// archive, then from page 2 on one entry per audit-log entry. Each entry's mark tells whether
// the stored file it records is intact now, at printing time: a cross when the document is
// still in the archive and its record is missing or fails its seal, a check mark otherwise.
class AuditLogPDF
{
public:
    // Builds the PDF while the window shows it is busy, then asks where to save it
    // ("COMPLETE_LOG"); a cancelled panel discards it. False when it was not saved.
    static bool exportLogAction(Document &document, ExportUserInterface &userInterface);

    // The five heading items, the small heading that opens page 2, and the entries.
    static std::vector<std::unique_ptr<PrinterItem>> printerItems(const Document &document);
    // "<earliest> - <latest>" of the entries' dates, medium style.
    static QString periodText(const QList<std::shared_ptr<KalventoLogObject>> &logs);
    // "Created with …", then "<pageNumber/>/<pageCount/> | <now> | Complete Audit Log | <title>".
    static std::unique_ptr<PrinterTextView> footerView(const QString &containerTitle, const QDateTime &now);
    static QByteArray pdfDocument(const Document &document, const QDateTime &now);
};
