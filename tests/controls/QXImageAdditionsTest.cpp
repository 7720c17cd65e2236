/*
 * Checks the image helpers by drawing small images and reading single pixels back: tinting,
 * proportional scaling, and drawing a glyph as a shaded template. The scaling test relies on the
 * same fit-and-centre rectangle that the parameterised cases check as plain numbers. The template
 * tests share one fixture that draws a black square at a known place, so each of them only picks
 * the rows and columns where its effect must show. Colours that result from blending are compared
 * with a tolerance.
 */
#include "controls/QXImageAdditions.h"
#include "ControlsTestSupport.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using namespace QXImageAdditions;

// A glyph: a half-transparent left half and an opaque right half, dark shapes.
QImage twoToneGlyph()
{
    QImage glyph(QSize(4, 2), QImage::Format_ARGB32);
    // Columns 0 and 3 stay clear, which lets the tests check that tinting adds nothing where the
    // glyph is empty.
    glyph.fill(Qt::transparent);
    for (int y = 0; y < 2; ++y) {
        glyph.setPixelColor(1, y, QColor(0, 0, 0, 128));
        glyph.setPixelColor(2, y, QColor(40, 40, 40, 255));
    }
    return glyph;
}

TEST(TintTest, KeepsAlphaAndTakesTheTintColour)
{
    const QImage tinted = tintedImageWithColor(twoToneGlyph(), QColor(0, 0, 255));
    ASSERT_EQ(tinted.size(), QSize(4, 2));
    EXPECT_EQ(tinted.pixelColor(0, 0).alpha(), 0);
    // An opaque tint replaces the colour completely and keeps the glyph's alpha: black at 128
    // becomes blue at 128, and the grey of 40 in the next column leaves no trace.
    EXPECT_EQ(tinted.pixelColor(1, 0), QColor(0, 0, 255, 128));
    EXPECT_EQ(tinted.pixelColor(2, 1), QColor(0, 0, 255, 255));
    EXPECT_EQ(tinted.pixelColor(3, 1).alpha(), 0);
}

TEST(TintTest, TranslucentTintLiesOverTheImagesColour)
{
    const QImage tinted = tintedImageWithColor(solidImage(QSize(2, 2), Qt::red), QColor(0, 0, 255, 128));
    const QColor pixel = tinted.pixelColor(0, 0);
    EXPECT_EQ(pixel.alpha(), 255);
    // The tint covers 128/255, about half, so red falls to about 127 and blue rises to about 128.
    // The image was opaque, so its alpha stays 255.
    EXPECT_NEAR(pixel.red(), 127, 2);
    EXPECT_NEAR(pixel.blue(), 128, 2);
}

TEST(TintTest, PixmapsToo)
{
    const QPixmap tinted = tintedImageWithColor(QPixmap::fromImage(twoToneGlyph()), QColor(Qt::white));
    EXPECT_EQ(tinted.toImage().pixelColor(2, 0), QColor(Qt::white));
    // A null image comes back null.
    EXPECT_TRUE(tintedImageWithColor(QImage(), Qt::white).isNull());
}

// The size of the image, the size it must fit into, and the rectangle it is to fill there.
struct ScaleCase
{
    QSizeF image;
    QSizeF target;
    QRectF drawn;
};

void PrintTo(const ScaleCase &c, std::ostream *os)
{
    *os << c.image.width() << "x" << c.image.height() << " to " << c.target.width() << "x" << c.target.height();
}

class ProportionalRectTest : public ::testing::TestWithParam<ScaleCase>
{};

TEST_P(ProportionalRectTest, FitsAndCentres)
{
    EXPECT_EQ(proportionalRect(GetParam().image, GetParam().target), GetParam().drawn);
}

// The scale is the smaller of the two side ratios, and the rest is shared equally. For 200 x 100
// in 50 x 50 that is min(0.25, 0.5) = 0.25, giving 50 x 25 at y = 12.5. Small images are enlarged
// too: 30 x 10 in 60 x 40 doubles to 60 x 20 at y = 10.
INSTANTIATE_TEST_SUITE_P(Sizes, ProportionalRectTest,
                         ::testing::Values(ScaleCase{QSizeF(200, 100), QSizeF(50, 50), QRectF(0, 12.5, 50, 25)},
                                           ScaleCase{QSizeF(100, 200), QSizeF(50, 50), QRectF(12.5, 0, 25, 50)},
                                           ScaleCase{QSizeF(64, 32), QSizeF(64, 32), QRectF(0, 0, 64, 32)},
                                           ScaleCase{QSizeF(10, 10), QSizeF(40, 40), QRectF(0, 0, 40, 40)},
                                           ScaleCase{QSizeF(30, 10), QSizeF(60, 40), QRectF(0, 10, 60, 20)}));

