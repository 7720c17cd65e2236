/*
 * Checks a style that draws a more visible frame around text fields in the dark look and leaves
 * the light look alone. A field is rendered into an image inside a window of the same background
 * colour, so only its frame can set it apart. The dark test samples one pixel of that frame, while
 * the light test compares whole images with plain Fusion.
 */
#include "controls/DarkFieldFrameStyle.h"
#include "controls/Appearance.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyleFactory>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A field on a window painted in the control background, as the archive window's are.
template<class Field = QLineEdit>
QImage fieldOn(const QPalette &palette, QStyle *style)
{
    QWidget window;
    QPalette windowPalette = palette;
    windowPalette.setColor(QPalette::Window, palette.color(QPalette::Base));
    window.setPalette(windowPalette);
    window.setAutoFillBackground(true);
    window.resize(200, 40);
    auto *field = new Field(&window);
    // QWidget::setStyle() does not take ownership, so the caller keeps the style alive for the
    // whole rendering and can use it for several fields.
    field->setStyle(style);
    field->setGeometry(10, 8, 180, 24);
    QImage image(window.size(), QImage::Format_ARGB32);
    window.render(&image);
    return image;
}

TEST(DarkFieldFrameStyleTest, AFieldOnTheDarkControlBackgroundHasAVisibleEdge)
{
    const std::unique_ptr<QStyle> style(new DarkFieldFrameStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    const QPalette dark = Appearance::darkPalette();
    const QImage image = fieldOn(dark, style.get());
    const int background = dark.color(QPalette::Base).lightness();
    // The field's top edge, away from its rounded corners.
    EXPECT_GT(image.pixelColor(100, 8).lightness(), background + 25);
    const QImage textView = fieldOn<QPlainTextEdit>(dark, style.get());
    EXPECT_GT(textView.pixelColor(100, 8).lightness(), background + 25) << "a text view's frame too";
}

TEST(DarkFieldFrameStyleTest, TheLightLookKeepsTheStylesOwnFrame)
{
    QPalette light;
    light.setColor(QPalette::Window, Qt::white);
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::WindowText, Qt::black);
    // An invalid colour stands for "no frame of its own".
    EXPECT_FALSE(DarkFieldFrameStyle::frameColor(light).isValid());
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    const std::unique_ptr<QStyle> style(new DarkFieldFrameStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    EXPECT_EQ(fieldOn(light, style.get()), fieldOn(light, plain.get()));
}

} // namespace
