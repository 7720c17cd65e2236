/*
 * Keeps a line edit's text and its list of tags in step and offers completions for the tag at the
 * cursor. Each keystroke refills the popup's model and reports the tags; a chosen completion is
 * written back into the text.
 */
#include "app/mainview/TagTokenField.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QStringListModel>

// The field is the parent and so owns this object, which in turn owns the completer and its model.
TagTokenField::TagTokenField(QLineEdit *field, Completions completions)
    : QObject(field)
    , m_field(field)
    , m_completions(std::move(completions))
    , m_completer(new QCompleter(this))
    , m_model(new QStringListModel(this))
{
    m_completer->setModel(m_model);
    // The list is filtered here, by the archive's rule; the completer only shows it.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseSensitive);
    m_completer->setWidget(field);
    connect(m_completer, qOverload<const QString &>(&QCompleter::activated), this, &TagTokenField::insertCompletion);
    // textEdited comes from typing only, not from setText(), so setTags() reports nothing.
    connect(field, &QLineEdit::textEdited, this, [this] {
        updateCompletions();
        emit tagsEdited(tags());
    });
}

QStringList TagTokenField::tagsFromText(const QString &text)
{
    QStringList tags;
    // "a, ,b," gives "a" and "b"; a tag typed twice stays twice.
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QString tag = part.trimmed();
        if (!tag.isEmpty())
            tags.append(tag);
    }
    return tags;
}

QStringList TagTokenField::tags() const
{
    return m_field ? tagsFromText(m_field->text()) : QStringList();
}

void TagTokenField::setTags(const QStringList &tags)
{
    if (m_field)
        m_field->setText(tags.join(QStringLiteral(", ")));
}

QString TagTokenField::substringAtCursor() const
{
    if (!m_field)
        return QString();
    const QString before = m_field->text().left(m_field->cursorPosition());
    // Without a comma lastIndexOf() gives -1, and the tag starts at 0. With the cursor behind
    // "Bill, Ta" the result is "Ta".
    return before.mid(before.lastIndexOf(QLatin1Char(',')) + 1).trimmed();
}

void TagTokenField::updateCompletions()
{
    const QString substring = substringAtCursor();
    const QStringList completions = substring.isEmpty() ? QStringList() : m_completions(substring);
    m_model->setStringList(completions);
    // A popup left open from the previous keystroke would still offer tags that no longer fit.
    if (completions.isEmpty()) {
        m_completer->popup()->hide();
        return;
    }
    m_completer->complete();
}

void TagTokenField::insertCompletion(const QString &completion)
{
    if (!m_field)
        return;
    const QString text = m_field->text();
    const int cursor = m_field->cursorPosition();
    // Replaces the whole tag around the cursor, also the part behind it. In "Bill, Ta, Rent" with
    // the cursor at 8, start is 5 and end is 8; "Tax" gives "Bill, Tax, Rent" with the cursor at
    // 9.
    const int start = int(text.left(cursor).lastIndexOf(QLatin1Char(','))) + 1;
    int end = int(text.indexOf(QLatin1Char(','), cursor));
    if (end < 0)
        end = int(text.size());
    const QString lead = start > 0 ? QStringLiteral(" ") : QString();
    const QString replaced = text.left(start) + lead + completion + text.mid(end);
    m_field->setText(replaced);
    m_field->setCursorPosition(start + int(lead.size() + completion.size()));
    // setText() above does not raise textEdited, so the change is reported here.
    emit tagsEdited(tags());
}
