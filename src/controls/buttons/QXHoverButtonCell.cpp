/*
 * Turns enabled, pressed and hover into colours for the hover button cells and paints their faces,
 * square or rounded. Disabled is a look of its own here, not a dimmed one, so the colour methods
 * branch on it. The order of the tests decides which state wins when several hold at once. Some
 * cells use fixed greys, others blend palette colours taken from the view.
 */
#include "controls/buttons/QXHoverButtonCell.h"

#include "controls/buttons/KitColors.h"

#include <QPainter>
#include <QPainterPath>

using KitColors::grey;

namespace {
// Skips invalid and fully transparent fills, so a bezelColor can return either one to leave the
// face out.
void fillRounded(QPainter &painter, const QRectF &rect, qreal radius, const QColor &fill)
{
    if (!fill.isValid() || fill.alpha() == 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, fill);
    painter.restore();
}
} // namespace

QColor QXHoverButtonCell::bezelColor(const QWidget *, const QXCellState &state) const
{
    // Pressing changes nothing while enabled. The resting grey has alpha 0, which the base class
    // skips, so no face is painted until the pointer arrives.
    if (state.enabled)
        return isHover() ? grey(0.6, 0.2) : grey(0.575, 0.0);
    if (state.highlighted)
        return grey(0.4, 1.0);
    return isHover() ? grey(0.6, 0.5) : grey(0.575, 1.0);
}

QColor QXHoverButtonCell::imageTint(const QWidget *, const QXCellState &state) const
{
    return state.enabled ? KitColors::darkGray() : QColor(Qt::white);
}

QColor QXHoverButtonCell::titleColor(const QWidget *, const QXCellState &state) const
{
    return state.enabled ? KitColors::darkGray() : QColor(Qt::white);
}

QColor QXGreenHoverButtonCell::imageTint(const QWidget *, const QXCellState &state) const
{
    // Only the image changes; face and title keep the colours of the parent cell.
    return state.enabled ? QColor::fromRgbF(0.438f, 0.7f, 0.009f) : QColor(Qt::white);
}

void QXDMHoverButtonCell::drawBezelWithFrame(QPainter &painter, const QRectF &frame, const QWidget *view,
                                             const QXCellState &state) const
{
    // Fills the whole frame, without the free line above and below that insetFrame leaves.
    fillRounded(painter, frame, 4, bezelColor(view, state));
}

void QXDMHoverButtonCell::drawImage(QPainter &painter, const QImage &image, const QRectF &frame, const QWidget *view,
                                    const QXCellState &state) const
{
    // The image moves 4 to the right and the title 12, so the gap of 4 that the button leaves
    // between them side by side grows to 12.
    QXButtonCell::drawImage(painter, image, frame.translated(4, 0), view, state);
}

QRectF QXDMHoverButtonCell::drawTitle(QPainter &painter, const QString &title, const QRectF &frame, const QWidget *view,
                                      const QXCellState &state) const
{
    return QXButtonCell::drawTitle(painter, title, frame.translated(titleOffset(), 1), view, state);
}

QColor QXDMHoverButtonCell::bezelColor(const QWidget *view, const QXCellState &state) const
{
    const QColor base = KitColors::windowBackground(view);
    const bool dark = KitColors::isDarkAppearance(view);
    const QColor towardBlackOrWhite = dark ? QColor(Qt::white) : QColor(Qt::black);
    if (state.enabled) {
        if (!isHover())
            return QColor(Qt::transparent);
        // Light appearances darken the background and dark ones lighten it, a little more when
        // pressed. A white base becomes 0.6775 under the pointer and 0.5775 pressed; a dark base
        // of 0.2 becomes 0.26 and 0.3.
        const double fraction = dark ? (state.highlighted ? 0.125 : 0.075) : (state.highlighted ? 0.4225 : 0.3225);
        return KitColors::blended(base, fraction, towardBlackOrWhite);
    }
    // Tested before hover, so a pressed disabled button keeps its face even under the pointer.
    if (state.highlighted)
        return KitColors::unemphasizedSelectedContentBackground(view);
    if (isHover())
        return QColor(Qt::transparent);
    // In a dark appearance the resting face is darker than the window, for example 0.2 becomes
    // 0.135; in a light one it equals the window background.
    return dark ? KitColors::blended(base, 0.325, Qt::black) : base;
}

QColor QXDMHoverButtonCell::imageTint(const QWidget *view, const QXCellState &state) const
{
    if (!state.enabled)
        return KitColors::controlAccent(view);
    return isHover() ? QColor(Qt::white) : KitColors::gray();
}

QColor QXDMHoverButtonCell::titleColor(const QWidget *view, const QXCellState &state) const
{
    // Goes through the virtual imageTint, so a subclass that changes the tint changes the title
    // with it.
    return imageTint(view, state);
}

void QXHoverRoundedButtonCell::drawBezelWithFrame(QPainter &painter, const QRectF &frame, const QWidget *view,
                                                  const QXCellState &state) const
{
    fillRounded(painter, insetFrame(frame), 3, bezelColor(view, state));
}

QColor QXHoverRoundedButtonCell::bezelColor(const QWidget *, const QXCellState &state) const
{
    if (!state.enabled)
        return QColor();
    // Pressed comes before hover, because the pointer is normally over a button while it is held
    // down.
    if (state.highlighted)
        return grey(0.4, 1.0);
    return isHover() ? grey(0.6, 0.5) : grey(0.575, 1.0);
}

QColor QXHoverRoundedButtonCell::imageTint(const QWidget *, const QXCellState &state) const
{
    return state.enabled ? QColor(Qt::white) : KitColors::darkGray();
}

QColor QXHoverRoundedButtonCell::titleColor(const QWidget *, const QXCellState &state) const
{
    return state.enabled ? QColor(Qt::white) : KitColors::darkGray();
}

QFont QXHoverRoundedButtonCell::titleFont() const
{
    // This font also feeds the button's size hint, so a new sizeTag changes the button's size as
    // well as its title.
    return systemFont(sizeTag() != 0 ? 10 : 13, QFont::Bold);
}

QRectF QXDMHoverRoundedButtonCell::drawTitle(QPainter &painter, const QString &title, const QRectF &frame,
                                             const QWidget *view, const QXCellState &state) const
{
    QXHoverRoundedButtonCell::drawTitle(painter, title, frame, view, state);
    // Reports an empty rectangle instead of the one the title took, so a caller cannot place
    // anything by this result; the button's paintEvent ignores it.
    return QRectF();
}

QColor QXDMHoverRoundedButtonCell::bezelColor(const QWidget *view, const QXCellState &state) const
{
    if (!state.enabled)
        return QColor();
    // The fraction goes toward black, so the smaller one is the lighter face: a white highlight
    // colour gives 0.575 under the pointer and 0.375 otherwise. Pressing under the pointer returns
    // to the resting shade.
    const double fraction = isHover() && !state.highlighted ? 0.425 : 0.625;
    return KitColors::blended(KitColors::controlLightHighlight(view), fraction, Qt::black);
}

QColor QXDMHoverRoundedButtonCell::titleColor(const QWidget *view, const QXCellState &state) const
{
    if (!state.enabled)
        return KitColors::darkGray();
    if (sizeTag() != 0)
        return KitColors::controlLightHighlight(view);
    // Just short of white: 0.975 + 0.025 / 3 is about 0.983 per component.
    return KitColors::blended(Qt::white, 0.025, KitColors::darkGray());
}
