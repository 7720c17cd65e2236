// libFuzzer target of the in-place reader of stored records (KeyedArchiveFile): any file must be
// refused or read without a crash, hang or runaway allocation, and what it reads in place must
// be exactly what reading the whole file finds: the same "data" bytes and the same rest.
#include "FuzzArchiveObject.h"

#include "platform/archive/KeyedArchiveFile.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

KALVENTO_REGISTER_ARCHIVABLE(FuzzArchiveObject)

namespace {
// The input as a regular file without touching the disk.
int fileOf(const uint8_t *data, size_t size)
{
    const int fd = ::memfd_create("record", MFD_CLOEXEC);
    if (fd < 0)
        std::abort();
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0)
            std::abort();
        done += size_t(n);
    }
    return fd;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const int fd = fileOf(data, size);
    const QString path = QStringLiteral("/proc/self/fd/%1").arg(fd);
    // Read at once, and read in pieces with the data left on disk.
    for (const qint64 wholeReadLimit : {KeyedArchiveFile::DefaultWholeReadLimit, qint64(0)}) {
        KeyedArchiveFile file(wholeReadLimit);
        if (file.open(path, QLatin1StringView("data")) != KeyedArchiveFile::Status::Ready)
            continue;
        QByteArray streamed;
        if (!file.readData([&](const char *bytes, qsizetype n) { streamed.append(bytes, n); }, 4096))
            std::abort(); // nothing changed the file
        PlistDictionary whole = KeyedUnarchiver::unarchiveObjectWithFile(path).toDictionary();
        const PlistValue wholeData = whole.take(QStringLiteral("data"));
        if (!wholeData.isData() || wholeData.data() != streamed || PlistValue(whole) != file.root())
            std::abort();
    }
    ::close(fd);
    return 0;
}
