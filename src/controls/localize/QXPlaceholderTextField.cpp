#include "controls/localize/QXPlaceholderTextField.h"

#include "controls/localize/Localize.h"
#include "controls/localize/QXValueBinding.h"

QXPlaceholderTextField::QXPlaceholderTextField(QWidget *parent) : QLineEdit(parent) {}

void QXPlaceholderTextField::awakeFromNib()
{
    if (!validator())
        Localize::localizeAndFollow(this, [this] { localize(); });
}

void QXPlaceholderTextField::localize()
{
    const QString placeholder = Localize::localizedPlaceholder(this, placeholderText());
    if (!placeholder.isEmpty())
        setPlaceholderText(placeholder);
}

void QXPlaceholderTextField::bind(QObject *object, const QByteArray &property, const QVariantMap &options,
                                  std::function<void(const QVariant &)> write)
{
    delete m_binding;
    m_binding = new QXValueBinding(this, object, property,
                                   Localize::optionsWithNullPlaceholder(placeholderText(), options), std::move(write));
}
