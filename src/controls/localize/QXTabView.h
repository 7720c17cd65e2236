#pragma once

#include "controls/localize/QXNibAwaking.h"

#include <QTabWidget>

// A tab view of a layout: the labels and tool tips of its tabs are localisation keys.
class QXTabView : public QTabWidget, public QXNibAwaking
{
    Q_OBJECT
public:
    explicit QXTabView(QWidget *parent = nullptr);

    Q_INVOKABLE void localize();

protected:
    void awakeFromNib() override;
};
