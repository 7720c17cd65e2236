#pragma once

#include "controls/localize/QXLocalizedLineEdit.h"

// A field of comma-separated tokens (the tags of a record).
class QXPlaceholderTokenField : public QXLocalizedLineEdit
{
    Q_OBJECT
public:
    explicit QXPlaceholderTokenField(QWidget *parent = nullptr);
};
