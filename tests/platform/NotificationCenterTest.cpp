/*
 * Pins down who hears a notification, when and on which thread. A post on the main thread runs the
 * matching handlers in order of registration before it returns; a post from another thread is
 * delivered later by the main event loop. Observers are matched by name and optionally by sender,
 * and a registration ends by removal or with the destruction of its observer. Tests use a center
 * of their own, except the worker test, which goes through the shared default one.
 */
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {
const QString testNotification = QStringLiteral("VELTOWORDRIFTTESTNF");
const QString otherNotification = QStringLiteral("PREFSDICSETDEMOHELPBOOL1NF");

TEST(NotificationCenter, DeliversToObserversOfTheNameBeforePostReturns)
{
    NotificationCenter center;
    QObject observer;
    QObject everything;
    QObject sender;
    QStringList got;
    // A copy, so the fields can be checked after the handler has returned.
    Notification last;
    center.addObserver(&observer, testNotification, [&](const Notification &n) {
        got << QStringLiteral("observer");
        last = n;
    });
    // An empty name subscribes to all names, so this handler hears both posts below while the
    // first one hears a single post.
    center.addObserver(&everything, QString(), [&](const Notification &n) { got << QStringLiteral("all:") + n.name; });

    center.post(testNotification, &sender, {{QStringLiteral("key"), 7}});
    EXPECT_EQ(got, QStringList({QStringLiteral("observer"), QStringLiteral("all:VELTOWORDRIFTTESTNF")}));
    EXPECT_EQ(last.name, testNotification);
    EXPECT_EQ(last.sender, &sender);
    EXPECT_EQ(last.userInfo.value(QStringLiteral("key")).toInt(), 7);

    got.clear();
    center.post(otherNotification);
    EXPECT_EQ(got, QStringList({QStringLiteral("all:PREFSDICSETDEMOHELPBOOL1NF")}));
}

TEST(NotificationCenter, SenderFilterMatchesOnlyThatSender)
{
    NotificationCenter center;
    QObject observer;
    QObject wanted;
    QObject other;
    int calls = 0;
    center.addObserver(
        &observer, testNotification, [&](const Notification &) { ++calls; }, &wanted);
    center.post(testNotification, &other);
    // A post without a sender must not get past a sender filter either.
    center.post(testNotification);
    EXPECT_EQ(calls, 0);
    center.post(testNotification, &wanted);
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenter, FilterOnADestroyedSenderMatchesNothing)
{
    NotificationCenter center;
    QObject observer;
    auto sender = std::make_unique<QObject>();
    int calls = 0;
    center.addObserver(
        &observer, testNotification, [&](const Notification &) { ++calls; }, sender.get());
    sender.reset();
    // This post has no sender, and the filter's sender is gone. If the filter simply became null,
    // it would look like no filter at all or would equal the null sender, and the handler would
    // run by mistake.
    center.post(testNotification);
    EXPECT_EQ(calls, 0);
}

TEST(NotificationCenter, RemoveObserverByNameOrEntirely)
{
    NotificationCenter center;
    QObject observer;
    QStringList got;
    center.addObserver(&observer, testNotification, [&](const Notification &n) { got << n.name; });
    center.addObserver(&observer, otherNotification, [&](const Notification &n) { got << n.name; });

    // One observer holds two registrations here; giving a name takes away that one and leaves the
    // other working.
    center.removeObserver(&observer, testNotification);
    center.post(testNotification);
    center.post(otherNotification);
    EXPECT_EQ(got, QStringList({otherNotification}));

    center.removeObserver(&observer);
    center.post(otherNotification);
    EXPECT_EQ(got, QStringList({otherNotification}));
    EXPECT_EQ(center.observerCount(), 0);
}

TEST(NotificationCenter, DestroyedObserverIsDropped)
{
    NotificationCenter center;
    auto observer = std::make_unique<QObject>();
    int calls = 0;
    center.addObserver(observer.get(), testNotification, [&](const Notification &) { ++calls; });
    center.addObserver(observer.get(), otherNotification, [&](const Notification &) { ++calls; });
    observer.reset();
    // Counted before any post: destroying the observer has to take both registrations from 2 to 0
    // by itself, not at the next delivery.
    EXPECT_EQ(center.observerCount(), 0);
    center.post(testNotification);
    EXPECT_EQ(calls, 0);
}

TEST(NotificationCenter, ObserverDestroyedByAnEarlierHandlerIsNotCalled)
{
    NotificationCenter center;
    QObject first;
    auto second = std::make_unique<QObject>();
    QObject third;
    QStringList got;
    center.addObserver(&first, testNotification, [&](const Notification &) {
        got << QStringLiteral("first");
        // Destroys the next observer while the post is still working through its handlers. The
        // delivery has to notice this before calling the second handler and still go on to the
        // third.
        second.reset();
    });
    center.addObserver(second.get(), testNotification, [&](const Notification &) { got << QStringLiteral("second"); });
    center.addObserver(&third, testNotification, [&](const Notification &) { got << QStringLiteral("third"); });
    center.post(testNotification);
    EXPECT_EQ(got, QStringList({QStringLiteral("first"), QStringLiteral("third")}));
}

TEST(NotificationCenter, PostFromAWorkerIsDeliveredOnTheMainThread)
{
    // The default center outlives this test, but the registration does not: it goes when the local
    // observer is destroyed.
    NotificationCenter &center = NotificationCenter::defaultCenter();
    QObject observer;
    // Plain variables are enough, as the handler is expected to run on the main thread, which also
    // reads them.
    int calls = 0;
    bool onMain = false;
    center.addObserver(&observer, testNotification, [&](const Notification &n) {
        ++calls;
        onMain = QThread::currentThread() == QCoreApplication::instance()->thread();
        EXPECT_EQ(n.userInfo.value(QStringLiteral("language")).toString(), QStringLiteral("de"));
    });
    std::thread worker([&] {
        center.post(testNotification, nullptr, {{QStringLiteral("language"), QStringLiteral("de")}});
    });
    worker.join();
    // The worker has finished, yet nothing is delivered, because the main thread has not run its
    // event loop since the post.
    EXPECT_EQ(calls, 0);
    // qWaitFor processes events while it waits, which lets the queued delivery through; it gives
    // up after 3 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 3000));
    EXPECT_TRUE(onMain);
}
} // namespace
