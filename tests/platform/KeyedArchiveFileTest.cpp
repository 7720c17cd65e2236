/*
 * Tests reading one large data value of a keyed archive in pieces while the rest of the record is
 * decoded as usual. Each test writes a record to a temporary directory, opens it with the key of
 * that value, and reads only after open() has answered Ready. The streamed bytes are compared by
 * MD5 with the source and with the whole-file reader. Other tests cover records that must be
 * refused and files that change between opening and reading.
 */
#include "platform/archive/KeyedArchiveFile.h"
#include "platform/archive/KeyedUnarchiver.h"
#include "support/CraftedRecord.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
using Status = KeyedArchiveFile::Status;

// Repeatable bytes: the same seed gives the same data, so a failure can be reproduced. The top 8
// bits of each generated number are used.
QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (qsizetype at = 0; at < size; ++at)
        bytes[at] = char(random.generate() >> 24);
    return bytes;
}

class KeyedArchiveFileTest : public ::testing::Test
{
protected:
    // Writes a record and returns its path. A second write under the same name replaces the file,
    // which the loops below rely on. The checks are EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("record"))
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    }

    // What the whole-file reader finds under "data", as the MD5 the seal test takes of it.
    static QByteArray wholeReadDigest(const QString &path)
    {
        const PlistValue data = KeyedUnarchiver::unarchiveObjectWithFile(path)[QStringLiteral("data")];
        // An empty result never equals a real MD5, which has 16 bytes, so a missing value cannot
        // pass as a match.
        return data.isData() ? QCryptographicHash::hash(data.data(), QCryptographicHash::Md5) : QByteArray();
    }

    // Feeds the pieces to the hash in the order they arrive. After an interrupted read the digest
    // covers only what came through, so callers who care must look at complete.
    static QByteArray streamedDigest(const KeyedArchiveFile &file, qsizetype pieceSize, bool *complete = nullptr)
    {
        QCryptographicHash hash(QCryptographicHash::Md5);
        const bool done = file.readData(
            [&](const char *bytes, qsizetype size) {
                hash.addData({bytes, size});
            },
            pieceSize);
        if (complete)
            *complete = done;
        return hash.result();
    }

    QTemporaryDir m_dir;
};

// Sizes around the piece size, a record with no bytes at all, and the NSMutableData form whose
// bytes sit under "NS.data" of an instance.
struct Shape
{
    const char *name;
    qsizetype size;
    bool mutableData;
    qsizetype pieceSize;
};

void PrintTo(const Shape &s, std::ostream *os)
{
    *os << s.name;
}

class StreamedBytes : public KeyedArchiveFileTest, public ::testing::WithParamInterface<Shape>
{};

TEST_P(StreamedBytes, EqualTheWholeReadAndLeaveTheRestDecoded)
{
    const Shape shape = GetParam();
    // The size doubles as the seed, so each shape has its own repeatable content.
    const QByteArray data = randomBytes(shape.size, quint32(shape.size));
    const QString path = write(CraftedRecord::bytes(data, shape.mutableData));

    // Read at once, and with the data left on disk.
    for (const qint64 wholeReadLimit : {KeyedArchiveFile::DefaultWholeReadLimit, qint64(0)}) {
        // Shows in a failure message which of the two ways of reading was in use.
        SCOPED_TRACE(wholeReadLimit);
        KeyedArchiveFile file(wholeReadLimit);
        ASSERT_EQ(file.open(path, QLatin1StringView("data")), Status::Ready);
        EXPECT_EQ(file.dataSize(), data.size());
        bool complete = false;
        const QByteArray digest = streamedDigest(file, shape.pieceSize, &complete);
        EXPECT_TRUE(complete);
        EXPECT_EQ(digest, QCryptographicHash::hash(data, QCryptographicHash::Md5));
        // Both readers must agree, not just the streamed one with the source data.
        EXPECT_EQ(digest, wholeReadDigest(path));
        // The rest of the record comes back as the whole read gives it, without "data".
        EXPECT_FALSE(file.root().toDictionary().contains(QStringLiteral("data")));
        // These small values stand beside the large one in the crafted record, and show that
        // leaving "data" out does not disturb its neighbours.
        EXPECT_EQ(file.root()[QStringLiteral("quickLook")].data(), QByteArray(300, 'q'));
        EXPECT_EQ(file.root()[QStringLiteral("fileIcon")].data(), QByteArray(200, 'i'));
    }
}

// With pieces of 1 MiB (1 << 20), ManyPieces makes three full pieces and a last one of 17 bytes.
// OnePieceExactly ends right on a piece boundary, and NoBytes must still count as complete.
INSTANTIATE_TEST_SUITE_P(Shapes, StreamedBytes,
                         ::testing::Values(Shape{"NoBytes", 0, false, 1 << 20}, Shape{"FewBytes", 14, false, 1 << 20},
                                           Shape{"OnePieceExactly", 4096, false, 4096},
                                           Shape{"ManyPieces", 3 * 1024 * 1024 + 17, false, 1 << 20},
                                           Shape{"ReadInPiecesFromTheFile", CraftedRecord::LargeDataSize + 3, false,
                                                 1 << 20},
                                           Shape{"MutableDataInstance", 70000, true, 4096}),
                         [](const ::testing::TestParamInfo<Shape> &info) { return std::string(info.param.name); });

class CraftedRecords : public KeyedArchiveFileTest, public ::testing::WithParamInterface<CraftedRecord::Case>
{};

