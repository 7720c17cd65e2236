/*
 * Translates the texts of a widget tree in place. localizeTree treats the root and then its
 * descendants; for a text slot, localized() reads the key from a dynamic property of the widget
 * and looks up its text. Because the key stays on the widget, a repeated pass starts from the key
 * and not from the previous translation. localizeTreeAndFollow adds the waking of the kit's
 * controls and a new pass per notification.
 */
#include "app/mainview/LayoutLocalizer.h"

#include "controls/localize/Localize.h"
#include "controls/localize/QXNibAwaking.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/NotificationCenter.h"

#include <QAbstractButton>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QWidget>

namespace {

// The slot's text from its remembered key; the key is taken from the slot the first time.
QString localized(QWidget *widget, const char *baseKey, const QString &current)
{
    // Invalid means the property was never set. A key stored as an empty string is valid, so it is
    // not replaced by a later text.
    QVariant base = widget->property(baseKey);
    if (!base.isValid()) {
        base = current;
        widget->setProperty(baseKey, base);
    }
    return localizedString(base.toString());
}

void localizeWidget(QWidget *widget)
{
    // Fields that show the archive's data, texts the code sets itself, and the kit's controls,
    // which localise themselves.
    if (widget->property("noLocalize").toBool() || QXNibAwaking::isLocalizedByKit(widget))
        return;
    // A key whose text came out empty leaves an empty tooltip; the test for the property lets the
    // next pass fill it again.
    if (!widget->toolTip().isEmpty() || widget->property("_oldBaseTooltip").isValid())
        widget->setToolTip(localized(widget, "_oldBaseTooltip", widget->toolTip()));
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        if (!label->text().isEmpty() || label->property("_oldBaseString").isValid())
            label->setText(localized(label, "_oldBaseString", label->text()));
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        if (!button->text().isEmpty() || button->property("_oldBaseString").isValid())
            button->setText(localized(button, "_oldBaseString", button->text()));
    } else if (auto *field = qobject_cast<QLineEdit *>(widget)) {
        // What the user typed is not touched, just the placeholder is a key.
        field->setPlaceholderText(localized(field, "_oldBasePlaceholderString", field->placeholderText()));
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(widget)) {
        text->setPlaceholderText(localized(text, "_oldBasePlaceholderString", text->placeholderText()));
    } else if (auto *box = qobject_cast<QGroupBox *>(widget)) {
        box->setTitle(localized(box, "_oldBaseString", box->title()));
    } else if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
        Localize::localizeTabs(tabs);
    }
    if (widget->isWindow() && !widget->windowTitle().isEmpty())
        widget->setWindowTitle(localized(widget, "_oldBaseWindowTitle", widget->windowTitle()));
}

} // namespace

namespace LayoutLocalizer {

void localizeTree(QWidget *root)
{
    if (!root)
        return;
    localizeWidget(root);
    // findChildren searches all levels below the root but leaves out the root itself, hence the
    // separate call above.
    const QList<QWidget *> children = root->findChildren<QWidget *>();
    for (QWidget *child : children)
        localizeWidget(child);
}

void localizeTreeAndFollow(QWidget *root)
{
    localizeTree(root);
    QXNibAwaking::wakeTree(root);
    NotificationCenter::defaultCenter().addObserver(root, QStringLiteral("VELTOWORDRIFTTESTNF"),
                                                    [root](const Notification &) { localizeTree(root); });
}

} // namespace LayoutLocalizer
