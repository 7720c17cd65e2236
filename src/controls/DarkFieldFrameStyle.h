#pragma once

#include <QProxyStyle>

// The platform's style with one change for the dark look: the frames of text fields and text
// views are drawn lighter than their background. The standard style darkens the window colour
// for frames, which leaves them on a dark control background without a visible edge.
class DarkFieldFrameStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

    // The frame's colour on `palette`; invalid in the light look, where the style's own is kept.
    static QColor frameColor(const QPalette &palette);
};
