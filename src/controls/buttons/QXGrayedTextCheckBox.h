#pragma once

#include "controls/buttons/QXButtonCell.h"
#include "controls/localize/QXNibAwaking.h"

#include <QCheckBox>
#include <memory>

// Draws the check box's title grey and bold, in every state.
class QXGrayedTextCheckBoxCell : public QXButtonCell
{
public:
    QColor titleColor(const QWidget *view, const QXCellState &state) const override;
    QFont titleFont() const override;
};

// A check box whose title its cell draws grey and bold; it localises itself like the hover
// buttons, unless a button container does.
class QXGrayedTextCheckBox : public QCheckBox, public QXNibAwaking
{
    Q_OBJECT
public:
    explicit QXGrayedTextCheckBox(QWidget *parent = nullptr);
    ~QXGrayedTextCheckBox() override;

    QXGrayedTextCheckBoxCell *cell() const { return m_cell.get(); }
    Q_INVOKABLE void localize();
    QRectF titleRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void awakeFromNib() override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<QXGrayedTextCheckBoxCell> m_cell;
};
