/*
 * Translates a menu's title and its direct actions, starting from the constructor because a menu
 * is not woken with a layout's controls.
 */
#include "controls/localize/QXMenu.h"

#include "controls/localize/Localize.h"

QXMenu::QXMenu(const QString &titleKey, QWidget *parent) : QMenu(titleKey, parent)
{
    Localize::localizeAndFollow(this, [this] { localize(); });
}

void QXMenu::localize()
{
    const QString title = Localize::localizedSlot(this, "_oldBaseString", this->title());
    if (!title.isEmpty())
        setTitle(title);
    const QList<QAction *> items = actions();
    for (QAction *item : items)
        Localize::localizeAction(item);
}
