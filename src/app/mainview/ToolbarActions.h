#pragma once

#include "app/MenuAction.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QMenu;
class QXSegmentedControl;

// The toolbar's items and the archive actions they stand for. Each item is enabled by the
// validator (the archive's action table) whenever validate() runs and before its menu opens;
// a menu item runs its action through the performer, and only while it is enabled.
class ToolbarActions : public QObject
{
    Q_OBJECT
public:
    using Validator = std::function<bool(MenuAction)>;
    using Performer = std::function<void(MenuAction)>;

    ToolbarActions(Validator validator, Performer performer, QObject *parent = nullptr);

    QAction *addMenuItem(QMenu *menu, const QString &text, MenuAction action);
    // The segment's own click reports its tag as before; only its enabled state comes from here.
    void addSegment(QXSegmentedControl *segments, int segment, MenuAction action);
    void validate();

    QAction *menuItem(MenuAction action) const;

private:
    struct Segment
    {
        QPointer<QXSegmentedControl> control;
        int segment;
        MenuAction action;
    };

    Validator m_validator;
    Performer m_performer;
    QList<QPair<QPointer<QAction>, MenuAction>> m_menuItems;
    QList<Segment> m_segments;
};
