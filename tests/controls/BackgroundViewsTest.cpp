/*
 * Checks the fill colours of the background views and the geometry of the separator without
 * painting anything. Colours are read through fillColor() and lineColor() after a property or a
 * palette has been set, so the views must work them out from their current state. The box tests
 * give one object a light and then a dark palette and compare the two answers with a darkening
 * factor, or with each other where the colour is fixed.
 */
#include "controls/BackgroundViews.h"
#include "ControlsTestSupport.h"

#include <QPalette>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct GrayCase
{
    QVariant index;
    double grey;
    double alpha;
};

void PrintTo(const GrayCase &c, std::ostream *os)
{
    *os << "grayIndex " << (c.index.isValid() ? c.index.toString().toStdString() : "unset");
}

class GrayIshViewTest : public ::testing::TestWithParam<GrayCase>
{};

TEST_P(GrayIshViewTest, GrayIndexChoosesTheGrey)
{
    const GrayCase c = GetParam();
    QXGrayIshView view;
    if (c.index.isValid())
        view.setProperty("grayIndex", c.index);
    const QColor color = view.fillColor();
    EXPECT_NEAR(color.redF(), c.grey, 1e-3);
    EXPECT_NEAR(color.greenF(), c.grey, 1e-3);
    EXPECT_NEAR(color.blueF(), c.grey, 1e-3);
    EXPECT_NEAR(color.alphaF(), c.alpha, 1e-3);
}

// An unset property acts like index 0. Values outside the table, here 7 and -1, give the same grey
// as index 2. Index 5 is the one row that is translucent, with its alpha equal to its grey.
INSTANTIATE_TEST_SUITE_P(Table, GrayIshViewTest,
                         ::testing::Values(GrayCase{QVariant(), 0.995, 1.0}, GrayCase{0, 0.995, 1.0},
                                           GrayCase{1, 0.99, 1.0}, GrayCase{2, 0.965, 1.0}, GrayCase{3, 0.93, 1.0},
                                           GrayCase{4, 0.905, 1.0}, GrayCase{5, 0.885, 0.885}, GrayCase{7, 0.965, 1.0},
                                           GrayCase{-1, 0.965, 1.0}));

struct BoxCase
{
    const char *name;
    std::function<QXBackgroundView *()> make;
    double darkening; // < 0: a fixed colour that ignores the palette
};

void PrintTo(const BoxCase &c, std::ostream *os)
{
    *os << c.name;
}

class BackgroundBoxTest : public ::testing::TestWithParam<BoxCase>
{};

TEST_P(BackgroundBoxTest, DmBoxesFollowTheControlBackgroundOthersKeepTheirGrey)
{
    const BoxCase c = GetParam();
    // The factory hands over a bare pointer, so the test takes ownership at once.
    std::unique_ptr<QXBackgroundView> view(c.make());
    view->setPalette(paletteWithBase(Qt::white, Qt::black));
    const QColor light = view->fillColor();
    view->setPalette(paletteWithBase(QColor(30, 30, 30), Qt::white));
    const QColor dark = view->fillColor();
    if (c.darkening < 0) {
        EXPECT_EQ(light, dark);
        return;
    }
    EXPECT_NEAR(light.redF(), 1.0 - c.darkening, 1e-3);
    // The factor scales the base colour and is not subtracted from it: with 0.125, a base of
    // 30/255 (0.118) gives 0.103.
    EXPECT_NEAR(dark.redF(), 30 / 255.0 * (1.0 - c.darkening), 1e-3);
}

// Each instantiation has the same signature, so classes with different types fit in one table.
template<class T>
QXBackgroundView *make()
{
    return new T;
}

// QXGrayBox follows the palette like the QXDM boxes, while the other boxes with -1 must give an
// identical colour under both palettes.
INSTANTIATE_TEST_SUITE_P(Classes, BackgroundBoxTest,
                         ::testing::Values(BoxCase{"QXDMControlBackgroundBox", make<QXDMControlBackgroundBox>, 0.0},
                                           BoxCase{"QXDMLightGrayBox", make<QXDMLightGrayBox>, 0.075},
                                           BoxCase{"QXDMGrayBox", make<QXDMGrayBox>, 0.125},
                                           BoxCase{"QXDMDarkGrayBox", make<QXDMDarkGrayBox>, 0.2},
                                           BoxCase{"QXGrayBox", make<QXGrayBox>, 0.125},
                                           BoxCase{"QXLightGrayBox", make<QXLightGrayBox>, -1},
                                           BoxCase{"QXDarkGrayBox", make<QXDarkGrayBox>, -1},
                                           BoxCase{"QXDarkDarkGrayBox", make<QXDarkDarkGrayBox>, -1},
                                           BoxCase{"QXBluishBox", make<QXBluishBox>, -1},
                                           BoxCase{"QXWhiteBackgroundView", make<QXWhiteBackgroundView>, -1}));

TEST(SeparatorTest, DirectionTagChoosesTheEdge)
{
    QXDMSeperator separator;
    separator.resize(100, 10);
    separator.setPalette(paletteWithBase(Qt::white, Qt::black));
    EXPECT_FALSE(separator.isVertical());
    // The half puts the line on the centre of the first pixel row, so a pen one pixel wide fills
    // exactly that row.
    EXPECT_EQ(separator.line(), QLineF(0, 0.5, 100, 0.5));
    separator.setProperty("directionTag", 1);
    EXPECT_TRUE(separator.isVertical());
    EXPECT_EQ(separator.line(), QLineF(0.5, 0, 0.5, 10));
}

TEST(SeparatorTest, DarkAppearanceDrawsAFaintShorterLine)
{
    QXDMSeperator separator;
    separator.resize(100, 10);
    separator.setPalette(paletteWithBase(Qt::white, Qt::black));
    const QColor light = separator.lineColor();
    separator.setPalette(paletteWithBase(QColor(30, 30, 30), Qt::white));
    EXPECT_NEAR(separator.lineColor().alphaF(), 0.175, 1e-3);
    EXPECT_GT(light.alphaF(), 0.2);
    // In the dark look the horizontal line loses one unit at both ends, 1 to 99 of 100. The
    // vertical line below loses one at its far end only, 0 to 9 of 10.
    EXPECT_EQ(separator.line(), QLineF(1, 0.5, 99, 0.5));
    separator.setProperty("directionTag", 1);
    EXPECT_EQ(separator.line(), QLineF(0.5, 0, 0.5, 9));
}

} // namespace
