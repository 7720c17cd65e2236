/*
 * A localised line edit with its clear button switched on.
 */
#include "controls/localize/QXSearchField.h"

QXSearchField::QXSearchField(QWidget *parent) : QXLocalizedLineEdit(parent)
{
    setClearButtonEnabled(true);
}
