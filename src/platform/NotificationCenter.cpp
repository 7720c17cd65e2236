/*
 * Keeps a list of handlers with their observers and calls the matching ones when a name is posted.
 * The list and the watches on QObject::destroyed change together under one mutex: an observer has
 * one watch for as long as it has a registration. Delivery copies the matching entries under the
 * lock and calls the handlers without it, so a handler may post, register or unregister.
 */
#include "platform/NotificationCenter.h"

#include "platform/Dispatch.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <atomic>

struct NotificationCenter::Registration
{
    const QObject *observer = nullptr;
    QString name;
    bool filtersSender = false;
    // Becomes null when the sender dies, so a new object at the same address does not match this
    // filter.
    QPointer<const QObject> sender;
    Handler handler;
    // Atomic because deliver() reads it without holding the mutex.
    std::atomic<bool> removed{false};
};

NotificationCenter::NotificationCenter() = default;

NotificationCenter::~NotificationCenter()
{
    // The connected lambdas hold a plain pointer to this center, so they must be disconnected
    // before it goes.
    for (const QMetaObject::Connection &watch : std::as_const(m_watches))
        QObject::disconnect(watch);
}

NotificationCenter &NotificationCenter::defaultCenter()
{
    // Never destroyed: observers may outlive static destruction order.
    static NotificationCenter *const center = new NotificationCenter;
    return *center;
}

void NotificationCenter::addObserver(const QObject *observer, const QString &name, Handler handler,
                                     const QObject *sender)
{
    // Calling an empty std::function throws, so one is turned away here rather than at the first
    // post.
    if (!observer || !handler)
        return;
    auto registration = std::make_shared<Registration>();
    registration->observer = observer;
    registration->name = name;
    registration->filtersSender = sender != nullptr;
    registration->sender = sender;
    registration->handler = std::move(handler);
    std::lock_guard lock(m_mutex);
    m_registrations.push_back(std::move(registration));
    // One watch serves all registrations of an observer, so only the first one connects it.
    if (!m_watches.contains(observer)) {
        m_watches.insert(
            observer, QObject::connect(observer, &QObject::destroyed, [this, observer] { removeObserver(observer); }));
    }
}

void NotificationCenter::removeObserver(const QObject *observer)
{
    removeMatching(observer, nullptr);
}

void NotificationCenter::removeObserver(const QObject *observer, const QString &name)
{
    removeMatching(observer, &name);
}

int NotificationCenter::observerCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_registrations.size());
}

// A null `name` matches every registration of the observer; a pointer to an empty text matches
// only those made with an empty name.
void NotificationCenter::removeMatching(const QObject *observer, const QString *name)
{
    QMetaObject::Connection watch;
    std::vector<std::shared_ptr<Registration>> removed; // handlers die outside the lock
    {
        std::lock_guard lock(m_mutex);
        const auto matches = [&](const std::shared_ptr<Registration> &r) {
            return r->observer == observer && (!name || r->name == *name);
        };
        for (const auto &registration : m_registrations) {
            if (matches(registration)) {
                // Erasing the entry from the list is not enough: a delivery under way may hold a
                // copy, and this flag makes it skip the handler.
                registration->removed = true;
                removed.push_back(registration);
            }
        }
        m_registrations.erase(std::remove_if(m_registrations.begin(), m_registrations.end(), matches),
                              m_registrations.end());
        // After a removal by name the observer may still need its watch. Registered for "x" and
        // "y", it keeps the watch when "x" goes and loses it with "y".
        const bool stillObserving = std::any_of(m_registrations.begin(), m_registrations.end(),
                                                [&](const auto &r) { return r->observer == observer; });
        if (!stillObserving)
            watch = m_watches.take(observer);
    }
    // Empty when the observer keeps other registrations or had none at all.
    if (watch)
        QObject::disconnect(watch);
}

void NotificationCenter::post(const QString &name, const QObject *sender, const QVariantMap &userInfo)
{
    Notification notification{name, sender, userInfo};
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        // Captured by value, since the caller's arguments may be gone when the main thread gets
        // here. With no application object, the handlers run at once on the calling thread.
        dispatchAsyncMain([this, notification] { deliver(notification); });
        return;
    }
    deliver(notification);
}

void NotificationCenter::deliver(const Notification &notification)
{
    // A snapshot in order of registration. The shared pointers keep a handler alive even if it
    // removes itself while running, and handlers added meanwhile hear only later posts.
    std::vector<std::shared_ptr<Registration>> targets;
    {
        std::lock_guard lock(m_mutex);
        for (const auto &registration : m_registrations) {
            if (!registration->name.isEmpty() && registration->name != notification.name)
                continue;
            // A sender filter whose sender is gone matches nothing, not "no sender".
            if (registration->filtersSender &&
                (!registration->sender || registration->sender.data() != notification.sender))
                continue;
            targets.push_back(registration);
        }
    }
    // A handler may add or remove observers, or destroy one; the removed ones are skipped.
    for (const auto &registration : targets) {
        if (!registration->removed)
            registration->handler(notification);
    }
}
