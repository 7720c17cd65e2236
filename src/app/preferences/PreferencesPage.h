#pragma once

#include "store/Document.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

class KalventoDatabaseObject;
class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

// One page of the preferences window: its controls bound to values of the archive (the
// container's title and description, the per-archive settings). load() shows the archive's
// values; every edit is applied at once by key-value setting, so it marks the archive changed
// through the change climb, and then changed() is emitted. There is no OK and no Cancel.
class PreferencesPage : public QObject
{
    Q_OBJECT
public:
    explicit PreferencesPage(QObject *parent = nullptr);

    Document *document() const { return m_document; }
    // Shows `document`'s values (none: the controls stay as they are and edits go nowhere).
    void setDocument(Document *document);
    void load();

signals:
    void changed();

protected:
    enum class Target { Container, Settings };

    void bindCheckBox(QCheckBox *box, Target target, const QString &key);
    void bindLineEdit(QLineEdit *field, Target target, const QString &key);
    void bindTextEdit(QPlainTextEdit *field, Target target, const QString &key);
    void bindSpinBox(QSpinBox *field, Target target, const QString &key);
    // Radio buttons for an integer: button i stands for values[i]; a stored value that none
    // stands for shows button `otherIndex`, which is what the archive makes of it.
    void bindChoice(const QList<QAbstractButton *> &buttons, const QList<int> &values, int otherIndex, Target target,
                    const QString &key);

private:
    struct Binding
    {
        Target target;
        QString key;
        std::function<void(const QVariant &value)> show;
    };
    KalventoDatabaseObject *object(Target target) const;
    QVariant value(const Binding &binding) const;
    void apply(Target target, const QString &key, const QVariant &value);
    void addBinding(Binding binding);

    QPointer<Document> m_document;
    QList<Binding> m_bindings;
    bool m_loading = false;
};
