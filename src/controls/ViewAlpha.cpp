/*
 * Keeps a widget's alpha in its graphics effect alone, so a widget without an opacity effect reads
 * as opaque.
 */
#include "controls/ViewAlpha.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

namespace ViewAlpha {

qreal alphaValue(const QWidget *view)
{
    if (!view)
        return 1.0;
    if (const auto *effect = qobject_cast<const QGraphicsOpacityEffect *>(view->graphicsEffect()))
        return effect->opacity();
    return 1.0;
}

void setAlphaValue(QWidget *view, qreal alpha)
{
    if (!view)
        return;
    alpha = qBound(0.0, alpha, 1.0);
    QGraphicsEffect *present = view->graphicsEffect();
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(present);
    // A widget holds one graphics effect, and installing another deletes it, so a foreign effect
    // is left in place.
    if (present && !effect)
        return;
    if (alpha >= 1.0) {
        if (effect)
            view->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}

} // namespace ViewAlpha
