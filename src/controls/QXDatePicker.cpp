/*
 * Ties the opacity of the date field to its enabled state, once at construction and again on every
 * EnabledChange event.
 */
#include "controls/QXDatePicker.h"

#include "controls/ViewAlpha.h"

#include <QEvent>

QXDatePicker::QXDatePicker(QWidget *parent) : QDateEdit(parent)
{
    updateAlpha();
}

void QXDatePicker::changeEvent(QEvent *event)
{
    QDateEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        updateAlpha();
}

void QXDatePicker::updateAlpha()
{
    ViewAlpha::setAlphaValue(this, isEnabled() ? 1.0 : kDisabledAlpha);
}
