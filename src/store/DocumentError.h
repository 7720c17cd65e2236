#pragma once

#include <QString>

// An error for the user: what failed, why, and what to do. The archive's own errors use the
// domain "NSBrannocDomain" with code -57.
struct DocumentError
{
    QString domain;
    int code = 0;
    QString localizedDescription;
    QString localizedFailureReason;
    QString localizedRecoverySuggestion;

    static QString brannocDomain() { return QStringLiteral("NSBrannocDomain"); }
    static constexpr int brannocCode = -57;
    static QString cancelledDomain() { return QStringLiteral("NSCocoaErrorDomain"); }
    static constexpr int userCancelledCode = 3072;

    // An archive error whose texts are localised from the given keys.
    static DocumentError archiveError(const QString &descriptionKey, const QString &failureReasonKey,
                                      const QString &recoverySuggestionKey = QString());
    // The user cancelled (no place chosen for an untitled archive): nothing to show.
    static DocumentError userCancelled();
    bool isUserCancelled() const { return domain == cancelledDomain() && code == userCancelledCode; }
    // Another program or computer saved the archive since this one read it (or last wrote it):
    // the save was refused so that neither side's work is overwritten.
    static constexpr int changedOnDiskCode = -58;
    static DocumentError changedOnDisk();
    bool isChangedOnDisk() const { return domain == brannocDomain() && code == changedOnDiskCode; }
};
