#pragma once

// What the text tests check a window against: the table's texts of the current language, and
// the visible texts of widget trees, menus and actions.
#include "localisation/QXLocalizationDictionary.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QToolButton>

namespace LocalizedTexts {

// Texts that are data or names, not interface texts: the fixture's groups and documents,
// the program's name, and the signs on the small buttons.
const QSet<QString> kAllowed = {QStringLiteral("Kalvento"), QStringLiteral("Eingang"), QStringLiteral("Rechnung"),
                                QStringLiteral("–"),        QStringLiteral("+"),       QStringLiteral("?")};

// The table's texts of one language, each as a pattern in which placeholders match anything.
class TableTexts
{
public:
    explicit TableTexts(const QXLocalizationDictionary::Table &table)
    {
        static const QRegularExpression placeholder(
            QStringLiteral("%(\\d+\\$)?[-+ #0]*\\d*(\\.\\d+)?(l|ll|h)?[@dDuifgsxX]|%\\d+"));
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            m_texts.insert(it.value().trimmed());
            m_keys.insert(it.key());
            if (!placeholder.match(it.value()).hasMatch())
                continue;
            QString wild = it.value().trimmed();
            QString regex;
            qsizetype from = 0;
            for (auto match = placeholder.globalMatch(wild); match.hasNext();) {
                const auto m = match.next();
                regex += QRegularExpression::escape(wild.mid(from, m.capturedStart() - from)) + QStringLiteral(".*");
                from = m.capturedEnd();
            }
            regex += QRegularExpression::escape(wild.mid(from));
            m_formats.append(QRegularExpression(QRegularExpression::anchoredPattern(regex),
                                                QRegularExpression::DotMatchesEverythingOption));
        }
    }

    // Texts that are the archive's data (names, paths) in the windows a test opens.
    void allowData(const QString &text) { m_data.insert(text.trimmed()); }

    // Why `text` is not an interface text of the table; empty when it is. An alert's text of
    // several lines (a sentence, then the file it is about) is checked line by line.
    QString fault(const QString &shown) const
    {
        if (shown.contains(QLatin1Char('\n')) && !faultOfWhole(shown).isEmpty()) {
            for (const QString &paragraph : shown.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                const QString why = faultOfWhole(paragraph);
                if (!why.isEmpty())
                    return why;
            }
            return {};
        }
        return faultOfWhole(shown);
    }

private:
    QString faultOfWhole(const QString &shown) const
    {
        if (m_data.contains(shown.trimmed()))
            return {};
        QString text = shown;
        text.remove(QLatin1Char('&'));
        text = text.trimmed();
        if (text.isEmpty() || kAllowed.contains(text) || isNumberOrDate(text))
            return {};
        if (m_texts.contains(text) || m_texts.contains(shown.trimmed()))
            return {};
        if (m_keys.contains(text) && !m_texts.contains(text))
            return QStringLiteral("raw key");
        for (const QRegularExpression &format : m_formats)
            if (format.match(text).hasMatch())
                return {};
        // A window title "<title> (<archive title>)".
        static const QRegularExpression titled(QStringLiteral("^(.+) \\(.*\\)$"));
        if (const auto match = titled.match(text); match.hasMatch() && m_texts.contains(match.captured(1)))
            return {};
        // A count before a text ("2 new documents": the batch sheet's title).
        static const QRegularExpression counted(QStringLiteral("^\\d+ (.+)$"));
        if (const auto match = counted.match(text); match.hasMatch() && m_texts.contains(match.captured(1)))
            return {};
        // A text that ends in an ellipsis the menu adds.
        if (text.endsWith(QChar(0x2026)) && m_texts.contains(text.chopped(1)))
            return {};
        return QStringLiteral("not in the table");
    }

    static bool isNumberOrDate(const QString &text)
    {
        static const QRegularExpression digits(QStringLiteral("^[\\d\\s.,:/%-]+$"));
        return digits.match(text).hasMatch();
    }

    QSet<QString> m_texts;
    QSet<QString> m_keys;
    QSet<QString> m_data;
    QList<QRegularExpression> m_formats;
};

// The visible texts of a widget tree and of the actions and menus in it.
class TextCollector
{
public:
    void addTree(QWidget *root, const QString &where)
    {
        if (!root)
            return;
        addWidget(root, where);
        for (QWidget *child : root->findChildren<QWidget *>())
            addWidget(child, where);
    }

    void addMenu(QMenu *menu, const QString &where)
    {
        add(menu->title(), where + QStringLiteral(" menu"));
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            if (action->menu())
                addMenu(action->menu(), where);
            else
                add(action->text(), where + QStringLiteral(" menu item"));
        }
    }

    QList<QPair<QString, QString>> texts;

private:
    void add(const QString &text, const QString &where)
    {
        if (!text.trimmed().isEmpty())
            texts.append({text, where});
    }

    // Shown once its window is: a sheet or alert that is not on screen yet still counts, a
    // widget hidden on purpose does not.
    static bool isShowable(QWidget *widget) { return widget->isWindow() || widget->isVisibleTo(widget->window()); }

    void addWidget(QWidget *widget, const QString &where)
    {
        // Fields that show the archive's data.
        if (widget->property("noLocalize").toBool() || !isShowable(widget))
            return;
        const QString name = where + QLatin1Char('/') + widget->objectName();
        add(widget->toolTip(), name + QStringLiteral(" tooltip"));
        if (widget->isWindow())
            add(widget->windowTitle(), name + QStringLiteral(" title"));
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            add(label->text(), name);
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            add(button->text(), name);
            if (auto *tool = qobject_cast<QToolButton *>(widget); tool && tool->menu())
                addMenu(tool->menu(), name);
            if (auto *push = qobject_cast<QPushButton *>(widget); push && push->menu())
                addMenu(push->menu(), name);
        } else if (auto *field = qobject_cast<QLineEdit *>(widget)) {
            add(field->placeholderText(), name + QStringLiteral(" placeholder"));
        } else if (auto *text = qobject_cast<QPlainTextEdit *>(widget)) {
            add(text->placeholderText(), name + QStringLiteral(" placeholder"));
        } else if (auto *box = qobject_cast<QGroupBox *>(widget)) {
            add(box->title(), name);
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            if (!combo->isEditable())
                for (int i = 0; i < combo->count(); ++i)
                    add(combo->itemText(i), name + QStringLiteral(" item"));
        } else if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i), name + QStringLiteral(" tab"));
        } else if (auto *header = qobject_cast<QHeaderView *>(widget)) {
            if (header->model() && !header->isHidden())
                for (int i = 0; i < header->count(); ++i)
                    add(header->model()->headerData(i, header->orientation()).toString(),
                        name + QStringLiteral(" header"));
        }
        for (QAction *action : widget->actions())
            if (!action->isSeparator())
                add(action->text(), name + QStringLiteral(" action"));
    }
};

// The texts of `collector` that the table does not explain, each once as
// "where: "text" (fault)"; `data` are the archive's own texts that the windows show.
inline QStringList tableFaults(const TextCollector &collector, const QStringList &data)
{
    TableTexts table(QXLocalizationDictionary::sharedLocalizationDictionary()->localizationDictionary());
    for (const QString &each : data)
        table.allowData(each);
    QStringList found;
    for (const auto &[text, where] : collector.texts)
        if (const QString fault = table.fault(text); !fault.isEmpty())
            found << QStringLiteral("%1: \"%2\" (%3)").arg(where, text, fault);
    found.removeDuplicates();
    return found;
}
} // namespace LocalizedTexts
