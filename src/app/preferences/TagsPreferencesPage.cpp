/*
 * Ties two independent check boxes, one for reading tags and one for writing them, to the
 * archive's settings through the base class.
 */
#include "app/preferences/TagsPreferencesPage.h"

#include "ui_Preferences.h"

TagsPreferencesPage::TagsPreferencesPage(const Ui::Preferences &ui, QObject *parent) : PreferencesPage(parent)
{
    bindCheckBox(ui.readTagsCheckBox, Target::Settings, QStringLiteral("readFinderTags"));
    bindCheckBox(ui.writeTagsCheckBox, Target::Settings, QStringLiteral("writeFinderTags"));
}
