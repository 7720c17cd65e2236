/*
 * Finds the bar's own buttons and translates their labels and tool tips. The list is built afresh
 * on each run, so buttons added since the last one are included.
 */
#include "controls/localize/QXToolbar.h"

#include "controls/localize/Localize.h"

#include <QAbstractButton>

namespace {
// The nearest kit control around `widget`, the bar itself for the bar's own items.
const QWidget *owningKitControl(const QWidget *widget)
{
    // The search starts at the parent, so a kit control is not its own owner. Plain container
    // widgets on the way up are passed over.
    for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        if (dynamic_cast<const QXNibAwaking *>(parent))
            return parent;
    return nullptr;
}
} // namespace

QXToolbar::QXToolbar(QWidget *parent) : QWidget(parent) {}

QList<QAbstractButton *> QXToolbar::items() const
{
    QList<QAbstractButton *> items;
    for (QAbstractButton *button : findChildren<QAbstractButton *>()) {
        // A button inside a segmented control has that control as its nearest owner, not the bar,
        // and is skipped; otherwise its text would be looked up twice.
        if (dynamic_cast<QXNibAwaking *>(button) || owningKitControl(button) != this ||
            button->property("noLocalize").toBool())
            continue;
        items.append(button);
    }
    return items;
}

void QXToolbar::awakeFromNib()
{
    Localize::localizeAndFollow(this, [this] { localize(); });
}

void QXToolbar::localize()
{
    for (QAbstractButton *item : items()) {
        // The base text is stored on the item, so it stays with the button when the order changes.
        const QString label = Localize::localizedSlot(item, "_oldBaseString", item->text());
        if (!label.isEmpty())
            item->setText(label);
        const QString tip = Localize::localizedSlot(item, "_oldBaseTooltip", item->toolTip());
        if (!tip.isEmpty())
            item->setToolTip(tip);
    }
}
