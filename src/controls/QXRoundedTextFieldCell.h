#pragma once

#include <QColor>
#include <QLineEdit>

// A text field that draws its own border: a rounded rectangle (radius 3) in a grey ring 0.725
// points wide around the palette's base colour, and a rounded focus ring of the same shape.
// The style's own frame and background are never drawn.
class QXRoundedTextFieldCell : public QLineEdit
{
    Q_OBJECT
public:
    static constexpr qreal borderWidth = 0.725;

    explicit QXRoundedTextFieldCell(QWidget *parent = nullptr);

    // Grey 0.32 in the dark appearance, 0.70 in the light one, both at alpha 0.725.
    static QColor borderColor(bool dark);
    QColor borderColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
