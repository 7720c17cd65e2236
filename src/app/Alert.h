#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// An alert as the archive window shows it: a message, an informative text and buttons in the
// order given (the first is the default). Answers waiting in PanelAnswers are taken first, so
// nothing is shown while a test has answered in advance.
class Alert
{
public:
    enum class Style { Informational, Warning, Critical };

    Alert(Style style, const QString &messageText, const QString &informativeText, const QStringList &buttons);

    // Application-modal; answers the index of the button pressed (0 the first).
    int runModal(QWidget *parent = nullptr) const;
    // Window-modal on `window` (an alert sheet); `handler` gets the button index later.
    void beginSheetModalForWindow(QWidget *window, std::function<void(int)> handler) const;

    // The message box as it would be shown (tests look at it).
    QMessageBox *makeMessageBox(QWidget *parent) const;

    // Test hook: sees every alert as it is asked, also one answered in advance; none resets.
    using Observer = std::function<void(const Alert &alert)>;
    static void setObserverForTesting(Observer observer);

private:
    Style m_style;
    QString m_messageText;
    QString m_informativeText;
    QStringList m_buttons;
};
