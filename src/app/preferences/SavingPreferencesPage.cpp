/*
 * Ties the autosave check box to its per-archive setting; showing and storing the value is left to
 * the base class.
 */
#include "app/preferences/SavingPreferencesPage.h"

#include "ui_Preferences.h"

SavingPreferencesPage::SavingPreferencesPage(const Ui::Preferences &ui, QObject *parent) : PreferencesPage(parent)
{
    bindCheckBox(ui.autoSaveCheckBox, Target::Settings, QStringLiteral("autoSaveBOOL"));
}
