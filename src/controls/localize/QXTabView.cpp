/*
 * Follows the localisation once awake and leaves the texts of its tabs to
 * Localize::localizeTabs().
 */
#include "controls/localize/QXTabView.h"

#include "controls/localize/Localize.h"

QXTabView::QXTabView(QWidget *parent) : QTabWidget(parent) {}

void QXTabView::awakeFromNib()
{
    Localize::localizeAndFollow(this, [this] { localize(); });
}

void QXTabView::localize()
{
    Localize::localizeTabs(this);
}
