// A crafted package may hold a FIFO where a file is expected; no read of it may wait.
#include "platform/archive/KeyedUnarchiver.h"
#include "store/FileWrapper.h"
#include "store/StoredFileRecord.h"
#include "support/BlockingFifo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The order matters: the package is listed while Database is still a regular file, and only then
// is the path replaced. The inner scope closes the file, so its bytes are written before the
// listing.
TEST(PackageFifo, AFileSwappedForAFifoAfterTheListingIsNotRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Database"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("bytes");
    }
    const std::shared_ptr<FileWrapper> package = FileWrapper::initWithPath(dir.path());
    ASSERT_TRUE(package);
    const std::shared_ptr<FileWrapper> listed = package->fileWrapperNamed(QStringLiteral("Database"));
    ASSERT_TRUE(listed && listed->isRegularFile());
    ASSERT_TRUE(QFile::remove(path));
    const BlockingFifo fifo(path);
    ASSERT_TRUE(fifo.isValid());

    // The wrapper still remembers a regular file, so the check has to happen again at reading
    // time. The next two readers go straight to the path.
    EXPECT_TRUE(listed->regularFileContents().isEmpty());
    EXPECT_TRUE(KeyedUnarchiver::unarchiveObjectWithFile(path).isNil());
    EXPECT_FALSE(StoredFileRecord::read(path));
    EXPECT_FALSE(fifo.releasedAReader());
}

} // namespace
