#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <functional>

class QLineEdit;

// A field's text bound to a property of a model object: shown at once and after every change
// signal of the property, and each edit handed to `write` (the model's own setter, so that the
// change is noted as the model wants). While the value is missing the field shows the
// options' null placeholder ("NSNullPlaceholder"), when they have one.
class QXValueBinding : public QObject
{
    Q_OBJECT
public:
    using Writer = std::function<void(const QVariant &value)>;

    QXValueBinding(QLineEdit *field, QObject *object, const QByteArray &property, QVariantMap options, Writer write);

    QVariantMap options() const { return m_options; }
    QString nullPlaceholder() const;

public slots:
    void show();

private:
    QPointer<QLineEdit> m_field;
    QPointer<QObject> m_object;
    QByteArray m_property;
    QVariantMap m_options;
    Writer m_write;
};
