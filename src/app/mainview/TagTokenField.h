#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class QCompleter;
class QLineEdit;
class QStringListModel;

// Turns a line edit into a tag field: tags are separated by commas, and the tag under the
// cursor is completed from the archive's known tags.
class TagTokenField : public QObject
{
    Q_OBJECT
public:
    using Completions = std::function<QStringList(const QString &substring)>;

    TagTokenField(QLineEdit *field, Completions completions);

    QStringList tags() const;
    void setTags(const QStringList &tags);
    static QStringList tagsFromText(const QString &text);

    QCompleter *completer() const { return m_completer; }
    // The tag being typed: from the last comma before the cursor up to the cursor.
    QString substringAtCursor() const;
    // Shows the completions for the tag being typed (the field does this on every edit).
    void updateCompletions();

signals:
    // After every edit, with the field's tags.
    void tagsEdited(const QStringList &tags);

private:
    void insertCompletion(const QString &completion);

    QPointer<QLineEdit> m_field;
    Completions m_completions;
    QCompleter *m_completer;
    QStringListModel *m_model;
};
