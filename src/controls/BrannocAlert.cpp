/*
 * Builds an alert's texts and buttons into a popover and reports the pressed button through a
 * completion callback. One static record holds the alert on show and its popover; running another
 * alert moves the earlier one to a kept list and closes its popover before the new one appears. A
 * button click leads to the stop method, which calls the completion, closes the popover and clears
 * the record.
 */
#include "controls/BrannocAlert.h"

#include "controls/QXPopover.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
struct Shown
{
    // This strong reference keeps the alert alive after the caller drops its own, so a later click
    // still finds it.
    std::shared_ptr<BrannocAlert> alert;
    QPointer<QXPopover> popover;
    // Replaced alerts stay for the rest of the run.
    std::unique_ptr<QList<std::shared_ptr<BrannocAlert>>> replaced;
};

Shown &shown()
{
    static Shown state;
    return state;
}
} // namespace

void BrannocAlert::runAsPopoverForView(QWidget *view, CompletionBlock completion)
{
    runAsPopoverForView(view, QXPopover::MaxYEdge, std::move(completion));
}

void BrannocAlert::runAsPopoverForView(QWidget *view, int preferredEdge, CompletionBlock completion)
{
    // Must be in place before the popover shows, because a click reads it from the alert.
    m_completionBlock = std::move(completion);
    m_targetView = view;

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 16, 16, 12);
    auto *message = new QLabel(m_messageText, content);
    QFont bold = message->font();
    bold.setBold(true);
    message->setFont(bold);
    message->setWordWrap(true);
    layout->addWidget(message);
    if (!m_informativeText.isEmpty()) {
        auto *informative = new QLabel(m_informativeText, content);
        informative->setWordWrap(true);
        layout->addWidget(informative);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // Needs an alert owned by a shared_ptr, which make() provides. The buttons hold a weak
    // reference, so they do not prolong the alert's life.
    const std::weak_ptr<BrannocAlert> self = weak_from_this();
    QPushButton *first = nullptr;
    // The first button is the default and stands rightmost.
    for (qsizetype i = m_buttonTitles.size() - 1; i >= 0; --i) {
        auto *button = new QPushButton(m_buttonTitles[i], content);
        button->setObjectName(QStringLiteral("brannocButton%1").arg(i));
        QObject::connect(button, &QPushButton::clicked, button, [self, i] {
            if (const std::shared_ptr<BrannocAlert> alert = self.lock())
                alert->stopSynchronousPopoverAlert(int(i));
        });
        buttons->addWidget(button);
        if (i == 0)
            first = button;
    }
    layout->addLayout(buttons);
    content->setFixedWidth(360);
    // The width is fixed first so that the wrapped labels can settle their height; the resulting
    // size then goes to the popover.
    content->adjustSize();

    Shown &state = shown();
    if (!state.replaced)
        state.replaced = std::make_unique<QList<std::shared_ptr<BrannocAlert>>>();
    auto *popover = new QXPopover(QXPopover::Behavior::Transient, view ? view->window() : nullptr);
    popover->setContentSize(content->sizeHint().expandedTo(content->size()));
    popover->setContentView(content);
    m_parentPopover = popover;
    // Running the same alert again does not put it on the replaced list.
    if (state.alert && state.alert.get() != this) {
        state.replaced->append(state.alert);
        if (state.popover)
            state.popover->close();
    }
    popover->showRelativeToRect(view ? view->rect() : QRect(), view, preferredEdge);
    if (first) {
        first->setDefault(true);
        first->setFocus();
    }
    state.alert = shared_from_this();
    state.popover = popover;
}

void BrannocAlert::stopSynchronousPopoverAlert(int index)
{
    // Held here: forgetting the shown alert below may drop the last reference.
    const std::shared_ptr<BrannocAlert> keep = shared_from_this();
    // The response is the base plus the button's position, so the second button, index 1, reports
    // 1001.
    if (m_completionBlock)
        m_completionBlock(firstButtonReturn + index);
    if (m_parentPopover)
        m_parentPopover->close();
    Shown &state = shown();
    state.alert.reset();
    state.popover.clear();
}

std::shared_ptr<BrannocAlert> BrannocAlert::shownAlert()
{
    return shown().alert;
}

qsizetype BrannocAlert::replacedAlertCount()
{
    // The list is created by the first run; before that the count is 0.
    return shown().replaced ? shown().replaced->size() : 0;
}
