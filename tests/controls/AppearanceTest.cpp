/*
 * Runs one table of window colours through both overloads of Appearance::isDark, first with a bare
 * palette and then with a widget that carries the same palette, so both must give the same answer.
 */
#include "controls/Appearance.h"

#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct WindowColourCase
{
    QColor window;
    bool dark;
};

void PrintTo(const WindowColourCase &c, std::ostream *os)
{
    *os << c.window.name().toStdString();
}

class AppearanceTest : public ::testing::TestWithParam<WindowColourCase>
{};

TEST_P(AppearanceTest, DarkWhenTheWindowColourIsDarkerThanHalf)
{
    QPalette palette;
    palette.setColor(QPalette::Window, GetParam().window);
    EXPECT_EQ(Appearance::isDark(palette), GetParam().dark);
    QWidget widget;
    widget.setPalette(palette);
    EXPECT_EQ(Appearance::isDark(&widget), GetParam().dark);
}

// The greys 126 and 128 lie on either side of half of 255 and so pin the threshold. The blue has
// one channel at 200 yet must count as dark.
INSTANTIATE_TEST_SUITE_P(Colours, AppearanceTest,
                         ::testing::Values(WindowColourCase{QColor(239, 239, 239), false},
                                           WindowColourCase{QColor(42, 42, 42), true},
                                           WindowColourCase{QColor(128, 128, 128), false},
                                           WindowColourCase{QColor(126, 126, 126), true},
                                           WindowColourCase{QColor(0, 0, 200), true}));

} // namespace
