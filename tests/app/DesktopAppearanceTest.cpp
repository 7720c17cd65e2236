/*
 * Applies desktop colour preferences and checks their effect on the application palette, which is
 * global to the process. A dark preference installs the dark palette only when the current one is
 * not dark yet, and a light or absent preference undoes just that change. The fixture captures the
 * palette before each test and puts it back afterwards, so the tests do not affect one another.
 */
#include "app/DesktopAppearance.h"
#include "controls/Appearance.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class DesktopAppearanceTest : public ::testing::Test
{
protected:
    void TearDown() override { QApplication::setPalette(m_original); }

    // Compares six roles in the current colour group, so a difference in another role goes
    // unnoticed.
    static bool sameColours(const QPalette &a, const QPalette &b)
    {
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text,
                                         QPalette::Button, QPalette::Highlight})
            if (a.color(role) != b.color(role))
                return false;
        return true;
    }

    QPalette m_original = QApplication::palette();
};

TEST_F(DesktopAppearanceTest, ADarkDesktopGetsTheDarkPaletteAndALightOneGetsThePlatformsBack)
{
    // The test needs a light start, since apply() leaves a dark palette alone.
    ASSERT_FALSE(Appearance::isDark(QApplication::palette()));
    DesktopAppearance appearance;
    appearance.apply(ColorScheme::Preference::PreferDark);
    EXPECT_TRUE(appearance.usesDarkPalette());
    EXPECT_TRUE(Appearance::isDark(QApplication::palette()));
    // The second request must not record the dark palette as the one to go back to, or the light
    // preference below would restore dark colours.
    appearance.apply(ColorScheme::Preference::PreferDark);
    EXPECT_TRUE(Appearance::isDark(QApplication::palette())) << "asking twice changes nothing";

    appearance.apply(ColorScheme::Preference::PreferLight);
    EXPECT_FALSE(appearance.usesDarkPalette());
    EXPECT_TRUE(sameColours(QApplication::palette(), m_original));

    // Dark is applied again so that the missing preference has a change to undo.
    appearance.apply(ColorScheme::Preference::PreferDark);
    appearance.apply(ColorScheme::Preference::NoPreference);
    EXPECT_TRUE(sameColours(QApplication::palette(), m_original)) << "no preference is the platform's look";
}

TEST_F(DesktopAppearanceTest, APaletteThatIsDarkAlreadyIsLeftAlone)
{
    QPalette themed(QColor(20, 30, 40));
    themed.setColor(QPalette::Base, QColor(10, 10, 10));
    QApplication::setPalette(themed);
    themed = QApplication::palette(); // as the style polished it
    DesktopAppearance appearance;
    appearance.apply(ColorScheme::Preference::PreferDark);
    // This tells whether the object put its own dark palette in place, not whether the application
    // looks dark.
    EXPECT_FALSE(appearance.usesDarkPalette());
    EXPECT_TRUE(sameColours(QApplication::palette(), themed));
    appearance.apply(ColorScheme::Preference::PreferLight);
    EXPECT_TRUE(sameColours(QApplication::palette(), themed)) << "only its own change is ever undone";
}

TEST_F(DesktopAppearanceTest, ControlsUnderAStyleSheetFollowTheChange)
{
    // The sheet styles only line edits, yet the button below it also comes under style sheet
    // handling, which can keep a widget from following the application palette.
    QWidget header;
    header.setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    auto *button = new QPushButton(QStringLiteral("OK"), &header);
    header.show();
    QApplication::processEvents();
    DesktopAppearance appearance;
    appearance.apply(ColorScheme::Preference::PreferDark);
    // Pending events are delivered first, so the button has taken up the change before its colour
    // is read.
    QApplication::processEvents();
    EXPECT_EQ(button->palette().color(QPalette::Button), Appearance::darkPalette().color(QPalette::Button));
    appearance.apply(ColorScheme::Preference::PreferLight);
    QApplication::processEvents();
    EXPECT_EQ(button->palette().color(QPalette::Button), m_original.color(QPalette::Button));
}

} // namespace
