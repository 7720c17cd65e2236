/*
 * Checks how a dark or light preference is derived from two sources: the value a desktop portal
 * answers and the name of a GTK theme. Both conversions are called directly with made-up input, so
 * no session bus and no theme setting is involved.
 */
#include "platform/ColorScheme.h"

#include <QDBusVariant>
#include <gtest/gtest.h>

namespace {

using Preference = ColorScheme::Preference;

TEST(ColorSchemeTest, ThePortalsValueIsReadThroughItsVariants)
{
    struct Case
    {
        const char *what;
        QVariant value;
        Preference expected;
    };
    // The number 1 boxed once. The Read case boxes this value again, so the conversion has to
    // unwrap more than one level.
    const QVariant wrappedDark = QVariant::fromValue(QDBusVariant(QVariant(uint(1))));
    for (const Case &c : {
             Case{"no preference", QVariant(uint(0)), Preference::NoPreference},
             Case{"prefer dark", QVariant(uint(1)), Preference::PreferDark},
             Case{"prefer light", QVariant(uint(2)), Preference::PreferLight},
             Case{"in a variant (ReadOne)", wrappedDark, Preference::PreferDark},
             Case{"in a variant in a variant (Read)", QVariant::fromValue(QDBusVariant(wrappedDark)),
                  Preference::PreferDark},
             Case{"a value the portal does not define", QVariant(uint(7)), Preference::NoPreference},
             Case{"not a number", QVariant(QStringLiteral("dark")), Preference::NoPreference},
             Case{"nothing", QVariant(), Preference::NoPreference},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ColorScheme::preferenceFromPortalValue(c.value), c.expected);
    }
}

TEST(ColorSchemeTest, AGtkThemeVariantNamesTheChoiceWithoutAPortal)
{
    EXPECT_EQ(ColorScheme::preferenceFromGtkTheme(QStringLiteral("Adwaita:dark")), Preference::PreferDark);
    // The variant after the colon counts despite its capital letter and trailing blank.
    EXPECT_EQ(ColorScheme::preferenceFromGtkTheme(QStringLiteral("Adwaita:Dark ")), Preference::PreferDark);
    EXPECT_EQ(ColorScheme::preferenceFromGtkTheme(QStringLiteral("Adwaita")), Preference::PreferLight);
    EXPECT_EQ(ColorScheme::preferenceFromGtkTheme(QStringLiteral("Adwaita-dark")), Preference::PreferDark);
    // A variant after the colon outranks the ending of the name; without a colon, the "-dark"
    // ending decides.
    EXPECT_EQ(ColorScheme::preferenceFromGtkTheme(QStringLiteral("Adwaita-dark:light")), Preference::PreferLight);
    // No name gives no preference, while a name without a dark mark counts as light.
    EXPECT_EQ(ColorScheme::preferenceFromGtkTheme(QString()), Preference::NoPreference);
}

} // namespace
