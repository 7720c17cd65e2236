/*
 * Ties three check boxes to the archive settings includeSummary, includeComment and includeTags,
 * so that each toggle is stored at once.
 */
#include "app/preferences/ExportPreferencesPage.h"

#include "ui_Preferences.h"

ExportPreferencesPage::ExportPreferencesPage(const Ui::Preferences &ui, QObject *parent) : PreferencesPage(parent)
{
    bindCheckBox(ui.includeSummaryCheckBox, Target::Settings, QStringLiteral("includeSummary"));
    bindCheckBox(ui.includeCommentCheckBox, Target::Settings, QStringLiteral("includeComment"));
    bindCheckBox(ui.includeTagsCheckBox, Target::Settings, QStringLiteral("includeTags"));
}
