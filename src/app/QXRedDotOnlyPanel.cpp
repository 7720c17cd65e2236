/*
 * Strips the minimise and maximise hints from the dialog's flags during construction, leaving a
 * customised title bar that can be closed.
 */
#include "app/QXRedDotOnlyPanel.h"

QXRedDotOnlyPanel::QXRedDotOnlyPanel(QWidget *parent) : QDialog(parent)
{
    awakeFromNib();
}

void QXRedDotOnlyPanel::awakeFromNib()
{
    setWindowFlags(
        (windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowMinMaxButtonsHint)) |
        Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}
