/*
 * Ties three radio buttons to the setting folderImportDateUsageKind.
 */
#include "app/preferences/ImportDatePreferencesPage.h"

#include "ui_Preferences.h"

ImportDatePreferencesPage::ImportDatePreferencesPage(const Ui::Preferences &ui, QObject *parent)
    : PreferencesPage(parent)
{
    // A stored 7 matches no listed value, so the button at index 2 is checked.
    bindChoice({ui.dateCreatedRadio, ui.dateModifiedRadio, ui.dateAddedRadio}, {0, 1, 2}, 2, Target::Settings,
               QStringLiteral("folderImportDateUsageKind"));
}
