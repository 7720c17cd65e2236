/*
 * Ties one check box to the archive setting autoLockDocuments, in both directions.
 */
#include "app/preferences/LockingPreferencesPage.h"

#include "ui_Preferences.h"

LockingPreferencesPage::LockingPreferencesPage(const Ui::Preferences &ui, QObject *parent) : PreferencesPage(parent)
{
    bindCheckBox(ui.autoLockCheckBox, Target::Settings, QStringLiteral("autoLockDocuments"));
}
