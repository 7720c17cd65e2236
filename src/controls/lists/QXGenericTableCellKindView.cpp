/*
 * Supplies another set of colours and visibilities to the inherited row painting, which asks for
 * them by row state. Only a row both selected and emphasised turns white on the selection colour;
 * the other states share fixed greys.
 */
#include "controls/lists/QXGenericTableCellKindView.h"

QXGenericTableCellKindView::QXGenericTableCellKindView(QObject *parent) : QXGenericTableCellView(parent) {}

QXCellAppearance QXGenericTableCellKindView::appearanceForRowState(const QXRowState &state, const QWidget *widget) const
{
    QXCellAppearance appearance;
    if (state.selected && state.emphasized) {
        for (int i = 0; i < 6; ++i)
            appearance.black[i] = appearance.darkGrey[i] = appearance.grey[i] = appearance.lightGrey[i] =
                QColor::fromRgbF(1, 1, 1, 1);
        // Marker and patch are switched as a pair, like icon and button below, so one of each pair
        // shows.
        appearance.kindViewHidden = true;
        appearance.whiteViewHidden = false;
        appearance.iconHidden = true;
        appearance.buttonHidden = false;
        appearance.rowBackground = selectionColor(widget);
    } else {
        for (int i = 0; i < 6; ++i) {
            appearance.black[i] = QColor::fromRgbF(0, 0, 0, 1);
            appearance.darkGrey[i] = QColor::fromRgbF(0.2f, 0.2f, 0.2f, 1);
            appearance.grey[i] = QColor::fromRgbF(0.3f, 0.3f, 0.3f, 1);
            appearance.lightGrey[i] = QColor::fromRgbF(0.4f, 0.4f, 0.4f, 1);
        }
        appearance.kindViewHidden = false;
        appearance.whiteViewHidden = true;
        appearance.iconHidden = false;
        appearance.buttonHidden = true;
        if (state.selected)
            appearance.rowBackground = QColor(220, 220, 222);
    }
    // Reads black[0], so it must follow the branches. The badge style stays 0 and drawsBar false
    // in every state, so neither glow nor bar appears here.
    appearance.lockTint = appearance.black[0];
    appearance.badgeBackground = Qt::gray;
    appearance.badgeText = Qt::white;
    return appearance;
}
