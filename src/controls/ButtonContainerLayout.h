#pragma once

#include <QList>
#include <Qt>
#include <functional>

class QWidget;

// The rows and columns in which the button containers line up their buttons. Each layout
// re-localises a button through `relocalize` (with the alignment of its title) before it
// takes the width `widthOf` gives its new title; vertical positions stay.
namespace ButtonContainerLayout {

using Relocalize = std::function<void(QWidget *button, Qt::Alignment alignment)>;
using WidthOf = std::function<double(const QString &title)>;

// The button's title: its text, or the "text" property of another kind of control.
QString titleOf(const QWidget *button);
// A row from the old leftmost edge, each button touching the next, in their old order.
void rowFromLeft(const QList<QWidget *> &buttons, const Relocalize &relocalize, const WidthOf &widthOf);
// A row ending at the old rightmost edge, in their old order from right to left.
void rowFromRight(const QList<QWidget *> &buttons, const Relocalize &relocalize, const WidthOf &widthOf);
// Every button starting at the old leftmost edge.
void columnAtLeft(const QList<QWidget *> &buttons, const Relocalize &relocalize, const WidthOf &widthOf);
// All buttons as wide as the widest title and centred in `containerWidth`.
void centered(const QList<QWidget *> &buttons, double containerWidth, const Relocalize &relocalize,
              const WidthOf &widthOf);

} // namespace ButtonContainerLayout
