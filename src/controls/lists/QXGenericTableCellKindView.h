#pragma once

#include "controls/lists/QXGenericTableCellView.h"

// The localisation editor's row: fixed greys instead of label colours, and a kind marker that
// gives way to a white patch on an emphasised row. The marker reads the row's kind at every
// draw, so a row always shows the kind of its current item.
class QXGenericTableCellKindView : public QXGenericTableCellView
{
    Q_OBJECT
public:
    explicit QXGenericTableCellKindView(QObject *parent = nullptr);

    QXCellAppearance appearanceForRowState(const QXRowState &state, const QWidget *widget) const override;
};
