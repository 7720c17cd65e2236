/*
 * Ties the voucher controls to four separate settings of the archive. Prefix, number and suffix
 * are stored apart and not joined here, so editing one leaves the others as they are.
 */
#include "app/preferences/VoucherPreferencesPage.h"

#include "ui_Preferences.h"

VoucherPreferencesPage::VoucherPreferencesPage(const Ui::Preferences &ui, QObject *parent) : PreferencesPage(parent)
{
    bindCheckBox(ui.autoVoucherCheckBox, Target::Settings, QStringLiteral("autoVoucherNumbering"));
    bindLineEdit(ui.voucherPrefixTextField, Target::Settings, QStringLiteral("voucherPrefix"));
    bindSpinBox(ui.voucherNumberField, Target::Settings, QStringLiteral("voucherNumber"));
    bindLineEdit(ui.voucherSuffixTextField, Target::Settings, QStringLiteral("voucherSuffix"));
}
