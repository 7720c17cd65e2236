/*
 * Hands its parent to the localised line edit, adding nothing.
 */
#include "controls/localize/QXPlaceholderTokenField.h"

QXPlaceholderTokenField::QXPlaceholderTokenField(QWidget *parent) : QXLocalizedLineEdit(parent) {}
