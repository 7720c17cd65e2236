/*
 * Walks a widget tree, wakes each kit control in it once, and tells which widgets have their texts
 * set by the kit.
 */
#include "controls/localize/QXNibAwaking.h"

#include <QWidget>

void QXNibAwaking::wake()
{
    if (m_awake)
        return;
    // Set before the call, so that a wake() from inside awakeFromNib() returns at once.
    m_awake = true;
    awakeFromNib();
}

void QXNibAwaking::wakeTree(QWidget *root)
{
    if (!root)
        return;
    QList<QWidget *> widgets{root};
    widgets += root->findChildren<QWidget *>(); // depth first: a container before its buttons
    for (QWidget *widget : std::as_const(widgets))
        if (auto *control = dynamic_cast<QXNibAwaking *>(widget))
            control->wake();
}

bool QXNibAwaking::isLocalizedByKit(const QWidget *widget)
{
    if (!widget)
        return false;
    if (dynamic_cast<const QXNibAwaking *>(widget))
        return true;
    // Only the direct parent is asked. A widget without a parent gives a null cast and the answer
    // false.
    const auto *parent = dynamic_cast<const QXNibAwaking *>(widget->parentWidget());
    return parent && parent->localizesChildWidgets();
}
