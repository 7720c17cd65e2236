#pragma once

#include "app/preferences/PreferencesPage.h"

namespace Ui {
class Preferences;
}

// The page of the archive's own title and description, as the main view shows them.
class ArchivePreferencesPage : public PreferencesPage
{
    Q_OBJECT
public:
    ArchivePreferencesPage(const Ui::Preferences &ui, QObject *parent = nullptr);
};
