#pragma once

#include "app/preferences/PreferencesPage.h"

namespace Ui {
class Preferences;
}

// The page of which date of an imported file becomes its document date; any stored value but 0 and
// 1 means the date added.
class ImportDatePreferencesPage : public PreferencesPage
{
    Q_OBJECT
public:
    ImportDatePreferencesPage(const Ui::Preferences &ui, QObject *parent = nullptr);
};
