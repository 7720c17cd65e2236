#pragma once

#include <QString>

// An error for the user: what failed, why, and what to do. The archive's own errors use the
// domain "NSBrannocDomain" with code -57. Code tells errors apart by their reason, never by
// their texts; the detail says for the log what exactly failed.
struct DocumentError
{
    enum class Reason {
        Unknown,
        Missing,       // no package, or no database in it
        Damaged,       // the database does not hold what this program writes
        TooNew,        // written by a newer version
        LockRefused,   // open elsewhere, and the user did not take it over
        SaveFailed,    // the package could not be written
        ChangedOnDisk, // saved elsewhere since it was read
        Cancelled,     // the user cancelled
    };

    QString domain;
    int code = 0;
    QString localizedDescription;
    QString localizedFailureReason;
    QString localizedRecoverySuggestion;
    Reason reason = Reason::Unknown;
    QString detail;

    static QString brannocDomain() { return QStringLiteral("NSBrannocDomain"); }
    static constexpr int brannocCode = -57;
    static QString cancelledDomain() { return QStringLiteral("NSCocoaErrorDomain"); }
    static constexpr int userCancelledCode = 3072;

    // An archive error whose texts are localised from the given keys.
    static DocumentError archiveError(Reason reason, const QString &descriptionKey, const QString &failureReasonKey,
                                      const QString &recoverySuggestionKey = QString(),
                                      const QString &detail = QString());
    // The same without a reason (Unknown).
    static DocumentError archiveError(const QString &descriptionKey, const QString &failureReasonKey,
                                      const QString &recoverySuggestionKey = QString());
    // What the log gets: the texts, the reason and the detail on one line.
    QString logText() const;
    static const char *reasonName(Reason reason);
    // The user cancelled (no place chosen for an untitled archive): nothing to show.
    static DocumentError userCancelled();
    bool isUserCancelled() const { return domain == cancelledDomain() && code == userCancelledCode; }
    bool isLockRefused() const { return reason == Reason::LockRefused; }
    // Another program or computer saved the archive since this one read it (or last wrote it):
    // the save was refused so that neither side's work is overwritten.
    static constexpr int changedOnDiskCode = -58;
    static DocumentError changedOnDisk();
    bool isChangedOnDisk() const { return domain == brannocDomain() && code == changedOnDiskCode; }
};
