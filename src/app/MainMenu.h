#pragma once

#include "app/MenuAction.h"

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;

// The menu bar of an archive window. Every text is a localisation key. Before a menu opens,
// and before an action runs, each item asks the validator whether it is enabled.
class MainMenu : public QObject
{
    Q_OBJECT
public:
    using Validator = std::function<bool(MenuAction)>;
    using Performer = std::function<void(MenuAction)>;
    using RecentProvider = std::function<QStringList()>;
    using RecentOpener = std::function<void(const QString &path)>;

    MainMenu(QMenuBar *menuBar, Validator validator, Performer performer, QObject *parent = nullptr);

    void setRecentDocuments(RecentProvider provider, RecentOpener opener);

    QAction *action(MenuAction action) const { return m_actions.value(action); }
    QList<QMenu *> menus() const { return m_menus; }
    // Asks the validator for every item again.
    void validateMenuItems();

private:
    QMenu *addMenu(const QString &key);
    QAction *addAction(QMenu *menu, MenuAction action, const QString &key, const QKeySequence &shortcut = {});
    void fillRecentMenu();
    void trigger(MenuAction action);

    QPointer<QMenuBar> m_menuBar;
    Validator m_validator;
    Performer m_performer;
    RecentProvider m_recentProvider;
    RecentOpener m_recentOpener;
    QHash<MenuAction, QAction *> m_actions;
    QList<QMenu *> m_menus;
    QMenu *m_recentMenu = nullptr;
};
