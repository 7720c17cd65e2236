#pragma once

#include "app/preferences/PreferencesPage.h"

namespace Ui {
class Preferences;
}

// The page of the language and the accuracy of text recognition; any stored language but 1 and 2
// means the recogniser's default.
class RecognitionPreferencesPage : public PreferencesPage
{
    Q_OBJECT
public:
    RecognitionPreferencesPage(const Ui::Preferences &ui, QObject *parent = nullptr);
};
