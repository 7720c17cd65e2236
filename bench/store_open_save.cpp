// Opening and saving an archive of 20,000 documents (about 4 KB of extracted text each), against
// libplist parsing and writing the same database in the same run. Targets: open at most 1.5x
// libplist's parse, save at most 1.5x its write. Opening and saving never read a stored record.
#include "BenchTiming.h"
#include "store/Document.h"
#include "store/FileWrapper.h"
#include "store/KalventoContainer.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"
#include "store/KalventoLogObject.h"
#include "store/KalventoPreferences.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>
#include <plist/plist.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {
// Must divide evenly by GroupCount: makeArchive adds DocumentCount / GroupCount records to each
// group, here 20000 / 20 = 1000. A remainder would be dropped, and the size check after each timed
// open would then abort.
constexpr int DocumentCount = 20000;
constexpr int GroupCount = 20;
constexpr int Rounds = 5;

// The best of `rounds` runs in milliseconds, stopping early once 20 s have gone by.
template<typename Work>
double bestOf(int rounds, Work &&run)
{
    return BenchTiming::bestMillisecondsOf(rounds, std::forward<Work>(run), 20.0);
}

// Adds whole words until the text holds at least 4000 UTF-16 units, so it can run over by one word
// and its space: from 3999 units, "Umsatzsteuer" ends it at 4012.
QString extractedText(QRandomGenerator &random)
{
    static const char *words[] = {"Rechnung", "Betrag", "Umsatzsteuer", "Lieferung", "Zahlung", "Konto",
                                  "invoice",  "total",  "Grüße",        "März",      "€",       "2024"};
    QString text;
    while (text.size() < 4000) {
        text += QString::fromUtf8(words[random.bounded(int(std::size(words)))]);
        text += QLatin1Char(' ');
    }
    return text;
}

// An archive saved at `package`, with a record folder per document.
void makeArchive(const QString &package)
{
    Document document;
    // The loop below uses container() and filesFileWrapper() without a null check, so both
    // preparing calls come first.
    document.createInitialData();
    document.checkForFilesWrapper();
    // A fixed seed gives the same texts on every run, which keeps timings of different runs
    // comparable.
    QRandomGenerator random(7);
    QList<std::shared_ptr<KalventoGroup>> groups;
    QList<std::shared_ptr<KalventoLogObject>> logs;
    for (int g = 0; g < GroupCount; ++g) {
        auto group = std::make_shared<KalventoGroup>();
        group->setGroupTitle(QStringLiteral("Group %1").arg(g));
        QList<std::shared_ptr<KalventoDocument>> documents;
        for (int d = 0; d < DocumentCount / GroupCount; ++d) {
            auto record = std::make_shared<KalventoDocument>();
            record->setName(QStringLiteral("Scan %1").arg(d));
            record->setTitle(record->name());
            record->setExtension(QStringLiteral("pdf"));
            record->setFileKind(QStringLiteral("PDF document"));
            // Matches the folder built below: the directory is named by the unique ID and holds
            // one file named like the record. The icon path is set too, but no icon file is added.
            record->setPath(QStringLiteral("Files/%1/%2").arg(record->uniqueID(), record->name()));
            record->setIconPath(record->path() + QStringLiteral(".png"));
            record->setString(QStringLiteral("0123456789abcdef0123456789abcdef"));
            // Unique only while a group has at most 1000 documents. Group 3, document 42 gets slip
            // number 3042 and file ID 1003042.
            record->setSlipNumber(QString::number(g * 1000 + d));
            record->setContentString(extractedText(random));
            record->setFileSize(123456.0);
            record->setTags({QStringLiteral("Steuer"), QStringLiteral("2024")});
            record->setFileID(QString::number(1000000 + g * 1000 + d));
            auto folder = FileWrapper::initDirectoryWithFileWrappers();
            folder->setPreferredFilename(record->uniqueID());
            folder->addRegularFileWithContents("record", record->name());
            document.filesFileWrapper()->addFileWrapper(folder);
            auto log = std::make_shared<KalventoLogObject>();
            // The log entry refers to its document by ID, not by pointer.
            log->setObjectUniqueID(record->uniqueID());
            log->setLogText(QStringLiteral("added"));
            logs.append(log);
            documents.append(record);
        }
        group->setDocuments(documents);
        groups.append(group);
    }
    document.container()->setGroups(groups);
    document.container()->setLogs(logs);
    // Starts as false, so a handler that is not called counts as a failed save. The handler writes
    // to this local variable and the test follows directly, so the result has to arrive before
    // saveDocumentAs returns.
    bool saved = false;
    document.saveDocumentAs(QUrl::fromLocalFile(package),
                            [&](const std::optional<DocumentError> &error) { saved = !error; });
    if (!saved) {
        std::fprintf(stderr, "could not write the archive\n");
        std::exit(1);
    }
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// One write call has to take all the bytes; a short write aborts like an error does, so no timing
// of an incomplete file is reported. The fsync makes the time include the flush to disk.
void writeSynced(const QString &path, const char *bytes, size_t size)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, bytes, size) != ssize_t(size) || ::fsync(fd) != 0)
        std::abort();
    ::close(fd);
}

