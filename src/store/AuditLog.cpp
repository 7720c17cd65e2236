/*
 * Composes audit-log entries about documents and appends them to the list of the archive's
 * container. createLogObjectForDocument makes the entry, has logText describe the document as it
 * is at that moment, and stores the result as finished text, so later changes to the document do
 * not alter it. The date formatters and decimalText supply the notation for that text.
 */
#include "store/AuditLog.h"

#include "localisation/QXLocalizationDictionary.h"
#include "store/Document.h"
#include "store/KalventoContainer.h"
#include "store/KalventoDocument.h"
#include "store/KalventoLogObject.h"
#include "store/helpers/DateHelpers.h"

#include <cmath>

namespace {
// Both arguments go into one arg call, so a title that itself contains %1 is not expanded again.
QString labelLine(const char *key, const QString &value)
{
    return QStringLiteral("\t%1: %2\n").arg(localizedString(QString::fromLatin1(key)), value);
}
} // namespace

void AuditLog::createLogObjectForDocument(Document &document, const KalventoDocument &item, int logKind)
{
    const std::shared_ptr<KalventoContainer> container = document.container();
    // Without a container there is no log to write to, and the call does nothing.
    if (!container)
        return;
    auto entry = std::make_shared<KalventoLogObject>();
    entry->setLogKind(logKind);
    entry->setObjectUniqueID(item.uniqueID());
    // The entry's own creation date is passed on, so the time in the text is the time the entry
    // carries.
    entry->setLogText(logText(item, logKind, entry->creationDate()));
    // Works on a copy of the list, so the entry takes effect only through setLogs.
    QList<std::shared_ptr<KalventoLogObject>> logs = container->logs();
    logs.append(entry);
    container->setLogs(logs);
}

// Searches the documents in order and answers the first match, or null when none has the ID.
std::shared_ptr<KalventoDocument> AuditLog::itemForID(const Document &document, const QString &uniqueID)
{
    for (const std::shared_ptr<KalventoDocument> &item : document.allDocuments())
        if (item->uniqueID() == uniqueID)
            return item;
    return nullptr;
}

DateFormatter AuditLog::shortDateFormatter()
{
    return DateFormatter(DateFormatter::Style::Short, DateFormatter::Style::Short);
}

DateFormatter AuditLog::mediumDateFormatter()
{
    return DateFormatter(DateFormatter::Style::Medium, DateFormatter::Style::None);
}

// The earliest date logText takes as plausible, parsed from a text of the form yyyyMMdd.
QDateTime AuditLog::floorDate()
{
    DateFormatter formatter;
    formatter.setDateFormat(QStringLiteral("yyyyMMdd"));
    return formatter.dateFromString(floorDateText());
}

// Below 2^53 a whole double converts to an integer exactly, so 1024.0 prints as 1024. Other
// numbers get 17 significant digits, enough to identify the double: 0.5 stays 0.5, but 0.1 prints
// as 0.10000000000000001.
QString AuditLog::decimalText(double number)
{
    // As a boxed number prints: whole numbers without a fraction.
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 9007199254740992.0)
        return QString::number(qint64(number));
    return QString::number(number, 'g', 17);
}

QString AuditLog::logText(const KalventoDocument &item, int logKind, const QDateTime &time)
{
    const DateFormatter formatter = shortDateFormatter();
    QString text;
    // A time before the floor date means the clock cannot be relied on. The entry then carries a
    // warning with the ID and names, and leaves out the action and the dates.
    if (dateIsEarlierThan(time, floorDate())) {
        text += QStringLiteral("\tID: %1\n").arg(item.uniqueID());
        text += QStringLiteral("\nFILE ITSELF MAY BE VALID.\nDATE STAMP TAMPERED WITH.\n"
                               "COMPLIANCE WITH GoBD AND OTHER LEGAL REQUIREMENTS NOT GUARANTEED.\n\n");
        text += labelLine("LOG_ORIGINAL_NAME", item.name());
        text += labelLine("LOG_CURRENT_TITLE", item.title());
        return text;
    }
    // Only kind 1 reads as deleted; any other kind is worded as created.
    const QString action =
        localizedString(logKind == 1 ? QStringLiteral("LOG_ACTION_DELETED") : QStringLiteral("LOG_ACTION_CREATED"));
    text += QStringLiteral("\t%1: %2 (%3)\n")
                .arg(localizedString(QStringLiteral("LOG_TIME")), formatter.stringFromDate(time), action);
    text += QStringLiteral("\tID: %1\n").arg(item.uniqueID());
    text += labelLine("LOG_CREATED", formatter.stringFromDate(item.creationDate()));
    text += labelLine("LOG_MODIFIED", formatter.stringFromDate(item.modificationDate()));
    text += labelLine("LOG_ADDED", formatter.stringFromDate(item.dateAdded()));
    text += labelLine("LOG_ORIGINAL_NAME", item.name());
    text += labelLine("LOG_CURRENT_TITLE", item.title());
    text += labelLine("LOG_FILE_KIND", item.fileKind());
    text += QStringLiteral("\t%1: %2 bytes\n")
                .arg(localizedString(QStringLiteral("LOG_FILE_SIZE")), decimalText(item.fileSize()));
    return text;
}
