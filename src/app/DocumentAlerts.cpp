/*
 * Turns the lock question, document errors and the broken seal warning into alerts. The lock
 * question waits for its answer, while presentError() and the seal warning queue their work on the
 * main loop and hold the window weakly, since it may be gone by then. presentError() ends in
 * showError(), which puts the text together.
 */
#include "app/DocumentAlerts.h"

#include "app/Alert.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/Dispatch.h"
#include "store/DocumentError.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>

Document::LockAnswer DocumentAlerts::askOpenLockQuestion(const Document::LockAlert &alert)
{
    const int answer = Alert(Alert::Style::Critical, alert.messageText, alert.informativeText,
                             {alert.quitButton, alert.continueButton})
                           .runModal();
    // 1 is the index of the continue button; another answer means Quit, so a lock is taken over
    // only on an explicit choice.
    return answer == 1 ? Document::LockAnswer::TakeOver : Document::LockAnswer::Quit;
}

QString DocumentAlerts::informativeText(const DocumentError &error)
{
    QStringList parts;
    if (!error.localizedFailureReason.isEmpty())
        parts << error.localizedFailureReason;
    if (!error.localizedRecoverySuggestion.isEmpty())
        parts << error.localizedRecoverySuggestion;
    return parts.join(QStringLiteral("\n\n"));
}

void DocumentAlerts::presentError(const DocumentError &error, QWidget *parent, const QString &path)
{
    if (error.isUserCancelled())
        return;
    // At the next turn, so that it comes above the windows that the same step opens.
    const QPointer<QWidget> owner(parent);
    // A null QPointer cannot tell a destroyed parent from one never given. With a destroyed parent
    // the error is dropped; without one it goes to the active window.
    const bool hadOwner = parent != nullptr;
    dispatchAsyncMain([error, path, owner, hadOwner] {
        if (hadOwner && !owner)
            return;
        showError(error, owner ? owner.data() : QApplication::activeWindow(), path);
    });
}

void DocumentAlerts::showError(const DocumentError &error, QWidget *window, const QString &path)
{
    if (error.isUserCancelled())
        return;
    const QString message =
        error.localizedDescription.isEmpty() ? localizedString(QStringLiteral("Error!")) : error.localizedDescription;
    QString details = informativeText(error);
    // The path comes first, then a blank line and the reasons; without reasons the path stands
    // alone.
    if (!path.isEmpty())
        details = details.isEmpty() ? path : path + QStringLiteral("\n\n") + details;
    Alert(Alert::Style::Critical, message, details, {localizedString(QStringLiteral("OK"))})
        .beginSheetModalForWindow(window, {});
}

void DocumentAlerts::presentBrokenDatabaseSeal(const QString &path, QWidget *window)
{
    const QString details =
        localizedString(QStringLiteral("DATABASE_SEAL_BROKEN_ALERT")).arg(QFileInfo(path).fileName(), path);
    const QPointer<QWidget> owner(window);
    dispatchAsyncMain([details, owner] {
        if (!owner)
            return;
        Alert(Alert::Style::Critical, localizedString(QStringLiteral("Warning!")), details,
              {localizedString(QStringLiteral("OK"))})
            .beginSheetModalForWindow(owner, {});
    });
}
