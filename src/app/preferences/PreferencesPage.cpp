/*
 * Keeps controls and stored values in step through a list of bindings. Each bind method adds a
 * function that shows a value in its control, and connects the control's signal to apply, which
 * stores edits in the archive's container or settings. setDocument follows valueChanged of both
 * objects and loads the values, so a binding added later stays unfilled until the next load or
 * change. m_loading and blocked signals keep the two directions from feeding each other.
 */
#include "app/preferences/PreferencesPage.h"

#include "store/Document.h"
#include "store/KalventoContainer.h"
#include "store/KalventoPreferences.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>

PreferencesPage::PreferencesPage(QObject *parent) : QObject(parent) {}

void PreferencesPage::setDocument(Document *document)
{
    // This must come before m_document changes, because object() finds the old container and
    // settings through it.
    for (Target target : {Target::Container, Target::Settings})
        if (KalventoDatabaseObject *old = object(target))
            disconnect(old, &KalventoDatabaseObject::valueChanged, this, nullptr);
    m_document = document;
    // Edits made elsewhere (the main view's title field, the sort popover) show here too.
    for (Target target : {Target::Container, Target::Settings}) {
        if (KalventoDatabaseObject *model = object(target)) {
            // The container and the settings share this handler, so target and key both have to
            // match. While apply is storing, m_loading keeps the value from being written back
            // into the control being edited.
            connect(model, &KalventoDatabaseObject::valueChanged, this, [this, target](const QString &key) {
                for (const Binding &binding : std::as_const(m_bindings))
                    if (binding.target == target && binding.key == key && !m_loading)
                        binding.show(value(binding));
            });
        }
    }
    load();
}

void PreferencesPage::load()
{
    // With neither object the controls keep what they show. If just one is missing, its controls
    // get an empty value: unchecked, no text or 0.
    if (!object(Target::Container) && !object(Target::Settings))
        return;
    m_loading = true;
    for (const Binding &binding : std::as_const(m_bindings))
        binding.show(value(binding));
    m_loading = false;
}

KalventoDatabaseObject *PreferencesPage::object(Target target) const
{
    if (!m_document)
        return nullptr;
    if (target == Target::Container)
        return m_document->container().get();
    return m_document->preferences().get();
}

QVariant PreferencesPage::value(const Binding &binding) const
{
    KalventoDatabaseObject *model = object(binding.target);
    // The key doubles as the name of a Qt property of the model; an unknown name gives an invalid
    // QVariant.
    return model ? model->property(binding.key.toLatin1().constData()) : QVariant();
}

void PreferencesPage::apply(Target target, const QString &key, const QVariant &value)
{
    KalventoDatabaseObject *model = object(target);
    // Stops signals caused by loading, and edits that leave the stored value as it was, so neither
    // writes nor emits changed.
    if (m_loading || !model || model->property(key.toLatin1().constData()) == value)
        return;
    m_loading = true;
    model->setValue(key, value);
    m_loading = false;
    // Sent after m_loading is cleared, so a slot that stores a further value still sees it shown
    // here.
    emit changed();
}

void PreferencesPage::addBinding(Binding binding)
{
    m_bindings.append(std::move(binding));
}

void PreferencesPage::bindCheckBox(QCheckBox *box, Target target, const QString &key)
{
    addBinding({target, key, [box](const QVariant &value) {
                    // setChecked emits toggled, and m_loading is not set when the change came from
                    // elsewhere, so the signal is blocked here.
                    const QSignalBlocker blocker(box);
                    box->setChecked(value.toBool());
                }});
    connect(box, &QCheckBox::toggled, this, [this, target, key](bool checked) { apply(target, key, checked); });
}

void PreferencesPage::bindLineEdit(QLineEdit *field, Target target, const QString &key)
{
    addBinding({target, key, [field](const QVariant &value) {
                    // Setting equal text would still move the cursor. No blocker is needed, as
                    // textEdited fires for user edits and not for setText.
                    if (field->text() != value.toString())
                        field->setText(value.toString());
                }});
    connect(field, &QLineEdit::textEdited, this,
            [this, target, key](const QString &text) { apply(target, key, text); });
}

void PreferencesPage::bindTextEdit(QPlainTextEdit *field, Target target, const QString &key)
{
    // textChanged also fires for setPlainText, hence the blocker. The comparison spares the cursor
    // and the undo history when the text is already right.
    addBinding({target, key, [field](const QVariant &value) {
                    if (field->toPlainText() != value.toString()) {
                        const QSignalBlocker blocker(field);
                        field->setPlainText(value.toString());
                    }
                }});
    connect(field, &QPlainTextEdit::textChanged, this,
            [this, field, target, key] { apply(target, key, field->toPlainText()); });
}

void PreferencesPage::bindSpinBox(QSpinBox *field, Target target, const QString &key)
{
    addBinding({target, key, [field](const QVariant &value) {
                    const QSignalBlocker blocker(field);
                    // The limits are applied in 64 bits before narrowing: in a field from 0 to 99
                    // a stored 4294967301 shows 99, while narrowing first would give 5. The
                    // limited number is only shown, not stored.
                    field->setValue(
                        int(qBound(qint64(field->minimum()), qint64(value.toLongLong()), qint64(field->maximum()))));
                }});
    connect(field, &QSpinBox::valueChanged, this,
            [this, target, key](int number) { apply(target, key, QVariant::fromValue(qint64(number))); });
}

// buttons[i] stands for values[i], so both lists need the same order and length. With values 0, 1,
// 2 and otherIndex 2, a stored 1 checks the second button and a stored 9 the third.
void PreferencesPage::bindChoice(const QList<QAbstractButton *> &buttons, const QList<int> &values, int otherIndex,
                                 Target target, const QString &key)
{
    addBinding({target, key, [buttons, values, otherIndex](const QVariant &value) {
                    const qsizetype index = values.indexOf(value.toInt());
                    QAbstractButton *shown = buttons.value(index >= 0 ? index : otherIndex);
                    for (QAbstractButton *button : buttons) {
                        const QSignalBlocker blocker(button);
                        button->setChecked(button == shown);
                    }
                }});
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const int number = values.value(i);
        connect(buttons[i], &QAbstractButton::toggled, this, [this, target, key, number](bool checked) {
            // Switching radio buttons toggles one off and another on; only the one turned on
            // stores its number, so a choice is written once.
            if (checked)
                apply(target, key, number);
        });
    }
}
