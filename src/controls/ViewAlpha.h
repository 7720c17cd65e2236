#pragma once

#include <QtGlobal>

class QWidget;

// A view's alpha (0 transparent .. 1 opaque), kept in a QGraphicsOpacityEffect while below 1.
// At 1 the effect is removed again, so a fully shown view paints without the offscreen pass.
// A view that carries a graphics effect of another kind keeps it and stays opaque.
namespace ViewAlpha {
qreal alphaValue(const QWidget *view);
void setAlphaValue(QWidget *view, qreal alpha);
} // namespace ViewAlpha
