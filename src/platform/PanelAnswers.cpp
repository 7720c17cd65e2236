/*
 * Keeps prepared dialog answers in three first-in, first-out queues behind one mutex. Setters add
 * at the back and takers remove from the front; the kinds do not mix, so a waiting alert answer
 * does not hold up a save path.
 */
#include "platform/PanelAnswers.h"

#include <deque>
#include <mutex>

namespace {
struct Answers
{
    std::mutex mutex;
    std::deque<int> alerts;
    std::deque<QStringList> openPanels;
    std::deque<QString> savePanels;
};

Answers &answers()
{
    // Built once, at the first call, even when several threads arrive together.
    static Answers instance;
    return instance;
}

template<typename T>
std::optional<T> takeFront(std::deque<T> &queue)
{
    // No value means that nothing was prepared. A prepared Cancel differs: its empty list or null
    // text comes back as a value. The caller must hold the mutex.
    if (queue.empty())
        return std::nullopt;
    T front = std::move(queue.front());
    queue.pop_front();
    return front;
}
} // namespace

void PanelAnswers::setNextAlertAnswer(int buttonIndex)
{
    std::lock_guard lock(answers().mutex);
    answers().alerts.push_back(buttonIndex);
}

std::optional<int> PanelAnswers::takeAlertAnswer()
{
    std::lock_guard lock(answers().mutex);
    return takeFront(answers().alerts);
}

void PanelAnswers::setNextOpenPanelPaths(const QStringList &paths)
{
    std::lock_guard lock(answers().mutex);
    answers().openPanels.push_back(paths);
}

std::optional<QStringList> PanelAnswers::takeOpenPanelPaths()
{
    std::lock_guard lock(answers().mutex);
    return takeFront(answers().openPanels);
}

void PanelAnswers::setNextSavePanelPath(const QString &path)
{
    std::lock_guard lock(answers().mutex);
    answers().savePanels.push_back(path);
}

std::optional<QString> PanelAnswers::takeSavePanelPath()
{
    std::lock_guard lock(answers().mutex);
    return takeFront(answers().savePanels);
}

bool PanelAnswers::isEmpty()
{
    std::lock_guard lock(answers().mutex);
    // One lock covers all three checks, so the result describes a single moment.
    return answers().alerts.empty() && answers().openPanels.empty() && answers().savePanels.empty();
}

void PanelAnswers::clear()
{
    std::lock_guard lock(answers().mutex);
    answers().alerts.clear();
    answers().openPanels.clear();
    answers().savePanels.clear();
}
