#pragma once

#include "controls/localize/QXNibAwaking.h"

#include <QList>
#include <QWidget>

class QAbstractButton;

// The archive window's toolbar: a bar of item buttons laid out in its container views. The
// items' labels and tool tips are localisation keys ("_oldBaseString", "_oldBaseTooltip",
// remembered on each item); controls of the kit inside it localise themselves.
class QXToolbar : public QWidget, public QXNibAwaking
{
    Q_OBJECT
public:
    explicit QXToolbar(QWidget *parent = nullptr);

    // The item buttons: every button of the bar that no other kit control owns.
    QList<QAbstractButton *> items() const;
    Q_INVOKABLE void localize();
    bool localizesChildWidgets() const override { return true; }

protected:
    void awakeFromNib() override;
};
