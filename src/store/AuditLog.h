#pragma once

#include "store/DateFormatter.h"

#include <QDateTime>
#include <QString>
#include <memory>

class Document;
class KalventoDocument;

// The archive's audit log: one entry in the container's logs each time a file enters (kind 0)
// or leaves (kind 1) the archive, with a text that says when and what. Entries are never
// changed or removed afterwards.
//
// The entry's time comes from the computer's clock, so its text carries a plausibility test of
// that clock: an entry dated before the floor date, a day before this program kept any
// archive, is written in the tamper form.
class AuditLog
{
public:
    // Appends one entry for `item` to the container's logs (a plain append: it marks nothing
    // and gets no owner). Any kind but 1 reads as "added".
    static void createLogObjectForDocument(Document &document, const KalventoDocument &item, int logKind);
    // The first document of allDocuments() with this uniqueID, or nothing.
    static std::shared_ptr<KalventoDocument> itemForID(const Document &document, const QString &uniqueID);

    // New formatters on every call, in the current locale: short date and short time; medium
    // date and no time.
    static DateFormatter shortDateFormatter();
    static DateFormatter mediumDateFormatter();

    // The floor date as written ("yyyyMMdd"), and read in the current locale and time zone.
    static QString floorDateText() { return QStringLiteral("20200101"); }
    static QDateTime floorDate();

    // The text of an entry made at `time` about `item`.
    static QString logText(const KalventoDocument &item, int logKind, const QDateTime &time);

private:
    static QString decimalText(double number);
};
