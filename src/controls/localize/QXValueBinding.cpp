/*
 * Carries values both ways between a line edit and an object's property. The property's change
 * signal runs show(), which fills the field, and typing calls the writer. The binding is a child
 * of the field and is deleted with it.
 */
#include "controls/localize/QXValueBinding.h"

#include "controls/localize/Localize.h"

#include <QLineEdit>
#include <QMetaProperty>

QXValueBinding::QXValueBinding(QLineEdit *field, QObject *object, const QByteArray &property, QVariantMap options,
                               Writer write)
    : QObject(field)
    , m_field(field)
    , m_object(object)
    , m_property(property)
    , m_options(std::move(options))
    , m_write(std::move(write))
{
    if (object) {
        const QMetaObject *meta = object->metaObject();
        const int index = meta->indexOfProperty(property.constData());
        // The signal is known only at run time, so it is connected as a meta method to the slot
        // found by name. A property without one is read just once, by the show() below.
        if (index >= 0 && meta->property(index).hasNotifySignal())
            connect(object, meta->property(index).notifySignal(), this,
                    metaObject()->method(metaObject()->indexOfSlot("show()")));
    }
    // textEdited is emitted for the user's edits but not for setText(), so show() does not write
    // the value back.
    connect(field, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_write)
            m_write(text);
    });
    show();
}

QString QXValueBinding::nullPlaceholder() const
{
    return m_options.value(QString::fromLatin1(Localize::nullPlaceholderOption)).toString();
}

void QXValueBinding::show()
{
    if (!m_field)
        return;
    const QVariant value = m_object ? m_object->property(m_property.constData()) : QVariant();
    const QString text = value.toString();
    // Setting an equal text would still move the cursor to the end, which would disturb typing
    // whenever the model reports the edit back.
    if (m_field->text() != text)
        m_field->setText(text);
    if (text.isEmpty() && m_options.contains(QString::fromLatin1(Localize::nullPlaceholderOption)))
        m_field->setPlaceholderText(nullPlaceholder());
}
