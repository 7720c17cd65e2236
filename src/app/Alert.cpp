/*
 * Shows a message in a QMessageBox and reports which button was clicked, as an index in the order
 * the buttons were given. Both ways of showing it first tell the observer, then look for an answer
 * prepared in PanelAnswers, and build no box if there is one. Otherwise runModal waits for the
 * user, while beginSheetModalForWindow returns once the box is open and passes the index to its
 * handler later.
 */
#include "app/Alert.h"

#include "localisation/QXLocalizationDictionary.h"
#include "platform/PanelAnswers.h"

#include <QAbstractButton>
#include <QPushButton>

Alert::Alert(Style style, const QString &messageText, const QString &informativeText, const QStringList &buttons)
    : m_style(style), m_messageText(messageText), m_informativeText(informativeText), m_buttons(buttons)
{
    // Ensures that index 0 always has a button.
    if (m_buttons.isEmpty())
        m_buttons << localizedString(QStringLiteral("OK"));
}

namespace {
Alert::Observer &observer()
{
    static Alert::Observer shared;
    return shared;
}

void tellObserver(const Alert &alert)
{
    // Without an observer set, there is nothing to call.
    if (observer())
        observer()(alert);
}
} // namespace

void Alert::setObserverForTesting(Observer observer)
{
    ::observer() = std::move(observer);
}

// The caller must see to the box's deletion; a null parent would not do it.
QMessageBox *Alert::makeMessageBox(QWidget *parent) const
{
    auto *box = new QMessageBox(parent);
    switch (m_style) {
    case Style::Informational:
        box->setIcon(QMessageBox::Information);
        break;
    case Style::Warning:
        box->setIcon(QMessageBox::Warning);
        break;
    case Style::Critical:
        box->setIcon(QMessageBox::Critical);
        break;
    }
    box->setWindowTitle(localizedString(QStringLiteral("APPNAME")));
    box->setText(m_messageText);
    box->setInformativeText(m_informativeText);
    for (int i = 0; i < m_buttons.size(); ++i) {
        // Roles keep the platform's button order from rearranging the alert's own.
        QPushButton *button = box->addButton(m_buttons.at(i), QMessageBox::ActionRole);
        // With custom buttons, the result of exec() is not an index, so each button carries its
        // own.
        button->setProperty("alertIndex", i);
        if (i == 0)
            box->setDefaultButton(button);
    }
    return box;
}

namespace {
int indexOfClicked(const QMessageBox *box)
{
    // Closing without a click also gives 0, the same as the first button.
    const QAbstractButton *clicked = box->clickedButton();
    return clicked ? clicked->property("alertIndex").toInt() : 0;
}
} // namespace

int Alert::runModal(QWidget *parent) const
{
    tellObserver(*this);
    if (const std::optional<int> answer = PanelAnswers::takeAlertAnswer())
        return *answer;
    QMessageBox *box = makeMessageBox(parent);
    box->setWindowModality(Qt::ApplicationModal);
    box->exec();
    // Must be read before the box, which owns the buttons, is deleted.
    const int index = indexOfClicked(box);
    delete box;
    return index;
}

void Alert::beginSheetModalForWindow(QWidget *window, std::function<void(int)> handler) const
{
    tellObserver(*this);
    if (const std::optional<int> answer = PanelAnswers::takeAlertAnswer()) {
        if (handler)
            handler(*answer);
        return;
    }
    QMessageBox *box = makeMessageBox(window);
    box->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The handler is copied into the connection because this function returns before the user
    // answers.
    QObject::connect(box, &QMessageBox::finished, box, [box, handler] {
        if (handler)
            handler(indexOfClicked(box));
    });
    box->open();
}