// The data value under `key` of libplist's parse of a keyed archive of a dictionary.
plist_t rootValue(plist_t archive, const char *key)
{
    // A keyed archive is flat: objects sit in "$objects" and refer to each other by UID, an index
    // into that array. The root dictionary keeps its keys and values in two parallel arrays. If
    // entry 1 of NS.keys is UID 3 and object 3 is the wanted text, entry 1 of NS.objects, say UID
    // 9, makes object 9 the result.
    plist_t objects = plist_dict_get_item(archive, "$objects");
    plist_t top = plist_dict_get_item(plist_dict_get_item(archive, "$top"), "root");
    uint64_t rootIndex = 0;
    plist_get_uid_val(top, &rootIndex);
    plist_t root = plist_array_get_item(objects, uint32_t(rootIndex));
    plist_t keys = plist_dict_get_item(root, "NS.keys");
    plist_t values = plist_dict_get_item(root, "NS.objects");
    for (uint32_t i = 0; i < plist_array_get_size(keys); ++i) {
        uint64_t keyIndex = 0;
        plist_get_uid_val(plist_array_get_item(keys, i), &keyIndex);
        char *name = nullptr;
        // libplist hands out an allocated copy, which is freed right after the comparison, on a
        // match as well.
        plist_get_string_val(plist_array_get_item(objects, uint32_t(keyIndex)), &name);
        const bool found = name && std::strcmp(name, key) == 0;
        std::free(name);
        if (found) {
            uint64_t valueIndex = 0;
            plist_get_uid_val(plist_array_get_item(values, i), &valueIndex);
            // The node still belongs to the archive: callers must not free it, and it is valid
            // only until the archive is freed. Setting its value changes the archive itself.
            return plist_array_get_item(objects, uint32_t(valueIndex));
        }
    }
    return nullptr;
}
} // namespace

