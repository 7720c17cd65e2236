#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;
class QXPopover;

// An alert shown in a popover on a view instead of as a window; it returns at once and its
// completion gets the response later: 1000 for the first button, 1001 for the second, ...
// At most one is shown at a time: a new one closes the one before without calling its
// completion, and the replaced alerts are kept for the rest of the run.
class BrannocAlert : public std::enable_shared_from_this<BrannocAlert>
{
public:
    using CompletionBlock = std::function<void(int response)>;
    static constexpr int firstButtonReturn = 1000;

    static std::shared_ptr<BrannocAlert> make() { return std::shared_ptr<BrannocAlert>(new BrannocAlert); }

    QString messageText() const { return m_messageText; }
    void setMessageText(const QString &text) { m_messageText = text; }
    QString informativeText() const { return m_informativeText; }
    void setInformativeText(const QString &text) { m_informativeText = text; }
    void addButtonWithTitle(const QString &title) { m_buttonTitles.append(title); }
    QStringList buttonTitles() const { return m_buttonTitles; }

    void runAsPopoverForView(QWidget *view, CompletionBlock completion);
    void runAsPopoverForView(QWidget *view, int preferredEdge, CompletionBlock completion);
    // The action of every button: `index` is the button's position (0 the first).
    void stopSynchronousPopoverAlert(int index);

    CompletionBlock completionBlock() const { return m_completionBlock; }
    void setCompletionBlock(CompletionBlock block) { m_completionBlock = std::move(block); }
    QXPopover *parentPopover() const { return m_parentPopover; }
    QWidget *targetView() const { return m_targetView; }

    static std::shared_ptr<BrannocAlert> shownAlert();
    static qsizetype replacedAlertCount();

private:
    BrannocAlert() = default;

    QString m_messageText;
    QString m_informativeText;
    QStringList m_buttonTitles;
    CompletionBlock m_completionBlock;
    QPointer<QXPopover> m_parentPopover;
    QPointer<QWidget> m_targetView;
};
