/*
 * Checks where three badge cells place their background and text, which colours and fonts they
 * use, and what one of them really paints. The geometry tests replace the measured text size by a
 * fixed one and run the same steps for each cell: inset the frame, then derive background, text
 * rectangle and corner radius from the result. The drawing test uses a real cell with real fonts,
 * and therefore asks the cell where its pill is before it samples pixels.
 */
#include "controls/lists/QXBadgeSquareTextFieldCell.h"
#include "controls/lists/QXBadgeTextFieldCell.h"
#include "controls/lists/QXCenteredBadgeTextFieldCell.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A cell whose text measures a given size, so the geometry does not depend on the fonts.
template<typename Cell>
class SizedCell : public Cell
{
public:
    explicit SizedCell(QSizeF size) : m_size(size) {}
    // Overrides the measurement that the expected rectangles are built on: a value 13 wide gives a
    // background 29 wide in each of the three cells.
    QSizeF badgeValueSize() const override { return m_size; }

private:
    QSizeF m_size;
};

struct BadgeCase
{
    // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
    const char *name;
    // A factory and not a finished cell, because test parameters are copied and a unique_ptr
    // cannot be.
    std::function<std::unique_ptr<QXBadgeTextFieldCell>(QSizeF)> make;
    QRectF background;
    QPointF valueOrigin;
    qreal radius;
};

// Found by argument-dependent lookup, so it has to stay in the namespace of BadgeCase; without it
// a failure prints the raw bytes of the struct.
void PrintTo(const BadgeCase &c, std::ostream *os)
{
    *os << c.name;
}

class BadgeGeometryTest : public ::testing::TestWithParam<BadgeCase>
{};

TEST_P(BadgeGeometryTest, FrameOfSixtyByEighteenWithValueOfThirteenByFourteen)
{
    const BadgeCase &c = GetParam();
    const auto cell = c.make(QSizeF(13, 14));
    const QRectF bounds = QXBadgeTextFieldCell::resultingBoundsWithCellFrame(QRectF(0, 0, 60, 18));
    // The frame loses one point on each side: 60 by 18 becomes 58 by 16 at (1, 1).
    EXPECT_EQ(bounds, QRectF(1, 1, 58, 16));
    EXPECT_EQ(cell->badgeBackgroundRectWithResultingBounds(bounds), c.background);
    EXPECT_EQ(cell->badgeValueRectWithResultingBounds(bounds).topLeft(), c.valueOrigin);
    // The text keeps its own width of 13 but takes the height of the bounds, 16 and not 14.
    EXPECT_EQ(cell->badgeValueRectWithResultingBounds(bounds).size(), QSizeF(13, 16));
    EXPECT_DOUBLE_EQ(cell->cornerRadiusForHeight(bounds.height()), c.radius);
}

// The first two backgrounds end at 30 + 29 = 59, the right edge of the bounds, while the square
// one sits near the middle, from 15 to 44. A radius of 8 is half the height of 16, which makes a
// pill; 1.6 is a tenth of it.
INSTANTIATE_TEST_SUITE_P(
    Cells, BadgeGeometryTest,
    ::testing::Values(BadgeCase{"plain", [](QSizeF s) { return std::make_unique<SizedCell<QXBadgeTextFieldCell>>(s); },
                                QRectF(30, 1, 29, 16), QPointF(37.5, 0), 8},
                      BadgeCase{"centred",
                                [](QSizeF s) { return std::make_unique<SizedCell<QXCenteredBadgeTextFieldCell>>(s); },
                                QRectF(30, 1, 29, 16), QPointF(38, 0.5), 8},
                      BadgeCase{"square",
                                [](QSizeF s) { return std::make_unique<SizedCell<QXBadgeSquareTextFieldCell>>(s); },
                                QRectF(15, 1, 29, 16), QPointF(23, 2), 1.6}),
    [](const ::testing::TestParamInfo<BadgeCase> &info) { return std::string(info.param.name); });

TEST(BadgeCellTest, AWideValueGrowsOutOfTheFrame)
{
    // The bounds are 38 wide, from 1 to 39, less than the value's 50. The plain cell stays
    // anchored at the right and spills out on the left; the square cell spills out on both sides.
    const QRectF bounds = QXBadgeTextFieldCell::resultingBoundsWithCellFrame(QRectF(0, 0, 40, 18));
    SizedCell<QXBadgeTextFieldCell> plain(QSizeF(50, 14));
    SizedCell<QXBadgeSquareTextFieldCell> square(QSizeF(50, 14));
    EXPECT_LT(plain.badgeBackgroundRectWithResultingBounds(bounds).x(), 0);
    EXPECT_EQ(plain.badgeBackgroundRectWithResultingBounds(bounds).right(), bounds.right());
    const QRectF centred = square.badgeBackgroundRectWithResultingBounds(bounds);
    EXPECT_LT(centred.x(), 0);
    EXPECT_GT(centred.right(), bounds.right());
}

TEST(BadgeCellTest, CentredBadgeColoursFollowTheBackgroundStyle)
{
    QXCenteredBadgeTextFieldCell cell;
    EXPECT_EQ(cell.fillColor(), QColor(Qt::gray));
    EXPECT_EQ(cell.textColor(), QColor(Qt::white));
    cell.setBackgroundStyle(1);
    EXPECT_EQ(cell.fillColor(), QColor(Qt::white));
    EXPECT_EQ(cell.textColor(), QColor(Qt::gray));
}

TEST(BadgeCellTest, DrawsAPillInItsBackgroundColourAndKernsItsText)
{
    QXBadgeTextFieldCell cell;
    cell.setStringValue(QStringLiteral("12"));
    cell.setBackgroundColor(QColor(200, 0, 0));
    EXPECT_TRUE(cell.attributedStringFont().bold());
    EXPECT_DOUBLE_EQ(cell.attributedStringFont().letterSpacing(), -0.25);
    EXPECT_FALSE(QXBadgeSquareTextFieldCell().attributedStringFont().bold());

    QImage image(60, 18, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    cell.drawWithFrame(painter, QRectF(0, 0, 60, 18));
    painter.end();
    // The pill's width follows the font found at run time, so the sample point is taken relative
    // to its left edge.
    const QRectF pill = cell.badgeBackgroundRectWithResultingBounds(QRectF(1, 1, 58, 16));
    // Inside the pill's straight part, away from the digits: the fill colour.
    EXPECT_EQ(image.pixelColor(int(pill.x()) + 4, 9), QColor(200, 0, 0));
    // Column 2 lies inside the bounds but left of the pill, so it shows that the fill is limited
    // to the pill.
    EXPECT_EQ(image.pixelColor(2, 9).alpha(), 0);
}

} // namespace
