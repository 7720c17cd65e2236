/*
 * Checks the form and uniqueness of generated identifiers and that a system version can be read.
 */
#include "platform/ProcessInfo.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {
TEST(ProcessInfo, UniqueStringsAreUpperCaseUuidsSafeAsFileNames)
{
    const QRegularExpression form(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    // A set drops duplicates, so a single repeated identifier would leave its size below 1000.
    QSet<QString> seen;
    for (int i = 0; i < 1000; ++i) {
        const QString id = ProcessInfo::globallyUniqueString();
        ASSERT_TRUE(form.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000);
}

TEST(ProcessInfo, KnowsTheSystemVersion)
{
    EXPECT_FALSE(ProcessInfo::operatingSystemVersionString().isEmpty());
    EXPECT_FALSE(ProcessInfo::operatingSystemVersion().isNull());
}
} // namespace
