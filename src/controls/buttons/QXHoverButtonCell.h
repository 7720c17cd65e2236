#pragma once

#include "controls/buttons/QXButtonCell.h"

// A flat button face: nothing while enabled and away from the pointer, a faint grey under the
// pointer, and a filled grey with white content while disabled, the look of the chosen item.
class QXHoverButtonCell : public QXButtonCell
{
public:
    QColor bezelColor(const QWidget *view, const QXCellState &state) const override;
    QColor imageTint(const QWidget *view, const QXCellState &state) const override;
    QColor titleColor(const QWidget *view, const QXCellState &state) const override;
};

// The same face, with a green image while enabled.
class QXGreenHoverButtonCell : public QXHoverButtonCell
{
public:
    QColor imageTint(const QWidget *view, const QXCellState &state) const override;
};

// The face follows the window background of the light or dark appearance, with rounded
// corners; the chosen (disabled) button shows its content in the accent colour. Image and
// title sit a little to the right of the frame.
class QXDMHoverButtonCell : public QXButtonCell
{
public:
    void drawBezelWithFrame(QPainter &painter, const QRectF &frame, const QWidget *view,
                            const QXCellState &state) const override;
    void drawImage(QPainter &painter, const QImage &image, const QRectF &frame, const QWidget *view,
                   const QXCellState &state) const override;
    QRectF drawTitle(QPainter &painter, const QString &title, const QRectF &frame, const QWidget *view,
                     const QXCellState &state) const override;
    QColor bezelColor(const QWidget *view, const QXCellState &state) const override;
    QColor imageTint(const QWidget *view, const QXCellState &state) const override;
    QColor titleColor(const QWidget *view, const QXCellState &state) const override;
    qreal titleOffset() const override { return 12; }
};

// A grey rounded face while enabled (darker when pressed, lighter under the pointer) with white
// bold content; a disabled one shows no face and dark grey content.
class QXHoverRoundedButtonCell : public QXButtonCell
{
public:
    void drawBezelWithFrame(QPainter &painter, const QRectF &frame, const QWidget *view,
                            const QXCellState &state) const override;
    QColor bezelColor(const QWidget *view, const QXCellState &state) const override;
    QColor imageTint(const QWidget *view, const QXCellState &state) const override;
    QColor titleColor(const QWidget *view, const QXCellState &state) const override;
    // Bold 10 when sizeTag asks for the small title, else bold 13.
    QFont titleFont() const override;
};

// The rounded face from the palette's light highlight colour, darkened; only the pointer
// lightens it, pressing does not.
class QXDMHoverRoundedButtonCell : public QXHoverRoundedButtonCell
{
public:
    QRectF drawTitle(QPainter &painter, const QString &title, const QRectF &frame, const QWidget *view,
                     const QXCellState &state) const override;
    QColor bezelColor(const QWidget *view, const QXCellState &state) const override;
    QColor titleColor(const QWidget *view, const QXCellState &state) const override;
};