TEST(ScaleTest, DrawsTheImageIntoATransparentTarget)
{
    const QImage scaled = imageByScalingProportionallyToSize(solidImage(QSize(200, 100), Qt::red), QSize(50, 50));
    ASSERT_EQ(scaled.size(), QSize(50, 50));
    // The image covers y from 12.5 to 37.5, so rows 5 and 44 lie outside it. Row 14 below is
    // sampled instead of row 12, which is only half covered.
    EXPECT_EQ(scaled.pixelColor(25, 5).alpha(), 0);
    EXPECT_EQ(scaled.pixelColor(25, 25), QColor(Qt::red));
    EXPECT_EQ(scaled.pixelColor(0, 14), QColor(Qt::red));
    EXPECT_EQ(scaled.pixelColor(25, 44).alpha(), 0);
}

TEST(ScaleTest, NoImageDataGivesNone)
{
    EXPECT_TRUE(imageByScalingProportionallyToSize(QImage(), QSize(50, 50)).isNull());
}

// A 20 x 20 glyph with an opaque square (5..14) drawn into (10, 10, 20, 20) of a clear canvas.
class TemplateDrawingTest : public ::testing::Test
{
protected:
    QImage draw(bool highlighted, bool enabled, const QWidget *view = nullptr)
    {
        QImage glyph(20, 20, QImage::Format_ARGB32_Premultiplied);
        glyph.fill(Qt::transparent);
        QPainter g(&glyph);
        g.fillRect(QRect(5, 5, 10, 10), Qt::black);
        // The painter must be finished before the glyph is used as a source; the canvas painter is
        // ended before the return for the same reason.
        g.end();
        QImage canvas(40, 40, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        // The target has the glyph's own size, so nothing is scaled and the square moves by 10, to
        // rows and columns 15 to 24 of the canvas. The tests take their sample points from this.
        drawAsTemplateInRect(painter, glyph, QRectF(10, 10, 20, 20), view, highlighted, enabled);
        painter.end();
        return canvas;
    }
};

TEST_F(TemplateDrawingTest, EnabledFillsWithOpaqueGreys)
{
    const QImage canvas = draw(false, true);
    const QColor inside = canvas.pixelColor(20, 22);
    EXPECT_EQ(inside.alpha(), 255);
    // Grey 0.6 is 153 and grey 0.63 is about 161, so a row in the lower half lies between them,
    // near 156.
    EXPECT_NEAR(inside.red(), 156, 3);
    EXPECT_EQ(inside.red(), inside.blue());
    // The gradient runs from grey 0.6 at the bottom to 0.63 at the top.
    EXPECT_LE(canvas.pixelColor(20, 24).red(), canvas.pixelColor(20, 21).red());
}

TEST_F(TemplateDrawingTest, InnerShadowDarkensTheUpperEdge)
{
    const QImage canvas = draw(false, true);
    // The gradient alone would make the top row lighter than row 20, so a clearly darker row 15
    // can come only from the shadow.
    EXPECT_LT(canvas.pixelColor(20, 15).red(), canvas.pixelColor(20, 20).red() - 3);
}

TEST_F(TemplateDrawingTest, WhiteEdgeOneUnitBelowAndClearOutside)
{
    const QImage canvas = draw(false, true);
    // Row 25 is the first one below the square. It shows white at about a quarter strength, 64 of
    // 255, and two rows further down nothing is left.
    const QColor edge = canvas.pixelColor(20, 25);
    EXPECT_NEAR(edge.alpha(), 64, 2);
    EXPECT_EQ(edge.red(), 255);
    EXPECT_EQ(canvas.pixelColor(20, 27).alpha(), 0);
    EXPECT_EQ(canvas.pixelColor(2, 2).alpha(), 0);
    // This point lies inside the target rectangle but left of the square, so the shading must
    // follow the glyph's shape and not fill the rectangle.
    EXPECT_EQ(canvas.pixelColor(12, 20).alpha(), 0);
}

TEST_F(TemplateDrawingTest, DisabledIsTranslucent)
{
    const QImage canvas = draw(false, false);
    const QColor inside = canvas.pixelColor(20, 22);
    // The 0.4 gradient over the faint glyph and its white edge.
    EXPECT_NEAR(inside.alpha(), 169, 4);
    EXPECT_EQ(inside.red(), inside.green());
}

TEST_F(TemplateDrawingTest, HighlightedUsesTheViewsHighlightColour)
{
    QWidget view;
    QPalette palette = view.palette();
    // Only the Active group is changed, so the expected blue appears only if the drawing reads
    // that group, although this view is not shown.
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 100, 200));
    view.setPalette(palette);
    const QImage canvas = draw(true, true, &view);
    const QColor bottom = canvas.pixelColor(20, 24);
    EXPECT_EQ(bottom.alpha(), 255);
    EXPECT_LT(bottom.red(), 10);
    // Row 24 is already a little darker than the highlight's blue of 200.
    EXPECT_NEAR(bottom.blue(), 190, 8);
    // Toward the top the colour darkens by about a fifth.
    EXPECT_LT(canvas.pixelColor(20, 18).blue(), bottom.blue());
}

} // namespace
