/*
 * Builds the exports' error alert from localised texts; `subject` is inserted as given, in the
 * same single pass as the explanation.
 */
#include "export/ExportUserInterface.h"

#include "localisation/QXLocalizationDictionary.h"

ExportUserInterface::Alert ExportUserInterface::Alert::error(const QString &explanationKey, const QString &subject)
{
    Alert alert;
    alert.messageText = localizedString(QStringLiteral("Error!"));
    alert.informativeText = QStringLiteral("%1\n\n%2").arg(localizedString(explanationKey), subject);
    alert.buttonTitle = localizedString(QStringLiteral("OK"));
    return alert;
}
