#pragma once

#include "controls/localize/QXLocalizedLineEdit.h"

// A text field of a layout.
class QXPlaceholderTextField : public QXLocalizedLineEdit
{
    Q_OBJECT
public:
    explicit QXPlaceholderTextField(QWidget *parent = nullptr);
};
