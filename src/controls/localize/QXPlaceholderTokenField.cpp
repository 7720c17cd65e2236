#include "controls/localize/QXPlaceholderTokenField.h"

#include "controls/localize/Localize.h"
#include "controls/localize/QXValueBinding.h"

QXPlaceholderTokenField::QXPlaceholderTokenField(QWidget *parent) : QLineEdit(parent) {}

void QXPlaceholderTokenField::awakeFromNib()
{
    if (!validator())
        Localize::localizeAndFollow(this, [this] { localize(); });
}

void QXPlaceholderTokenField::localize()
{
    const QString placeholder = Localize::localizedPlaceholder(this, placeholderText());
    if (!placeholder.isEmpty())
        setPlaceholderText(placeholder);
}

void QXPlaceholderTokenField::bind(QObject *object, const QByteArray &property, const QVariantMap &options,
                                   std::function<void(const QVariant &)> write)
{
    delete m_binding;
    m_binding = new QXValueBinding(this, object, property,
                                   Localize::optionsWithNullPlaceholder(placeholderText(), options), std::move(write));
}
