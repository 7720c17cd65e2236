/*
 * Paints the border, fill and focus ring of a text field, then lets QLineEdit draw the text over
 * them. Each field has its own proxy style that drops the panel QLineEdit would otherwise paint on
 * top. The border colour is worked out at each paint, so no stored colour has to follow the
 * appearance.
 */
#include "controls/QXRoundedTextFieldCell.h"

#include "controls/Appearance.h"

#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>

namespace {
// The application's style without the line edit's own panel and frame.
class NoPanelStyle : public QProxyStyle
{
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_PanelLineEdit || element == PE_FrameLineEdit || element == PE_FrameFocusRect)
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};
} // namespace

QXRoundedTextFieldCell::QXRoundedTextFieldCell(QWidget *parent) : QLineEdit(parent)
{
    auto *style = new NoPanelStyle;
    // setStyle does not take ownership; the parent makes the style go with the field.
    style->setParent(this);
    setStyle(style);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // The text keeps clear of the ring.
    setTextMargins(3, 2, 3, 2);
}

QColor QXRoundedTextFieldCell::borderColor(bool dark)
{
    const float white = dark ? 0.32f : 0.70f;
    return QColor::fromRgbF(white, white, white, 0.725f);
}

QColor QXRoundedTextFieldCell::borderColor() const
{
    return borderColor(Appearance::isDark(this));
}

void QXRoundedTextFieldCell::paintEvent(QPaintEvent *event)
{
    {
        // The enclosing block ends this painter before QLineEdit::paintEvent opens its own on the
        // same widget.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame = QRectF(rect());
        QPainterPath outer;
        outer.addRoundedRect(frame, 3, 3);
        // The border is what the second fill leaves uncovered: in a field of 100 by 22 the inner
        // shape is 98.55 by 20.55.
        painter.fillPath(outer, borderColor());
        QPainterPath inner;
        inner.addRoundedRect(frame.adjusted(borderWidth, borderWidth, -borderWidth, -borderWidth), 2, 2);
        painter.fillPath(inner, palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Base));
        if (hasFocus()) {
            QColor ring = palette().color(QPalette::Highlight);
            ring.setAlphaF(0.6f);
            painter.setPen(QPen(ring, 2));
            // A pen 2 wide on a line inset by 1 covers the outermost 2 points without being
            // clipped.
            painter.drawRoundedRect(frame.adjusted(1, 1, -1, -1), 3, 3);
        }
    }
    QLineEdit::paintEvent(event);
}
