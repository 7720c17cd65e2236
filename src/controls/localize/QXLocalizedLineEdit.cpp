/*
 * Looks up the placeholder when the field wakes and can tie the field's text to an object's
 * property. Both uses start from the placeholder the field has at that moment.
 */
#include "controls/localize/QXLocalizedLineEdit.h"

#include "controls/localize/Localize.h"

QXLocalizedLineEdit::QXLocalizedLineEdit(QWidget *parent) : QLineEdit(parent) {}

void QXLocalizedLineEdit::awakeFromNib()
{
    if (!validator())
        Localize::localizeAndFollow(this, [this] { localize(); });
}

void QXLocalizedLineEdit::localize()
{
    const QString placeholder = Localize::localizedPlaceholder(this, placeholderText());
    if (!placeholder.isEmpty())
        setPlaceholderText(placeholder);
}

void QXLocalizedLineEdit::bind(QObject *object, const QByteArray &property, const QVariantMap &options,
                               std::function<void(const QVariant &)> write)
{
    // The old binding goes first, taking its connections with it, so two bindings never write to
    // one field.
    delete m_binding;
    m_binding = new QXValueBinding(this, object, property,
                                   Localize::optionsWithNullPlaceholder(placeholderText(), options), std::move(write));
}
