#pragma once

#include "app/preferences/PreferencesPage.h"

namespace Ui {
class Preferences;
}

// The page of saving the archive every few minutes while its window is open.
class SavingPreferencesPage : public PreferencesPage
{
    Q_OBJECT
public:
    SavingPreferencesPage(const Ui::Preferences &ui, QObject *parent = nullptr);
};
