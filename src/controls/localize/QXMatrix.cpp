/*
 * Translates the matrix's own tool tip and the titles of its buttons, with all base texts stored
 * on the matrix.
 */
#include "controls/localize/QXMatrix.h"

#include "controls/localize/Localize.h"

#include <QAbstractButton>

QXMatrix::QXMatrix(QWidget *parent) : QWidget(parent) {}

QList<QAbstractButton *> QXMatrix::cells() const
{
    // Direct children only: buttons nested in an inner widget are not cells and do not shift the
    // numbering.
    return findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly);
}

void QXMatrix::awakeFromNib()
{
    Localize::localizeAndFollow(this, [this] { localize(); });
}

void QXMatrix::localize()
{
    const QString tip = Localize::localizedSlot(this, "_oldBaseTooltip", toolTip());
    if (!tip.isEmpty())
        setToolTip(tip);
    // Counted again for every cell; a cell without a title is skipped, not the end.
    for (int i = 0; i < cells().size(); ++i) {
        QAbstractButton *cell = cells().at(i);
        // The key depends on the position, so cell 2 uses the key made for index 2 whichever
        // button stands there.
        const QString title =
            Localize::localizedSlot(this, Localize::indexedKey("_oldBaseTitle_", i).toLatin1(), cell->text());
        if (!title.isEmpty())
            cell->setText(title);
    }
}
