/*
 * Ties the title and description fields to the archive container's containerTitle and
 * containerDescription, so edits are stored as they are typed.
 */
#include "app/preferences/ArchivePreferencesPage.h"

#include "ui_Preferences.h"

ArchivePreferencesPage::ArchivePreferencesPage(const Ui::Preferences &ui, QObject *parent) : PreferencesPage(parent)
{
    bindLineEdit(ui.containerTitleTextField, Target::Container, QStringLiteral("containerTitle"));
    bindTextEdit(ui.containerDescriptionTextField, Target::Container, QStringLiteral("containerDescription"));
}
