#pragma once

#include "controls/localize/QXNibAwaking.h"
#include "controls/localize/QXValueBinding.h"

#include <QLineEdit>
#include <QPointer>
#include <QVariantMap>
#include <functional>

// What the kit's one-line fields share: the placeholder is a localisation key
// ("_oldBasePlaceholderString"); the field's own text is data and is left alone. A field with
// a formatter (a validator) neither localises nor listens.
class QXLocalizedLineEdit : public QLineEdit, public QXNibAwaking
{
    Q_OBJECT
public:
    explicit QXLocalizedLineEdit(QWidget *parent = nullptr);

    Q_INVOKABLE void localize();

    // Binds the text to `property` of `object` (see QXValueBinding); the options gain the
    // looked-up placeholder as their null placeholder, once, now.
    void bind(QObject *object, const QByteArray &property, const QVariantMap &options = {},
              std::function<void(const QVariant &)> write = {});
    QXValueBinding *binding() const { return m_binding; }

protected:
    void awakeFromNib() override;

private:
    QPointer<QXValueBinding> m_binding;
};
