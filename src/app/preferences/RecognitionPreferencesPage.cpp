/*
 * Ties the recognition controls to the archive's settings once, in the constructor; the base class
 * loads and applies them from then on.
 */
#include "app/preferences/RecognitionPreferencesPage.h"

#include "ui_Preferences.h"

RecognitionPreferencesPage::RecognitionPreferencesPage(const Ui::Preferences &ui, QObject *parent)
    : PreferencesPage(parent)
{
    // Buttons and numbers pair by position, so a stored 2 shows the German button, and a stored 7
    // falls back to button 0.
    bindChoice({ui.ocrDefaultRadio, ui.ocrEnglishRadio, ui.ocrGermanRadio}, {0, 1, 2}, 0, Target::Settings,
               QStringLiteral("ocrLanguageKind"));
    bindCheckBox(ui.ocrAccuracyCheckBox, Target::Settings, QStringLiteral("ocrPrioritiseAccuracy"));
}
