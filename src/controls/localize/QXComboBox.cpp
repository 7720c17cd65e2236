/*
 * Keeps a combo box's placeholder translated and binds its text field to an object's property.
 * Both need the inner line edit, hence the editable state from the constructor on.
 */
#include "controls/localize/QXComboBox.h"

#include "controls/localize/Localize.h"
#include "controls/localize/QXValueBinding.h"

#include <QLineEdit>

QXComboBox::QXComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
}

void QXComboBox::awakeFromNib()
{
    // A box with a validator is not localised and does not follow the notification.
    if (!validator())
        Localize::localizeAndFollow(this, [this] { localize(); });
}

void QXComboBox::localize()
{
    const QString placeholder = Localize::localizedPlaceholder(this, placeholderText());
    if (placeholder.isEmpty())
        return;
    setPlaceholderText(placeholder);
    if (lineEdit()) // an editable box shows its field's placeholder
        lineEdit()->setPlaceholderText(placeholder);
}

void QXComboBox::bind(QObject *object, const QByteArray &property, const QVariantMap &options,
                      std::function<void(const QVariant &)> write)
{
    // The old binding goes first, so that two never serve the same field.
    delete m_binding;
    m_binding = nullptr;
    // A box made non-editable since then has no line edit; this creates one to bind to.
    if (!lineEdit())
        setEditable(true);
    m_binding = new QXValueBinding(lineEdit(), object, property,
                                   Localize::optionsWithNullPlaceholder(placeholderText(), options), std::move(write));
}
