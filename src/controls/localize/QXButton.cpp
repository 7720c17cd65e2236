/*
 * Translates a button's title and tool tip, at once and again after each test notification, unless
 * a container does it. localize() can also be called directly and starts from the remembered keys
 * each time.
 */
#include "controls/localize/QXButton.h"

#include "controls/QXButtonContainerView.h"
#include "controls/localize/Localize.h"

QXButton::QXButton(QWidget *parent) : QPushButton(parent) {}

void QXButton::setImageOnly(bool imageOnly)
{
    m_imageOnly = imageOnly;
    update();
}

void QXButton::awakeFromNib()
{
    // The parent is checked only here, so the button must already sit in its container.
    if (qobject_cast<QXButtonContainerView *>(parentWidget()))
        return;
    Localize::localizeAndFollow(this, [this] { localize(); });
}

void QXButton::localize()
{
    if (!m_imageOnly) {
        const QString title = Localize::localizedSlot(this, "_oldBaseString", text());
        if (!title.isEmpty())
            setText(title);
    }
    const QString tip = Localize::localizedSlot(this, "_oldBaseTooltip", toolTip());
    if (!tip.isEmpty())
        setToolTip(tip);
}
