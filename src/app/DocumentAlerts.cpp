#include "app/DocumentAlerts.h"

#include "app/Alert.h"
#include "localisation/QXLocalizationDictionary.h"
#include "store/DocumentError.h"

Document::LockAnswer DocumentAlerts::askOpenLockQuestion(const Document::LockAlert &alert)
{
    const int answer = Alert(Alert::Style::Critical, alert.messageText, alert.informativeText,
                             {alert.quitButton, alert.continueButton})
                           .runModal();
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

void DocumentAlerts::presentError(const DocumentError &error, QWidget *parent)
{
    if (error.isUserCancelled())
        return;
    const QString message =
        error.localizedDescription.isEmpty() ? localizedString(QStringLiteral("Error!")) : error.localizedDescription;
    Alert(Alert::Style::Critical, message, informativeText(error), {localizedString(QStringLiteral("OK"))})
        .runModal(parent);
}
