#include "store/DocumentError.h"

#include "localisation/QXLocalizationDictionary.h"

DocumentError DocumentError::archiveError(const QString &descriptionKey, const QString &failureReasonKey,
                                          const QString &recoverySuggestionKey)
{
    return DocumentError{brannocDomain(), brannocCode, localizedString(descriptionKey),
                         localizedString(failureReasonKey), localizedString(recoverySuggestionKey)};
}

DocumentError DocumentError::userCancelled()
{
    return DocumentError{cancelledDomain(), userCancelledCode, QString(), QString(), QString()};
}

DocumentError DocumentError::changedOnDisk()
{
    return DocumentError{brannocDomain(), changedOnDiskCode, localizedString(QStringLiteral("DOCUMENT_SAVE_ERROR.")),
                         localizedString(QStringLiteral("DOCUMENT_CHANGED_ON_DISK_ALERT")),
                         localizedString(QStringLiteral("DOCUMENT_CHANGED_ON_DISK_HINT"))};
}
