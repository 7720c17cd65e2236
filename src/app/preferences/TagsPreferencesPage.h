#pragma once

#include "app/preferences/PreferencesPage.h"

namespace Ui {
class Preferences;
}

// The page of taking tags from imported files and giving them to exported copies.
class TagsPreferencesPage : public PreferencesPage
{
    Q_OBJECT
public:
    TagsPreferencesPage(const Ui::Preferences &ui, QObject *parent = nullptr);
};
