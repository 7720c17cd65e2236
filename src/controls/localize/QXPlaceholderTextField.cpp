/*
 * Hands its parent to the localised line edit, adding nothing.
 */
#include "controls/localize/QXPlaceholderTextField.h"

QXPlaceholderTextField::QXPlaceholderTextField(QWidget *parent) : QXLocalizedLineEdit(parent) {}
