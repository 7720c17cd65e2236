/*
 * Checks that only regular files, directly or through a link, are opened for reading, and that
 * anything else is refused with an error text and without blocking. The fixture supplies a
 * temporary folder and a helper that fills files in it. Names are given as QString, or as raw
 * bytes where a QString could not carry them.
 */
#include "platform/RegularFile.h"
#include "support/BlockingFifo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RegularFileTest : public ::testing::Test
{
protected:
    // Returns the full path. The local QFile is destroyed on return, which flushes and closes it,
    // so a reader finds the bytes complete.
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // GoogleTest builds a new fixture for each test, so file names cannot clash between tests.
    QTemporaryDir dir;
};

TEST_F(RegularFileTest, ARegularFileAndALinkToOneAreRead)
{
    const QString path = write(QStringLiteral("Beleg.txt"), "12,50 EUR");
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(path, link));
    for (const QString &name : {path, link}) {
        QFile file;
        ASSERT_TRUE(RegularFile::open(file, name)) << name.toStdString();
        EXPECT_EQ(file.readAll(), QByteArray("12,50 EUR"));
        EXPECT_TRUE(RegularFile::isRegular(name));
    }
}

// Opening a FIFO for reading would wait for a writer; it is refused at once instead.
TEST_F(RegularFileTest, AFifoAFolderAndAMissingFileAreRefusedWithoutWaiting)
{
    const QString fifoPath = dir.filePath(QStringLiteral("thumbnail.png"));
    const BlockingFifo fifo(fifoPath);
    ASSERT_TRUE(fifo.isValid());
    const QString link = dir.filePath(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(fifoPath, link));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("folder"))));
    // The link counts as what it points to, here the FIFO, and the null name is refused like a
    // missing file.
    for (const QString &name :
         {fifoPath, link, dir.filePath(QStringLiteral("folder")), dir.filePath(QStringLiteral("missing")), QString()}) {
        QFile file;
        QString error;
        EXPECT_FALSE(RegularFile::open(file, name, &error)) << name.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(file.isOpen());
        EXPECT_FALSE(RegularFile::isRegular(name));
    }
    EXPECT_FALSE(fifo.releasedAReader());
}

TEST_F(RegularFileTest, ANameThatIsNotUtf8IsOpenedByItsBytes)
{
    // E4 F6 FC is not valid UTF-8, so the name would not survive a conversion to QString. The file
    // is therefore made with the system call and opened with openRaw.
    const QByteArray raw = QFile::encodeName(dir.path()) + "/Rechnung-\xE4\xF6\xFC.pdf";
    {
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "%PDF", 4), 4);
        ::close(fd);
    }
    QFile file;
    ASSERT_TRUE(RegularFile::openRaw(file, raw));
    EXPECT_EQ(file.readAll(), QByteArray("%PDF"));
}

} // namespace
