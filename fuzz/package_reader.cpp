// libFuzzer target of the package reader with the model classes: any database must be read or
// refused without a crash, hang or runaway allocation; a database that reads is written back,
// and what was written must read again and write the very same bytes (objects of unknown
// classes and dictionaries with keys that are not texts included).
#include "store/Document.h"
#include "store/FileWrapper.h"

#include <cstdint>
#include <cstdlib>

namespace {
std::shared_ptr<FileWrapper> packageWithDatabase(const QByteArray &database)
{
    auto package = FileWrapper::initDirectoryWithFileWrappers();
    package->addRegularFileWithContents(database, Document::databaseFileName());
    return package;
}

// Reads `database` into a new Document; its database as written again, or nothing.
std::optional<QByteArray> readAndWrite(const QByteArray &database)
{
    Document document;
    DocumentError error;
    if (!document.readFromFileWrapper(packageWithDatabase(database), Document::typeName(), &error))
        return std::nullopt;
    const std::shared_ptr<FileWrapper> written = document.fileWrapperOfType(Document::typeName(), &error);
    if (!written)
        std::abort(); // what was read can always be written
    const std::shared_ptr<FileWrapper> file = written->fileWrapperNamed(Document::databaseFileName());
    if (!file)
        std::abort();
    return file->regularFileContents();
}

const bool configured = [] {
    // A lock held elsewhere is taken over without asking; nothing ends the process.
    Document::setLockAlertHandler([](const Document::LockAlert &) { return Document::LockAnswer::TakeOver; });
    Document::setQuitHandler({});
    return true;
}();
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QByteArray> first = readAndWrite(input);
    if (!first)
        return 0;
    const std::optional<QByteArray> second = readAndWrite(*first);
    if (!second || *second != *first)
        std::abort();
    return 0;
}
