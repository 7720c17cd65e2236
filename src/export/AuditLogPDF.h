#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class Document;
class ExportUserInterface;
class JobProgress;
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
    // What the PDF prints, copied from the archive on the main thread, so that the PDF can be
    // built on any thread while the archive goes on living (or closes).
    struct Input
    {
        struct Entry
        {
            QDateTime creationDate;
            QString objectUniqueID;
            QString logText;
        };
        struct Record
        {
            std::optional<QString> path; // none when the record lies outside the package
            QString seal;
        };
        QString containerTitle;
        QDateTime containerCreationDate;
        QString integrityString;
        QString integrityText; // what the seals are mixed with
        QList<Entry> entries;
        // The documents still in the archive, by unique identifier (the first one wins).
        QHash<QString, Record> records;
    };
    static Input snapshot(const Document &document);

    // Builds the PDF while the window shows it is busy, then asks where to save it
    // ("COMPLETE_LOG"); a cancelled panel discards it. False when it was not saved.
    static bool exportLogAction(Document &document, ExportUserInterface &userInterface);

    // The five heading items, the small heading that opens page 2, and the entries.
    static std::vector<std::unique_ptr<PrinterItem>> printerItems(const Document &document);
    // The same from a snapshot; each record is read and tested here, once.
    static std::vector<std::unique_ptr<PrinterItem>> printerItems(const Input &input);
    // "<earliest> - <latest>" of the entries' dates, medium style.
    static QString periodText(const QList<std::shared_ptr<KalventoLogObject>> &logs);
    // "Created with …", then "<pageNumber/>/<pageCount/> | <now> | Complete Audit Log | <title>".
    static std::unique_ptr<PrinterTextView> footerView(const QString &containerTitle, const QDateTime &now);
    static QByteArray pdfDocument(const Document &document, const QDateTime &now);
    // The finished PDF from a snapshot, on any thread; the empty byte array when `progress`
    // was cancelled.
    static QByteArray pdfDocument(const Input &input, const QDateTime &now, JobProgress *progress = nullptr);
    // Writes `pdf` where the user chose; ".pdf" is added when the name lacks it. False, with
    // a write-error alert, when it was not written.
    static bool savePDF(const QByteArray &pdf, QString path, const Document &document,
                        ExportUserInterface &userInterface);
};
