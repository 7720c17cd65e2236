#pragma once

#include "controls/localize/QXLocalizedLineEdit.h"

// A search field: a text field with a clear button.
class QXSearchField : public QXLocalizedLineEdit
{
    Q_OBJECT
public:
    explicit QXSearchField(QWidget *parent = nullptr);
};