// Whatever a crafted record claims, the in-place reader refuses it (the whole-file reader then
// decides) and reads nothing of it.
TEST_P(CraftedRecords, AreRefusedAndNothingIsRead)
{
    const QByteArray data = randomBytes(CraftedRecord::SmallDataSize, 5);
    QByteArray archive = CraftedRecord::bytes(data);
    const CraftedRecord::Layout layout(archive, data.size());
    // Makes sure the intact archive has the parts that the cases tamper with; otherwise a refusal
    // could have some other cause.
    ASSERT_NE(layout.dataRef, BinaryPlistReader::Invalid);
    ASSERT_NE(layout.rootRef, BinaryPlistReader::Invalid);
    // Changes the archive bytes in place, so this has to come before the file is written.
    GetParam().craft(archive, data.size());
    const QString path = write(archive);
    // Read at once, and with the data left on disk.
    for (const qint64 wholeReadLimit : {KeyedArchiveFile::DefaultWholeReadLimit, qint64(0)}) {
        KeyedArchiveFile file(wholeReadLimit);
        // Which refusal it is does not matter here, only that the record is not Ready. Root and
        // data must then give nothing.
        EXPECT_NE(file.open(path, QLatin1StringView("data")), Status::Ready) << wholeReadLimit;
        EXPECT_TRUE(file.root().isNil());
        EXPECT_FALSE(file.readData([](const char *, qsizetype) { FAIL() << "no bytes of a refused record"; }));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CraftedRecords, ::testing::ValuesIn(CraftedRecord::cases()),
                         [](const ::testing::TestParamInfo<CraftedRecord::Case> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(KeyedArchiveFileTest, ARecordTruncatedWhileItsDataIsReadIsIncomplete)
{
    // The small and the large record are both tried; the number of pieces is checked only for the
    // large one.
    for (const qsizetype size : {CraftedRecord::SmallDataSize, CraftedRecord::LargeDataSize}) {
        const QByteArray data = randomBytes(size, 3);
        const QString path = write(CraftedRecord::bytes(data));
        KeyedArchiveFile file;
        ASSERT_EQ(file.open(path, QLatin1StringView("data")), Status::Ready);

        int pieces = 0;
        const bool complete = file.readData(
            [&](const char *, qsizetype) {
                if (++pieces == 1) { // another program cuts the file after the first piece
                    // Keeps the first 4106 bytes of the data: the first piece of 4096 is whole,
                    // and the second finds only 10 bytes.
                    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), file.dataOffset() + 4096 + 10), 0);
                }
            },
            4096);
        EXPECT_FALSE(complete) << size;
        if (size == CraftedRecord::LargeDataSize) {
            EXPECT_EQ(pieces, 1) << "reading stops at the short read";
        }
    }
}

TEST_F(KeyedArchiveFileTest, ARecordThatGrowsOrShrinksAfterOpeningIsIncomplete)
{
    const QByteArray data = randomBytes(10000, 4);
    // Growing by 7 bytes leaves the data itself intact, so that case is noticed only if the change
    // of the file is, not through a short read.
    for (const qint64 change : {qint64(7), qint64(-7)}) {
        const QString path = write(CraftedRecord::bytes(data));
        KeyedArchiveFile file;
        ASSERT_EQ(file.open(path, QLatin1StringView("data")), Status::Ready);
        ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), QFileInfo(path).size() + change), 0);
        EXPECT_FALSE(file.readData([](const char *, qsizetype) {})) << change;
    }
}

TEST_F(KeyedArchiveFileTest, AKeyThatIsNotThereOrHoldsNoDataIsNotInPlace)
{
    const QString path = write(CraftedRecord::bytes("abc"));
    KeyedArchiveFile file;
    // A key that is absent and, below, a key that holds a string give the same answer. The same
    // object is used for both, so a refused open() must not get in the way of the next.
    EXPECT_EQ(file.open(path, QLatin1StringView("nothing")), Status::NotInPlace);
    const QString text = write(KeyedArchiver::archivedDataWithRootObject(
                                   PlistValue(PlistDictionary{{QStringLiteral("data"), PlistValue("text")}})),
                               QStringLiteral("text"));
    EXPECT_EQ(file.open(text, QLatin1StringView("data")), Status::NotInPlace);
}

// An index set reads the bytes of its range data, which might be the value left on disk.
TEST_F(KeyedArchiveFileTest, ARecordHoldingAnIndexSetIsReadWhole)
{
    PlistDictionary root = CraftedRecord::rootObject("abc").toDictionary();
    // The index set sits under a key of its own; its mere presence in the record is enough for the
    // refusal.
    root.insert(QStringLiteral("selection"), PlistValue(IndexSet::fromIndexes({1, 5, 9})));
    const QString path = write(KeyedArchiver::archivedDataWithRootObject(PlistValue(root, false)));
    KeyedArchiveFile file;
    EXPECT_EQ(file.open(path, QLatin1StringView("data")), Status::NotInPlace);
}

TEST_F(KeyedArchiveFileTest, OnlyRegularFilesAreOpened)
{
    KeyedArchiveFile file;
    // A directory exists but is not a regular file, and is answered like a path where there is
    // nothing.
    EXPECT_EQ(file.open(m_dir.path(), QLatin1StringView("data")), Status::Unreadable);
    EXPECT_EQ(file.open(m_dir.filePath(QStringLiteral("absent")), QLatin1StringView("data")), Status::Unreadable);
}

} // namespace
