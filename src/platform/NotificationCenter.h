#pragma once

#include <QHash>
#include <QMetaObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QObject;

struct Notification
{
    QString name;
    const QObject *sender = nullptr; // identity only; it may be gone when a cross-thread post arrives
    QVariantMap userInfo;
};

// Notifications by name ("VELTOWORDRIFTTESTNF", ...). Observers are QObjects of the main thread;
// an observer is dropped by itself when its QObject is destroyed.
class NotificationCenter
{
public:
    using Handler = std::function<void(const Notification &)>;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter &) = delete;
    NotificationCenter &operator=(const NotificationCenter &) = delete;

    static NotificationCenter &defaultCenter();

    // `handler` runs for every post of `name` (an empty name: of every name), and when `sender`
    // is given only for posts by that sender. An observer may register several handlers.
    void addObserver(const QObject *observer, const QString &name, Handler handler, const QObject *sender = nullptr);
    // Every registration of `observer`, or those for `name`.
    void removeObserver(const QObject *observer);
    void removeObserver(const QObject *observer, const QString &name);
    int observerCount() const;

    // On the main thread the handlers run before post() returns, in the order of registration;
    // from any other thread they run on the main thread at its next event-loop turn.
    void post(const QString &name, const QObject *sender = nullptr, const QVariantMap &userInfo = QVariantMap());

private:
    struct Registration;
    void deliver(const Notification &notification);
    void removeMatching(const QObject *observer, const QString *name);

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<Registration>> m_registrations;
    QHash<const QObject *, QMetaObject::Connection> m_watches;
};
