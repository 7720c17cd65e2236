/*
 * Sends every reject() through the sheet's own buttons, and closes directly only when neither
 * button can stand in.
 */
#include "app/mainview/SheetWindow.h"

#include <QAbstractButton>

SheetWindow::SheetWindow(QWidget *parent) : QDialog(parent, Qt::Sheet)
{
    setWindowModality(Qt::WindowModal);
}

void SheetWindow::setButtons(QAbstractButton *ok, QAbstractButton *cancel)
{
    m_ok = ok;
    m_cancel = cancel;
}

void SheetWindow::reject()
{
    // A button's handler must not call reject(), which would click it again.
    if (m_cancel && !m_cancel->isHidden())
        m_cancel->click();
    else if (m_ok)
        m_ok->click();
    else
        QDialog::reject();
}
