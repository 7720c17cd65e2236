/*
 * Checks that the helpers which move or resize a widget land it on an exact frame, and that its
 * centre and corners are given in its own coordinates. A setter case starts from a fixed frame,
 * applies one lambda, then compares the whole geometry and one value read back. Comparing the
 * whole frame is what catches a setter that disturbs a neighbouring quantity.
 */
#include "controls/ViewGeometry.h"

#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct SetterCase
{
    const char *name;
    std::function<void(QWidget *)> set;
    QRect frame;
    std::function<double(const QWidget *)> get;
    double readBack;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// SetterCase.
void PrintTo(const SetterCase &c, std::ostream *os)
{
    *os << c.name;
}

class GeometrySetterTest : public ::testing::TestWithParam<SetterCase>
{};

// Every setter changes only its own quantity, and the matching getter reads it back.
TEST_P(GeometrySetterTest, ChangesOnlyTheNamedQuantity)
{
    const SetterCase c = GetParam();
    QWidget parent;
    auto *view = new QWidget(&parent);
    // The right edge is at 50 + 30 = 80 and the bottom edge at 60 + 40 = 100.
    view->setGeometry(50, 60, 30, 40);
    c.set(view);
    EXPECT_EQ(view->geometry(), c.frame);
    EXPECT_DOUBLE_EQ(c.get(view), c.readBack);
}

using namespace ViewGeometry;

// The edge setters move the view and keep its size: right 100 gives x = 100 - 30 = 70, and bottom
// 45 gives y = 45 - 40 = 5. Bottom 100 is where the view already ends, so that case expects no
// movement. Centre (100, 100) puts the origin at (100 - 15, 100 - 20).
INSTANTIATE_TEST_SUITE_P(
    Edges, GeometrySetterTest,
    ::testing::Values(
        SetterCase{"left", [](QWidget *v) { setLeft(v, 7); }, QRect(7, 60, 30, 40), left, 7},
        SetterCase{"right", [](QWidget *v) { setRight(v, 100); }, QRect(70, 60, 30, 40), right, 100},
        SetterCase{"width", [](QWidget *v) { setWidth(v, 12); }, QRect(50, 60, 12, 40), width, 12},
        SetterCase{"height", [](QWidget *v) { setHeight(v, 9); }, QRect(50, 60, 30, 9), height, 9},
        SetterCase{"top", [](QWidget *v) { setTop(v, 5); }, QRect(50, 5, 30, 40), top, 5},
        SetterCase{"bottom", [](QWidget *v) { setBottom(v, 100); }, QRect(50, 60, 30, 40), bottom, 100},
        SetterCase{"bottomMoves", [](QWidget *v) { setBottom(v, 45); }, QRect(50, 5, 30, 40), bottom, 45},
        SetterCase{"size", [](QWidget *v) { setSize(v, QSizeF(11, 13)); }, QRect(50, 60, 11, 13), width, 11},
        SetterCase{"rounded", [](QWidget *v) { setLeft(v, 7.6); }, QRect(8, 60, 30, 40), left, 8},
        SetterCase{"center", [](QWidget *v) { setCenter(v, QPointF(100, 100)); }, QRect(85, 80, 30, 40), top, 80}),
    [](const ::testing::TestParamInfo<SetterCase> &info) { return std::string(info.param.name); });

TEST(GeometryCenterTest, IsInTheViewsOwnCoordinates)
{
    QWidget view;
    view.setGeometry(50, 60, 200, 40);
    // Half of 200 by 40; the position (50, 60) must not enter.
    EXPECT_EQ(center(&view), QPointF(100, 20));
}

struct CornerCase
{
    unsigned type;
    QPointF point;
};

void PrintTo(const CornerCase &c, std::ostream *os)
{
    *os << "type " << c.type;
}

class CornerTest : public ::testing::TestWithParam<CornerCase>
{};

TEST_P(CornerTest, CornersOfTheBounds)
{
    QWidget view;
    view.setGeometry(30, 40, 80, 20);
    EXPECT_EQ(cornerCoordinateForType(&view, GetParam().type), GetParam().point);
}

// Type 4 is past the four corners and gives the same point as type 0.
INSTANTIATE_TEST_SUITE_P(Corners, CornerTest,
                         ::testing::Values(CornerCase{0, QPointF(0, 0)}, CornerCase{1, QPointF(80, 0)},
                                           CornerCase{2, QPointF(0, 20)}, CornerCase{3, QPointF(80, 20)},
                                           CornerCase{4, QPointF(0, 0)}));

} // namespace
