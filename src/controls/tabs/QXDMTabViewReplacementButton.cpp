/*
 * Builds a tab button around its own cell class, and shades that cell with the parent strip's
 * "backgroundTag" once the layout has loaded.
 */
#include "controls/tabs/QXDMTabViewReplacementButton.h"

#include "controls/tabs/QXDMInverseTabButtonCell.h"

QXDMTabViewReplacementButton::QXDMTabViewReplacementButton(QWidget *parent)
    : QXCellButton(std::make_unique<QXDMInverseTabButtonCell>(), parent)
{}

QXDMInverseTabButtonCell *QXDMTabViewReplacementButton::tabCell() const
{
    // The cast is unchecked; it relies on the cell type the constructor installs.
    return static_cast<QXDMInverseTabButtonCell *>(cell());
}

void QXDMTabViewReplacementButton::awakeFromNib()
{
    // The cell's tag is unsigned, so a negative value becomes 0, as does a missing property.
    if (parentWidget())
        tabCell()->setBackgroundTag(unsigned(qMax(parentWidget()->property("backgroundTag").toInt(), 0)));
    // A tab localises itself even inside a button container.
    localizeAndFollow();
}

QSize QXDMTabViewReplacementButton::sizeHint() const
{
    // A base hint of 60 by 22 becomes 72 by 28.
    const QSize hint = QXCellButton::sizeHint();
    return QSize(hint.width() + 12, qMax(hint.height(), 28));
}
