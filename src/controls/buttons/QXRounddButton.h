#pragma once

#include "controls/buttons/QXButtonCell.h"

#include <QAbstractButton>
#include <memory>

// A 12-point disc at (3, 2), whatever the frame, and the image drawn 12 x 12 at the frame's
// origin inside a rounded clip. No title.
class QXRounddButtonCell : public QXButtonCell
{
public:
    static QRectF discRect() { return QRectF(3, 2, 12, 12); }
    void drawBezelWithFrame(QPainter &painter, const QRectF &frame, const QWidget *view,
                            const QXCellState &state) const override;
    void drawImage(QPainter &painter, const QImage &image, const QRectF &frame, const QWidget *view,
                   const QXCellState &state) const override;
    QColor bezelColor(const QWidget *view, const QXCellState &state) const override;
    QColor strokeColor(const QXCellState &state) const;
};

// The small round button of the kit; it draws no title and is not localised.
class QXRounddButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit QXRounddButton(QWidget *parent = nullptr);
    ~QXRounddButton() override;

    QXRounddButtonCell *cell() const { return m_cell.get(); }
    QSize sizeHint() const override { return QSize(18, 16); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<QXRounddButtonCell> m_cell;
};
