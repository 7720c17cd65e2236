/*
 * Checks that a write either replaces the whole file or leaves the old one as it was and gives a
 * reason. Each test starts from a file that already holds known contents, so an untouched file can
 * be told from a replaced one.
 */
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened distinct from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

class AtomicFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_path = m_dir.filePath(QStringLiteral("file.txt"));
        ASSERT_TRUE(AtomicFile::write(m_path, QByteArray("previous")));
    }
    QTemporaryDir m_dir;
    QString m_path;
};

TEST_F(AtomicFileTest, ReplacesTheFileWholeAndLeavesNoTemporaryBehind)
{
    QString error;
    EXPECT_TRUE(AtomicFile::write(m_path, QByteArray("new contents"), &error)) << qPrintable(error);
    EXPECT_EQ(contentsOf(m_path), "new contents");
    // Hidden files are listed too, because a leftover temporary might have a name that starts with
    // a dot.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("file.txt")});
}

TEST_F(AtomicFileTest, AnAbandonedWriteLeavesThePreviousFileAndSaysWhy)
{
    QString error;
    const bool written = AtomicFile::write(
        m_path,
        [](QIODevice &device) {
            // Some bytes are written before giving up, so this fails halfway and not before the
            // start.
            device.write("half of it");
            return false;
        },
        &error);
    EXPECT_FALSE(written);
    EXPECT_EQ(contentsOf(m_path), "previous");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("file.txt")});
    // The device's reason, not the one cancelling gives.
    EXPECT_FALSE(error.contains(QStringLiteral("canceled"), Qt::CaseInsensitive)) << qPrintable(error);
}

TEST_F(AtomicFileTest, AFolderThatIsNotThereIsAnErrorWithAReason)
{
    QString error;
    EXPECT_FALSE(AtomicFile::write(m_dir.filePath(QStringLiteral("absent/file.txt")), QByteArray("x"), &error));
    EXPECT_FALSE(error.isEmpty());
    // The error argument may be left out, and the failure is still reported by the result.
    EXPECT_FALSE(AtomicFile::write(m_dir.filePath(QStringLiteral("absent/file.txt")), QByteArray("x")));
}
} // namespace
