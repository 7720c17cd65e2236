/*
 * Draws one segment as an image with a label below it, inside a frame given by the caller. The
 * area functions cut the frame into whole-pixel parts, and drawSegment() fills them, with the
 * selection and the window's activity deciding the look. The painter's font, pen and smoothing
 * hint stay changed afterwards, so a caller who needs the old ones must save and restore them.
 */
#include "controls/localize/QXDMBorderlessSegmentedCell.h"

#include "controls/Appearance.h"
#include "controls/QXImageAdditions.h"
#include "localisation/QXLocalizationDictionary.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cmath>

namespace QXDMBorderlessSegmentedCell {

namespace {
QRectF floored(const QRectF &frame)
{
    return QRectF(std::floor(frame.x()), std::floor(frame.y()), std::floor(frame.width()), std::floor(frame.height()));
}
} // namespace

QRectF imageArea(const QRectF &frame)
{
    const QRectF f = floored(frame);
    // A frame at 0,0 of 60 by 90 has thirds of 30: the image area starts at y 27 and the label
    // area at 52, both 30 high.
    const double third = std::floor(f.height() / 3);
    return QRectF(f.x(), f.y() + third - 3, f.width(), third);
}

QRectF labelArea(const QRectF &frame)
{
    const QRectF f = floored(frame);
    const double third = std::floor(f.height() / 3);
    return QRectF(f.x() + 5, f.y() + third + 22, f.width(), third);
}

QRectF centeredImageRect(const QRectF &frame)
{
    // Half of width minus height is the left margin, while the size is fixed at 32: an area at
    // 0,27 of 60 by 30 puts the image at 15,28.
    const QRectF rect((frame.width() - frame.height()) * 0.5 + frame.x(), frame.y() + 1, 32, 32);
    // Rounds outwards to whole pixels, so a left edge of 15.5 yields 15 to 48, a width of 33.
    return QRectF(rect.toAlignedRect());
}

void drawSegment(QPainter &painter, const QRectF &frame, const QImage &image, const QString &label, bool selected,
                 const QWidget *view)
{
    if (!image.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        QXImageAdditions::drawAsTemplateInRect(painter, image, centeredImageRect(imageArea(frame)), view, selected,
                                               isWindowActive(view));
    }
    const QString text = localizedString(label);
    if (text.isEmpty())
        return;
    // Without a view the application's font is used; the size is fixed either way.
    QFont font = view ? view->font() : QApplication::font();
    font.setPixelSize(12);
    font.setWeight(selected ? QFont::Medium : QFont::Light);
    painter.setFont(font);
    QColor color = Appearance::labelColor(view);
    if (!selected)
        color.setAlphaF(0.55); // the secondary label colour
    painter.setPen(color);
    painter.drawText(labelArea(frame), Qt::AlignHCenter | Qt::AlignTop, text);
}

// Tells whether a window should look active, which is wider than having the keyboard. Without a
// view the answer is no.
bool isWindowActive(const QWidget *view)
{
    const QWidget *window = view ? view->window() : nullptr;
    if (!window)
        return false;
    if (window->isActiveWindow())
        return true;
    // The type is a value within the masked bits, so it is compared as a whole and not tested as a
    // single flag.
    const bool isPanel = (window->windowFlags() & Qt::WindowType_Mask) == Qt::Tool;
    if (isPanel)
        return QGuiApplication::applicationState() == Qt::ApplicationActive;
    // The main window: the one whose panel or sheet has the keyboard.
    const QWidget *key = QApplication::activeWindow();
    // Only the direct owner counts: a dialog opened from another dialog does not make the main
    // window behind both look active.
    return key && key->parentWidget() && key->parentWidget()->window() == window;
}

} // namespace QXDMBorderlessSegmentedCell
