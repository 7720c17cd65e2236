#pragma once

#include <QWidget>

// A panel that looks recessed: the control background fading slightly toward its top, and a
// soft shadow along its left edge, strongest at half height.
class QXReccesedShadowView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    static constexpr double kShadowRadius = 4225;
    static constexpr double kShadowBlur = 3;

protected:
    void paintEvent(QPaintEvent *event) override;
};
