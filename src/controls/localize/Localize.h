#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>

class QAction;
class QObject;
class QTabWidget;

// Every element that shows a localisation key remembers the key of each text slot as a
// dynamic property ("_oldBaseString", "_oldBaseTooltip", "_oldBaseLabel_0", ...) the first
// time it finds the slot filled, and from then on shows the key's text of the current table.
// Reading a base never creates one.
namespace Localize {

inline constexpr const char *testNotification = "VELTOWORDRIFTTESTNF";

// The text for one slot: remembers `current` under `baseKey` when nothing is remembered yet.
// Empty when the slot is empty: the caller then leaves it alone.
QString localizedSlot(QObject *element, const QByteArray &baseKey, const QString &current);
// The text of a key, where a key ending in "…" may stand for the key without it.
QString localizedKey(const QString &key);
QString indexedKey(const char *prefix, int index);

// Menu item and toolbar item: text ("_oldBaseString"), tool tip ("_oldBaseTooltip").
void localizeAction(QAction *action);
// Tab labels and tab tool tips, remembered on each tab's page.
void localizeTabs(QTabWidget *tabs);

// Runs `localize` now and after every test notification while `observer` lives.
void localizeAndFollow(QObject *observer, const std::function<void()> &localize);

// A field's placeholder ("_oldBasePlaceholderString"); empty when the field has none.
QString localizedPlaceholder(QObject *field, const QString &current);
// The binding option that a bound field shows while its value is missing.
inline constexpr const char *nullPlaceholderOption = "NSNullPlaceholder";
// A copy of `options` whose null placeholder is the text of `placeholder`, looked up now;
// without a placeholder the options unchanged.
QVariantMap optionsWithNullPlaceholder(const QString &placeholder, const QVariantMap &options);

} // namespace Localize
