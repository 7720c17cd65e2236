#include "controls/localize/QXSearchField.h"

#include "controls/localize/Localize.h"
#include "controls/localize/QXValueBinding.h"

QXSearchField::QXSearchField(QWidget *parent) : QLineEdit(parent)
{
    setClearButtonEnabled(true);
}

void QXSearchField::awakeFromNib()
{
    if (!validator())
        Localize::localizeAndFollow(this, [this] { localize(); });
}

void QXSearchField::localize()
{
    const QString placeholder = Localize::localizedPlaceholder(this, placeholderText());
    if (!placeholder.isEmpty())
        setPlaceholderText(placeholder);
}

void QXSearchField::bind(QObject *object, const QByteArray &property, const QVariantMap &options,
                         std::function<void(const QVariant &)> write)
{
    delete m_binding;
    m_binding = new QXValueBinding(this, object, property,
                                   Localize::optionsWithNullPlaceholder(placeholderText(), options), std::move(write));
}
