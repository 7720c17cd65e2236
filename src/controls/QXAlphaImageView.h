#pragma once

#include <QLabel>

// An image view drawn at the opacity of the layout's "alpha" (0.0 to 1.0). No value counts
// as 0.0, so a view without it is invisible. A changed value shows at once.
class QXAlphaImageView : public QLabel
{
    Q_OBJECT
public:
    explicit QXAlphaImageView(QWidget *parent = nullptr);

    // The "alpha" attribute, clamped to 0..1.
    double alpha() const;

protected:
    bool event(QEvent *event) override;
};
