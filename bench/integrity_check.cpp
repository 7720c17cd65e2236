// Integrity check of a large archive: 2,000 stored records holding 2 GB in all, validated as the
// document-info popover does it, against md5sum over the same source files in the same run.
// Goals: the whole validation at most 0.35x md5sum's time on an 8-core machine (records are
// hashed in parallel where they lie in their mapped files), and one record's test at most 1.1x
// a plain MD5 over its bytes in memory. Every figure is the best of three runs, with the files
// in the page cache. The generated data is deleted afterwards.
#include "BenchTiming.h"
#include "app/mainview/popovers/DocumentInfo_Popover.h"
#include "platform/QXDispatch.h"
#include "platform/archive/KeyedArchiver.h"
#include "store/Document.h"
#include "store/IntegrityValidation.h"
#include "store/KalventoContainer.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"
#include "store/KalventoPreferences.h"
#include "store/Seal.h"
#include "store/StoredFileRecord.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {
constexpr int kRecords = 2000;
constexpr qint64 kTotalBytes = 2'000'000'000;

// Sizes between 0.5 and 1.5 MB that add up to the total exactly.
qint64 sizeOf(int index)
{
    const qint64 mean = kTotalBytes / kRecords;
    const qint64 swing = (qint64(index / 2) * 7919) % (mean / 2);
    return index % 2 == 0 ? mean + swing : mean - swing;
}

QByteArray contents(int index, qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint64 state = 0x9E3779B97F4A7C15ull * quint64(index + 1);
    char *out = bytes.data();
    for (qint64 at = 0; at < size; at += 8) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const qint64 n = std::min<qint64>(8, size - at);
        std::memcpy(out + at, &state, size_t(n));
    }
    return bytes;
}

