/*
 * Ties menu items and toolbar segments to archive actions and sets their enabled state from one
 * validator. Items are registered once; validate() then walks both lists.
 */
#include "app/mainview/ToolbarActions.h"

#include "controls/localize/QXSegmentedControl.h"

#include <QAction>
#include <QMenu>

ToolbarActions::ToolbarActions(Validator validator, Performer performer, QObject *parent)
    : QObject(parent), m_validator(std::move(validator)), m_performer(std::move(performer))
{}

QAction *ToolbarActions::addMenuItem(QMenu *menu, const QString &text, MenuAction action)
{
    QAction *item = menu->addAction(text);
    // Asks the validator again, because the state may have changed since the item was last
    // enabled.
    connect(item, &QAction::triggered, this, [this, action] {
        if (m_validator(action))
            m_performer(action);
    });
    // Every item of a menu passes here; the unique connection keeps validate() to one run per
    // opening.
    connect(menu, &QMenu::aboutToShow, this, &ToolbarActions::validate, Qt::UniqueConnection);
    m_menuItems.append({item, action});
    return item;
}

void ToolbarActions::addSegment(QXSegmentedControl *segments, int segment, MenuAction action)
{
    m_segments.append({segments, segment, action});
}

void ToolbarActions::validate()
{
    for (const auto &[item, action] : std::as_const(m_menuItems))
        if (item)
            item->setEnabled(m_validator(action));
    for (const Segment &segment : std::as_const(m_segments))
        if (segment.control)
            segment.control->setEnabled(m_validator(segment.action), segment.segment);
}

QAction *ToolbarActions::menuItem(MenuAction action) const
{
    // The first item added for the action wins.
    for (const auto &[item, itemAction] : m_menuItems)
        if (itemAction == action)
            return item;
    return nullptr;
}
