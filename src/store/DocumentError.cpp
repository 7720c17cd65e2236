/*
 * Builds the error values that the archive code hands to its callers, and their log line. Archive
 * errors share one domain and get their texts from localisation keys; cancelling has its own
 * domain and code and no texts.
 */
#include "store/DocumentError.h"

#include "localisation/QXLocalizationDictionary.h"

DocumentError DocumentError::archiveError(Reason reason, const QString &descriptionKey, const QString &failureReasonKey,
                                          const QString &recoverySuggestionKey, const QString &detail)
{
    // The values are matched to the fields by position, so their order must follow the
    // declarations in the struct.
    return DocumentError{brannocDomain(),
                         brannocCode,
                         localizedString(descriptionKey),
                         localizedString(failureReasonKey),
                         localizedString(recoverySuggestionKey),
                         reason,
                         detail};
}

DocumentError DocumentError::archiveError(const QString &descriptionKey, const QString &failureReasonKey,
                                          const QString &recoverySuggestionKey)
{
    return archiveError(Reason::Unknown, descriptionKey, failureReasonKey, recoverySuggestionKey);
}

DocumentError DocumentError::userCancelled()
{
    return DocumentError{cancelledDomain(), userCancelledCode, QString(), QString(), QString(), Reason::Cancelled, {}};
}

const char *DocumentError::reasonName(Reason reason)
{
    switch (reason) {
    case Reason::Unknown:
        return "unknown";
    case Reason::Missing:
        return "missing";
    case Reason::Damaged:
        return "damaged";
    case Reason::TooNew:
        return "too new";
    case Reason::LockRefused:
        return "lock refused";
    case Reason::SaveFailed:
        return "save failed";
    case Reason::ChangedOnDisk:
        return "changed on disk";
    case Reason::Cancelled:
        return "cancelled";
    }
    // Reached only by a value outside the enumeration. Without a default case, compilers can warn
    // when a new reason has no name.
    return "unknown";
}

QString DocumentError::logText() const
{
    // A cancelled error gives just "NSCocoaErrorDomain 3072 (cancelled)", since empty parts add no
    // separator.
    QString text = QStringLiteral("%1 %2 (%3)").arg(domain).arg(code).arg(QLatin1String(reasonName(reason)));
    for (const QString &part : {localizedDescription, localizedFailureReason, detail})
        if (!part.isEmpty())
            text += QStringLiteral(": ") + part;
    return text;
}

DocumentError DocumentError::changedOnDisk()
{
    DocumentError error =
        archiveError(Reason::ChangedOnDisk, QStringLiteral("DOCUMENT_SAVE_ERROR."),
                     QStringLiteral("DOCUMENT_CHANGED_ON_DISK_ALERT"), QStringLiteral("DOCUMENT_CHANGED_ON_DISK_HINT"));
    // Replaces the general -57 with -58, because isChangedOnDisk() tests domain and code, not the
    // reason.
    error.code = changedOnDiskCode;
    return error;
}
