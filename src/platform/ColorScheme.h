#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QVariant>

// The desktop's choice between a light and a dark look, as freedesktop desktops publish it:
// the setting "color-scheme" of "org.freedesktop.appearance" in the desktop portal
// (0 no preference, 1 prefer dark, 2 prefer light). Without a portal that answers, a GTK
// theme named in GTK_THEME ("Adwaita:dark", "Adwaita-dark") is taken as the choice.
class ColorScheme : public QObject
{
    Q_OBJECT
public:
    enum class Preference { NoPreference = 0, PreferDark = 1, PreferLight = 2 };
    Q_ENUM(Preference)

    // Watches the portal for changes while it lives.
    explicit ColorScheme(QObject *parent = nullptr);

    // Asks the portal (briefly; it may be missing), then GTK_THEME.
    static Preference desktopPreference();
    // The portal's answer, whose value may come wrapped in one or more variants; anything
    // that is not 0, 1 or 2 is no preference.
    static Preference preferenceFromPortalValue(const QVariant &value);
    // "name:dark" or "name-dark" prefers dark, any other theme light, unset nothing.
    static Preference preferenceFromGtkTheme(const QString &theme);

signals:
    void preferenceChanged(ColorScheme::Preference preference);

private slots:
    void portalSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);
};
