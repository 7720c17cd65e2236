#pragma once

#include "app/preferences/PreferencesPage.h"

namespace Ui {
class Preferences;
}

// The page of automatic voucher numbers: prefix, running number and suffix.
class VoucherPreferencesPage : public PreferencesPage
{
    Q_OBJECT
public:
    VoucherPreferencesPage(const Ui::Preferences &ui, QObject *parent = nullptr);
};
