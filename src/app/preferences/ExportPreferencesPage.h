#pragma once

#include "app/preferences/PreferencesPage.h"

namespace Ui {
class Preferences;
}

// The page of what a group or archive export writes beside the copies.
class ExportPreferencesPage : public PreferencesPage
{
    Q_OBJECT
public:
    ExportPreferencesPage(const Ui::Preferences &ui, QObject *parent = nullptr);
};
