#pragma once

#include "app/preferences/PreferencesPage.h"

namespace Ui {
class Preferences;
}

// The page of locking new groups and newly imported documents.
class LockingPreferencesPage : public PreferencesPage
{
    Q_OBJECT
public:
    LockingPreferencesPage(const Ui::Preferences &ui, QObject *parent = nullptr);
};
