/*
 * Checks how a second start passes its file paths to the program already running, and which
 * messages the receiving side accepts. The running side must listen first; handOver() then waits
 * for an answer, while the listener needs its event loop to give one.
 */
#include "app/SingleInstance.h"

#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {
TEST(SingleInstanceTest, ASecondStartHandsItsPathsToTheRunningProgram)
{
    SingleInstance running;
    ASSERT_TRUE(running.listen());
    QSignalSpy handed(&running, &SingleInstance::filesHandedOver);
    const QStringList paths = {QStringLiteral("/archives/Belege 2024.kvtdoc"), QStringLiteral("/archives/Ä.kvtdoc")};

    // The second start blocks on the socket, so it runs beside the event loop of the first.
    std::atomic<int> answer{-1};
    std::thread second([&] { answer = SingleInstance::handOver(paths, 5000) ? 1 : 0; });
    // Waits with the event loop running, which the listener needs to receive the message. The
    // value -1 means that the other thread has no result yet.
    QTRY_VERIFY_WITH_TIMEOUT(answer != -1, 10000);
    second.join();

    EXPECT_EQ(answer, 1);
    ASSERT_EQ(handed.count(), 1);
    EXPECT_EQ(handed.at(0).at(0).toStringList(), paths);
}

TEST(SingleInstanceTest, WithoutARunningProgramNothingIsHandedOver)
{
    EXPECT_FALSE(SingleInstance::handOver({QStringLiteral("/a.kvtdoc")}, 500));
}

TEST(SingleInstanceTest, ASocketLeftBehindIsTakenOver)
{
    {
        // Destroyed at the end of this block, before the second instance tries to listen.
        SingleInstance first;
        ASSERT_TRUE(first.listen());
    }
    SingleInstance second;
    EXPECT_TRUE(second.listen());
}

TEST(SingleInstanceTest, MessagesRoundTripAndAnythingElseIsRefused)
{
    // The empty string must survive as an entry of its own, distinct from the empty list tested
    // below.
    const QStringList paths = {QStringLiteral("/x.kvtdoc"), QString()};
    EXPECT_EQ(SingleInstance::decode(SingleInstance::encode(paths)), std::optional<QStringList>(paths));
    EXPECT_EQ(SingleInstance::decode(SingleInstance::encode({})), std::optional<QStringList>(QStringList()));

    const QByteArray good = SingleInstance::encode(paths);
    EXPECT_FALSE(SingleInstance::decode(QByteArray()));
    // One byte too few and one too many are both refused, so the length has to match exactly.
    EXPECT_FALSE(SingleInstance::decode(good.left(good.size() - 1)));
    EXPECT_FALSE(SingleInstance::decode(good + "x"));
    QByteArray wrongMagic = good;
    wrongMagic[5] = char(wrongMagic[5] ^ 0x55);
    EXPECT_FALSE(SingleInstance::decode(wrongMagic));
    // A count far beyond what follows.
    QByteArray hugeCount = good;
    hugeCount[8] = char(0x7f);
    EXPECT_FALSE(SingleInstance::decode(hugeCount));
}
} // namespace
