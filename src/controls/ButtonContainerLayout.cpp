/*
 * Sizes buttons to their titles and lines them up as a row from either side, as a left-aligned
 * column or as equally wide centred buttons. Each function hands a button to the relocalize
 * callback with its alignment before reading the title, so a title changed there is the one
 * measured. Widths come from the second callback, and positions are rounded down to whole units.
 * An empty list is left alone.
 */
#include "controls/ButtonContainerLayout.h"

#include "controls/ViewGeometry.h"

#include <QAbstractButton>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace ButtonContainerLayout {

QString titleOf(const QWidget *button)
{
    if (const auto *plain = qobject_cast<const QAbstractButton *>(button))
        return plain->text();
    // For other widgets a missing "text" property yields an empty title.
    return button->property("text").toString();
}

void rowFromLeft(const QList<QWidget *> &buttons, const Relocalize &relocalize, const WidthOf &widthOf)
{
    if (buttons.isEmpty())
        return;
    QList<QWidget *> sorted = buttons;
    // Sorts a copy by present position, so the caller's list keeps its order; buttons with equal
    // left edges stay in list order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](QWidget *a, QWidget *b) { return ViewGeometry::left(a) < ViewGeometry::left(b); });
    float x = float(ViewGeometry::left(sorted.first()));
    for (QWidget *button : std::as_const(sorted)) {
        relocalize(button, Qt::AlignLeft);
        ViewGeometry::setWidth(button, widthOf(titleOf(button)));
        ViewGeometry::setLeft(button, std::floor(x));
        // The next button starts at the edge read back after resizing: a right edge of 60.5 puts
        // it at 60.
        x = float(std::floor(ViewGeometry::right(button)));
    }
}

void rowFromRight(const QList<QWidget *> &buttons, const Relocalize &relocalize, const WidthOf &widthOf)
{
    if (buttons.isEmpty())
        return;
    QList<QWidget *> sorted = buttons;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](QWidget *a, QWidget *b) { return ViewGeometry::right(a) > ViewGeometry::right(b); });
    float x = float(ViewGeometry::right(sorted.first()));
    for (QWidget *button : std::as_const(sorted)) {
        relocalize(button, Qt::AlignRight);
        ViewGeometry::setWidth(button, widthOf(titleOf(button)));
        // The right edge is set after the width, so the button's final size decides where its left
        // edge, the next button's limit, falls.
        ViewGeometry::setRight(button, std::floor(x));
        x = float(std::floor(ViewGeometry::left(button)));
    }
}

void columnAtLeft(const QList<QWidget *> &buttons, const Relocalize &relocalize, const WidthOf &widthOf)
{
    if (buttons.isEmpty())
        return;
    double x = ViewGeometry::left(buttons.first());
    // The leftmost edge is found before any button moves, and all of them then share it while
    // keeping their own widths.
    for (QWidget *button : buttons)
        x = std::min(x, ViewGeometry::left(button));
    x = std::floor(float(x));
    for (QWidget *button : buttons) {
        relocalize(button, Qt::AlignLeft);
        ViewGeometry::setWidth(button, widthOf(titleOf(button)));
        ViewGeometry::setLeft(button, x);
    }
}

void centered(const QList<QWidget *> &buttons, double containerWidth, const Relocalize &relocalize,
              const WidthOf &widthOf)
{
    if (buttons.isEmpty())
        return;
    // Two passes are needed, because the common width is known after the last title is measured.
    // NaN widths are ignored, and with nothing else to measure the width is 0.
    double widest = 0;
    for (QWidget *button : buttons) {
        relocalize(button, Qt::AlignHCenter);
        const double width = widthOf(titleOf(button));
        if (!std::isnan(width))
            widest = std::max(widest, width);
    }
    widest = std::floor(widest);
    const double center = containerWidth / 2;
    for (QWidget *button : buttons) {
        ViewGeometry::setWidth(button, widest);
        // In a container 301 wide, a widest title of 80.7 gives width 80 and a left edge of 110.5,
        // rounded down to 110.
        ViewGeometry::setLeft(button, std::floor(center - widest / 2));
    }
}

} // namespace ButtonContainerLayout