using BenchTiming::bestSecondsOf;

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/kalvento-bench-XXXXXX"));
    if (!home.isValid())
        return 2;
    // The benchmark never touches the real user's files.
    const QByteArray homePath = home.path().toUtf8();
    qputenv("HOME", homePath);
    qputenv("XDG_CONFIG_HOME", homePath + "/.config");
    qputenv("XDG_CACHE_HOME", homePath + "/.cache");
    qputenv("XDG_DATA_HOME", homePath + "/.local/share");
    qputenv("XDG_RUNTIME_DIR", homePath + "/runtime");
    QDir().mkpath(home.path() + QStringLiteral("/runtime"));
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QString sources = home.path() + QStringLiteral("/sources");
    const QString package = home.path() + QStringLiteral("/Bench.kvtdoc");
    QDir().mkpath(sources);

    std::printf("Generating %d records, %.2f GB in all...\n", kRecords, double(kTotalBytes) / 1e9);
    Document built;
    built.createInitialData();
    auto group = std::make_shared<KalventoGroup>();
    QList<std::shared_ptr<KalventoDocument>> items;
    QStringList sourcePaths;
    QList<QByteArray> records;
    for (int i = 0; i < kRecords; ++i) {
        auto item = std::make_shared<KalventoDocument>();
        const QString name = QStringLiteral("Scan-%1").arg(i, 4, 10, QLatin1Char('0'));
        item->setName(name);
        item->setExtension(QStringLiteral("pdf"));
        item->setPath(QStringLiteral("Files/%1/%2").arg(item->uniqueID(), name));
        items.append(item);
    }
    group->setDocuments(items);
    built.container()->setGroups({group});
    built.setParents();
    bool saved = false;
    built.saveToURL(QUrl::fromLocalFile(package), Document::typeName(), Document::SaveOperation::SaveAs,
                    [&](const std::optional<DocumentError> &error) { saved = !error; });
    if (!saved) {
        std::fprintf(stderr, "Cannot save the archive\n");
        return 1;
    }
    // The records go straight to disk: 2 GB are never held by wrappers.
    for (int i = 0; i < kRecords; ++i) {
        const QByteArray bytes = contents(i, sizeOf(i));
        const QString source = sources + QStringLiteral("/%1.pdf").arg(items[i]->name());
        const QString record = package + QLatin1Char('/') + items[i]->path();
        QDir().mkpath(QFileInfo(record).absolutePath());
        const QByteArray archived =
            KeyedArchiver::archivedDataWithRootObject(StoredFileRecord::rootObject(bytes, QByteArray(), QByteArray()));
        if (!writeFile(source, bytes) || !writeFile(record, archived)) {
            std::fprintf(stderr, "Cannot write the data\n");
            return 1;
        }
        items[i]->setString(*Seal::sealOfData(bytes, built.string()));
        sourcePaths.append(source);
    }
    // Saved again with the seals, then opened as a user would.
    built.saveToURL(QUrl::fromLocalFile(package), Document::typeName(), Document::SaveOperation::Save,
                    [&](const std::optional<DocumentError> &error) { saved = !error; });
    Document opened;
    DocumentError error;
    if (!saved || !opened.readFromURL(QUrl::fromLocalFile(package), Document::typeName(), &error)) {
        std::fprintf(stderr, "Cannot reopen the archive\n");
        return 1;
    }
    opened.setParents();
    opened.preferences()->setValidationPosssible(true);

    const double md5sum = bestSecondsOf(3, [&] {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(QStringLiteral("md5sum"), sourcePaths);
        process.waitForFinished(-1);
    });

    bool valid = true;
    const double validation = bestSecondsOf(3, [&] {
        IntegrityValidation check(&opened);
        check.startValidation();
        QXDispatch::sharedQueues()->waitUntilIdle();
        valid = valid && check.isDataInteger();
    });

    // The check as the document-info popover starts it, with the event loop turning meanwhile:
    // its longest pause shows whether the window would stall.
    qint64 longestStall = 0;
    const double popoverCheck = bestSecondsOf(3, [&] {
        DocumentInfo_Popover popover;
        popover.setDocument(&opened);
        popover.view();
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout,
                         [&] { longestStall = std::max(longestStall, sinceTick.restart()); });
        QEventLoop loop;
        QObject::connect(popover.validation(), &IntegrityValidation::isValidatingChanged, &loop, [&] {
            if (!popover.validation()->isValidating())
                loop.quit();
        });
        sinceTick.start();
        ticker.start();
        popover.popoverViewActions();
        loop.exec();
        valid = valid && popover.validation()->isDataInteger();
    });

    // One record of about 1 MB, its test against a plain MD5 of the same bytes in memory.
    const auto item = opened.allDocuments().value(0);
    const QString recordPath = package + QLatin1Char('/') + item->path();
    const QByteArray bytes = contents(0, sizeOf(0));
    constexpr int kRepeats = 200;
    const double plain = bestSecondsOf(3, [&] {
        for (int i = 0; i < kRepeats; ++i)
            (void)Seal::md5String(bytes);
    });
    const double single = bestSecondsOf(3, [&] {
        for (int i = 0; i < kRepeats; ++i)
            valid = valid && StoredFileRecord::test(recordPath, item->string(), opened.string()) ==
                                 StoredFileRecord::State::Valid;
    });

    std::printf("hashing threads:            %d\n", IntegrityValidation::maximumHashingThreads());
    std::printf("md5sum over the sources:    %.3f s\n", md5sum);
    std::printf("whole validation:           %.3f s\n", validation);
    std::printf("ratio validation / md5sum:  %.3f (goal <= 0.35 on 8 cores)\n", validation / md5sum);
    std::printf("check from the info popover: %.3f s\n", popoverCheck);
    std::printf("ratio popover check / md5sum: %.3f (goal <= 0.35 on 8 cores)\n", popoverCheck / md5sum);
    std::printf("longest event-loop pause:   %lld ms (goal < 100)\n", static_cast<long long>(longestStall));
    std::printf("plain MD5 of one record:    %.3f ms\n", plain / kRepeats * 1e3);
    std::printf("test of one record:         %.3f ms\n", single / kRepeats * 1e3);
    std::printf("ratio record test / MD5:    %.3f (goal <= 1.1)\n", single / plain);
    if (!valid) {
        std::fprintf(stderr, "The archive did not validate\n");
        return 1;
    }
    return 0;
}