// The steps build on each other: the package is written once, the open rounds read it, and the
// document left by the last of them is the one that the save rounds write.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString package = dir.path() + QStringLiteral("/Bench.kvtdoc");
    const QString database = package + QStringLiteral("/Kalvento.kvtdb");
    std::printf("store open/save: %d documents in %d groups, ~4 KB of text each\n", DocumentCount, GroupCount);
    QElapsedTimer setup;
    setup.start();
    makeArchive(package);
    std::printf("  first save of the whole package (set-up): %.1f ms\n", double(setup.elapsed()));
    // Read before the save rounds replace the database, and used again below as the source of
    // libplist's write baseline.
    const QByteArray stored = readAll(database);
    std::printf("  database: %.1f MB\n", stored.size() / 1048576.0);

    // Taken after the set-up, so that only reads from here on count in the difference printed at
    // the end.
    const quint64 readsBefore = FileWrapper::contentsReadCount();
    std::unique_ptr<Document> opened;
    const double open = bestOf(Rounds, [&] {
        // From the second round on, this assignment also destroys the previous round's document
        // within the measured time.
        opened = std::make_unique<Document>();
        DocumentError error;
        if (!opened->readFromURL(QUrl::fromLocalFile(package), Document::typeName(), &error))
            std::abort();
        // A quick open that lost documents must not pass as a good time.
        if (opened->allDocuments().size() != DocumentCount)
            std::abort();
    });
    const double parse = bestOf(Rounds, [&] {
        // The same work in libplist: read the file, parse the database and the container data in it.
        const QByteArray bytes = readAll(database);
        plist_t outer = nullptr;
        plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &outer);
        char *company = nullptr;
        uint64_t length = 0;
        // The value of "companyData" is itself a complete binary archive, so it needs a second
        // parse. The call returns an allocated copy of the bytes, freed once the inner tree
        // exists.
        plist_get_data_val(rootValue(outer, "companyData"), &company, &length);
        plist_t inner = nullptr;
        plist_from_bin(company, uint32_t(length), &inner);
        if (!inner)
            std::abort();
        std::free(company);
        // Freeing both trees is part of the measured time.
        plist_free(inner);
        plist_free(outer);
    });

    // Runs once outside the timed work, so it adds to neither the open nor the save figure.
    opened->setParents();
    const double save = bestOf(Rounds, [&] {
        opened->container()->setContainerTitle(QStringLiteral("Edited"));
        // Starts as an error, and only a handler call without an error clears it. A save that
        // never reports back therefore aborts instead of being timed as a success.
        std::optional<DocumentError> failure = DocumentError();
        opened->saveDocument([&](const std::optional<DocumentError> &error) { failure = error; });
        if (failure)
            std::abort();
    });
    // libplist writing the same two archives and the file, flushed as ours is.
    plist_t outer = nullptr;
    // Both trees are parsed before the timing starts and reused in each round, so the baseline
    // measures only serialising, replacing the data value and the synced write.
    plist_from_bin(stored.constData(), uint32_t(stored.size()), &outer);
    char *company = nullptr;
    uint64_t length = 0;
    plist_get_data_val(rootValue(outer, "companyData"), &company, &length);
    plist_t inner = nullptr;
    plist_from_bin(company, uint32_t(length), &inner);
    std::free(company);
    const QString baselineFile = dir.path() + QStringLiteral("/baseline.bin");
    const double write = bestOf(Rounds, [&] {
        char *innerBytes = nullptr;
        uint32_t innerLength = 0;
        // The inner archive is serialised first because its bytes become a value of the outer one.
        // libplist copies them into the node, replacing those of the round before, so the buffer
        // can be freed at once.
        plist_to_bin(inner, &innerBytes, &innerLength);
        plist_set_data_val(rootValue(outer, "companyData"), innerBytes, innerLength);
        std::free(innerBytes);
        char *outerBytes = nullptr;
        uint32_t outerLength = 0;
        plist_to_bin(outer, &outerBytes, &outerLength);
        writeSynced(baselineFile, outerBytes, outerLength);
        std::free(outerBytes);
    });
    plist_free(inner);
    plist_free(outer);
    const quint64 recordReads = FileWrapper::contentsReadCount() - readsBefore;

    std::printf("  open  (Document::readFromURL):          %8.1f ms\n", open);
    std::printf("  libplist parse (file + both archives):  %8.1f ms\n", parse);
    // The targets are only printed: 150 ms against 100 ms shows 1.50, and a higher ratio still
    // ends with exit code 0.
    std::printf("  ratio open/parse:                       %8.2f  (target <= 1.50)\n", open / parse);
    std::printf("  save  (Document::saveDocument, fsync):  %8.1f ms\n", save);
    std::printf("  libplist write (both archives + fsync): %8.1f ms\n", write);
    std::printf("  ratio save/write:                       %8.2f  (target <= 1.50)\n", save / write);
    std::printf("  stored records read while opening and saving: %llu\n", (unsigned long long)recordReads);
    return 0;
}
