/*
 * Translates the texts of widgets and actions in place, and can do so repeatedly. Each function
 * passes the text now shown to localizedSlot(), which keeps the first one as a property of the
 * element and looks up that key from then on. An empty answer means there is nothing to set.
 * localizeAndFollow() ties such a pass to the test notification, so the texts change while the
 * program runs.
 */
#include "controls/localize/Localize.h"

#include "localisation/QXLocalizationDictionary.h"
#include "platform/NotificationCenter.h"

#include <QAction>
#include <QTabWidget>
#include <QVariant>

namespace Localize {

QString localizedKey(const QString &key)
{
    const QString text = localizedString(key);
    static const QChar ellipsis(0x2026);
    // A lookup that returns its key counts as a miss: "Open…" is then tried as "Open" and the
    // ellipsis put back. The length test keeps a lone "…" from becoming an empty key.
    if (text == key && key.size() > 1 && key.endsWith(ellipsis))
        return localizedString(key.chopped(1)) + ellipsis;
    return text;
}

QString localizedSlot(QObject *element, const QByteArray &baseKey, const QString &current)
{
    if (current.isEmpty())
        return QString();
    // On later passes `current` is already a translation, so the stored key takes precedence over
    // it.
    QVariant base = element->property(baseKey.constData());
    if (!base.isValid()) {
        base = current;
        element->setProperty(baseKey.constData(), base);
    }
    return localizedKey(base.toString());
}

QString indexedKey(const char *prefix, int index)
{
    // "_oldBaseLabel_" and 2 give "_oldBaseLabel_2".
    return QString::fromLatin1(prefix) + QString::number(index);
}

void localizeAction(QAction *action)
{
    if (!action || action->isSeparator() || action->property("noLocalize").toBool())
        return;
    const QString text = localizedSlot(action, "_oldBaseString", action->text());
    if (!text.isEmpty())
        action->setText(text);
    // A tool tip that only repeats the text is Qt's default, not one of our own.
    const QString toolTip = action->toolTip() == action->iconText() ? QString() : action->toolTip();
    // The tool tip is read after setText(), so a default one already follows the new text. Passed
    // on as empty, it leaves no base behind and keeps following.
    const QString localizedToolTip = localizedSlot(action, "_oldBaseTooltip", toolTip);
    if (!localizedToolTip.isEmpty())
        action->setToolTip(localizedToolTip);
}

void localizeTabs(QTabWidget *tabs)
{
    if (!tabs)
        return;
    for (int i = 0; i < tabs->count(); ++i) {
        // A tab is no QObject and cannot carry properties; its page can, and the keys stay with
        // the page when tabs change places.
        QWidget *page = tabs->widget(i);
        const QString label = localizedSlot(page, "_oldBaseTabString", tabs->tabText(i));
        if (!label.isEmpty())
            tabs->setTabText(i, label);
        const QString toolTip = localizedSlot(page, "_oldBaseTabTooltip", tabs->tabToolTip(i));
        if (!toolTip.isEmpty())
            tabs->setTabToolTip(i, toolTip);
    }
}

void localizeAndFollow(QObject *observer, const std::function<void()> &localize)
{
    localize();
    NotificationCenter::defaultCenter().addObserver(observer, QString::fromLatin1(testNotification),
                                                    [localize](const Notification &) { localize(); });
}

QString localizedPlaceholder(QObject *field, const QString &current)
{
    return localizedSlot(field, "_oldBasePlaceholderString", current);
}

QVariantMap optionsWithNullPlaceholder(const QString &placeholder, const QVariantMap &options)
{
    if (placeholder.isEmpty())
        return options;
    // The caller's map stays as it is; a null placeholder already in it is replaced in the copy.
    QVariantMap copy = options;
    copy.insert(QString::fromLatin1(nullPlaceholderOption), localizedKey(placeholder));
    return copy;
}

} // namespace Localize
