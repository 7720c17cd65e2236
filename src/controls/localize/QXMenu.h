#pragma once

#include <QMenu>

// A menu whose title and items are localisation keys. It localises itself when it is made
// and items added later when asked to, and again after every test of the localisation editor.
// Submenus are not entered: their titles are the items' texts, their items their own business.
class QXMenu : public QMenu
{
    Q_OBJECT
public:
    explicit QXMenu(const QString &titleKey = QString(), QWidget *parent = nullptr);

    void localize();
};
