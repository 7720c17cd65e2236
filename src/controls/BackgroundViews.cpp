/*
 * Paints flat boxes and thin separator lines. A box's paint handler asks the subclass for its
 * colour at each paint, and the palette-based boxes read the widget's palette at that moment, so
 * no colour is stored here. The separator does not share that base: it derives both its colour and
 * its end points from the label colour, whose brightness tells it that the appearance is dark.
 */
#include "controls/BackgroundViews.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

QColor grey(double value, double alpha = 1.0)
{
    return QColor::fromRgbF(float(value), float(value), float(value), float(alpha));
}

} // namespace

QColor QXBackgroundView::controlBackground(const QWidget *widget, double fraction)
{
    const QColor base = widget->palette().color(QPalette::Base);
    // Scales each channel by what is left after the fraction: white at 0.125 gives 0.875. Alpha
    // stays as it is.
    const auto blend = [fraction](float component) { return float(component * (1.0 - fraction)); };
    return QColor::fromRgbF(blend(base.redF()), blend(base.greenF()), blend(base.blueF()), base.alphaF());
}

void QXBackgroundView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Filling just the exposed part is enough, since the colour is the same everywhere.
    painter.fillRect(event->rect(), fillColor());
}

QColor QXDMControlBackgroundBox::fillColor() const
{
    return controlBackground(this);
}

QColor QXDMLightGrayBox::fillColor() const
{
    return controlBackground(this, 0.075);
}

QColor QXDMGrayBox::fillColor() const
{
    return controlBackground(this, 0.125);
}

QColor QXDMDarkGrayBox::fillColor() const
{
    return controlBackground(this, 0.2);
}

QColor QXGrayBox::fillColor() const
{
    return controlBackground(this, 0.125);
}

QColor QXLightGrayBox::fillColor() const
{
    return grey(0.995);
}

QColor QXDarkGrayBox::fillColor() const
{
    return grey(0.93);
}

QColor QXDarkDarkGrayBox::fillColor() const
{
    return grey(0.885);
}

QColor QXBluishBox::fillColor() const
{
    return QColor::fromRgbF(0.884f, 0.891f, 0.902f);
}

QColor QXWhiteBackgroundView::fillColor() const
{
    return QColor(Qt::white);
}

QColor QXGrayIshView::fillColor() const
{
    // A missing or non-numeric property leaves ok false and selects index 0, while a number
    // without its own case, 2 included, falls to the default grey.
    bool ok = false;
    const int index = property("grayIndex").toInt(&ok);
    switch (ok ? index : 0) {
    case 0:
        return grey(0.995);
    case 1:
        return grey(0.99);
    case 3:
        return grey(0.93);
    case 4:
        return grey(0.905);
    case 5:
        return grey(0.885, 0.885);
    default:
        return grey(0.965);
    }
}

bool QXDMSeperator::isVertical() const
{
    // A missing property converts to 0, so the line is horizontal unless the layout says
    // otherwise.
    return property("directionTag").toInt() != 0;
}

// The tertiary label colour: the label colour at about a quarter strength.
static QColor tertiaryLabel(const QWidget *widget)
{
    QColor color = widget->palette().color(QPalette::WindowText);
    color.setAlphaF(0.26f);
    return color;
}

static bool isBright(const QColor &color)
{
    // The value is the largest of the three channels, so alpha plays no part in the test.
    return color.valueF() > 0.5f;
}

QColor QXDMSeperator::lineColor() const
{
    QColor color = tertiaryLabel(this);
    if (isBright(color))
        color.setAlphaF(0.175f);
    return color;
}

QLineF QXDMSeperator::line() const
{
    const bool dark = isBright(tertiaryLabel(this));
    const double w = width();
    const double h = height();
    if (!isVertical())
        return dark ? QLineF(1, 0.5, w - 1, 0.5) : QLineF(0, 0.5, w, 0.5);
    return dark ? QLineF(0.5, 0, 0.5, h - 1) : QLineF(0.5, 0, 0.5, h);
}

void QXDMSeperator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(lineColor(), 1.0));
    painter.drawLine(line());
}
