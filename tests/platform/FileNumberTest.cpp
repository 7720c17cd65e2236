/*
 * Checks that a file's number identifies the file itself and not the path it is reached by, and
 * that a path without a file gives an empty string.
 */
#include "platform/FileNumber.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
TEST(FileNumber, NamesTheFileNotThePath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString original = dir.filePath(QStringLiteral("Beleg.pdf"));
    const QString link = dir.filePath(QStringLiteral("Beleg-Link.pdf"));
    const QString copy = dir.filePath(QStringLiteral("Beleg-Kopie.pdf"));
    QFile file(original);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("bytes");
    file.close();
    // A hard link is a second name for the same file and so shares its number, while the copy
    // below is a file of its own.
    ASSERT_EQ(::link(QFile::encodeName(original).constData(), QFile::encodeName(link).constData()), 0);
    ASSERT_TRUE(QFile::copy(original, copy));

    const QString number = FileNumber::fileNumber(original);
    // Tells a real number from text that fails to parse, which toULongLong() also turns into 0.
    bool isNumber = false;
    EXPECT_GT(number.toULongLong(&isNumber), 0u);
    EXPECT_TRUE(isNumber);
    EXPECT_EQ(FileNumber::fileNumber(link), number);
    EXPECT_NE(FileNumber::fileNumber(copy), number);
}

TEST(FileNumber, EmptyWhenTheFileIsMissing)
{
    EXPECT_TRUE(FileNumber::fileNumber(QStringLiteral("/nonexistent/kalvento/file")).isEmpty());
    EXPECT_TRUE(FileNumber::fileNumber(QString()).isEmpty());
}
} // namespace
