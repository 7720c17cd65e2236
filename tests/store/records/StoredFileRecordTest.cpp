/*
 * Checks that a stored record is accepted only when it matches its seal, and what the images, log
 * texts and file copies show in either case. The damage suite alters an opened archive and looks
 * at the item's answers, while the verdict suite writes crafted record files and holds the
 * streaming functions to the result of reading the whole record. The copy tests share one cache
 * folder and a hand-driven clock, so their fixture clears the folder before each test and lets
 * delayed work finish after it. The remaining tests cover hashing, fallback images and the exact
 * text output.
 */
#include "store/records/RecordsFixture.h"
#include "support/CraftedRecord.h"

#include "localisation/QXLocalizationDictionary.h"
#include "platform/Clock.h"
#include "platform/ExtendedAttributes.h"
#include "platform/archive/KeyedArchiveFile.h"
#include "platform/archive/KeyedArchiver.h"
#include "store/CopiesFolder.h"
#include "store/Document.h"
#include "store/KalventoDocument.h"
#include "store/KalventoDocumentRecord.h"
#include "store/KalventoGroup.h"
#include "store/KalventoPreferences.h"
#include "store/Seal.h"
#include "store/StoredFileRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace {
using Record = KalventoDocumentRecord;

// A file that cannot be opened gives the same empty result as an empty file, so callers compare
// with bytes that are not empty.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each call gives an equal list, so tests can take the expected bytes from it again. The bytes
// start with the name because changeOneByte() searches for it.
QList<RecordsFixture::File> invoiceFiles()
{
    return {{QStringLiteral("Invoice-2024-017"), QStringLiteral("pdf"), "Invoice-2024-017 %PDF-1.4 total 119.00 EUR"}};
}

// One way a stored record can stop matching its seal, and what the record operations then show.
struct DamageCase
{
    // Becomes the last part of the test name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char *name;
    // Runs after the archive was opened, so it may change files on disk as well as the item or
    // document in memory.
    std::function<void(RecordsFixture &)> damage;
    bool corrupted;
};

// GoogleTest finds this overload by argument type and prints the case name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const DamageCase &c, std::ostream *os)
{
    *os << c.name;
}

class RecordDamage : public ::testing::TestWithParam<DamageCase>
{};

TEST_P(RecordDamage, SealTestImagesAndStateLine)
{
    RecordsFixture archive(invoiceFiles());
    GetParam().damage(archive);
    const auto item = archive.documentAt(0);

    EXPECT_EQ(item->isFileCorrupted(), GetParam().corrupted);
    // The state is the fifth line, after ID, date added, slip number and file. With fewer lines
    // value(4) gives an empty string, which fails the comparisons below instead of reading out of
    // range.
    const QString stateLine = item->logText().split(QLatin1Char('\n')).value(4);
    if (GetParam().corrupted) {
        EXPECT_EQ(item->quickLook(), Record::errorImage());
        EXPECT_EQ(item->fileIcon(), Record::errorImage());
        EXPECT_EQ(stateLine, QStringLiteral("\t%1:\t\t\t\u2717 (%2)")
                                 .arg(localizedString(QStringLiteral("LOG_STATE")),
                                      localizedString(QStringLiteral("LOG_CORRUPTED"))));
    } else {
        EXPECT_EQ(item->quickLook(), QImage::fromData(RecordsFixture::thumbnailPng()));
        EXPECT_EQ(item->fileIcon(), QImage::fromData(RecordsFixture::iconPng()));
        EXPECT_EQ(stateLine,
                  QStringLiteral("\t%1:\t\t\t\u2713 (%2)")
                      .arg(localizedString(QStringLiteral("LOG_STATE")), localizedString(QStringLiteral("LOG_VALID"))));
    }
    // The valid mark of logTextNew never depends on the record.
    EXPECT_TRUE(item->logTextNew().contains(QChar(0x2713)));
}

// Every case but Intact expects a corrupted item. The first ones damage the record file, the next
// ones leave it alone and change the seal or the integrity text in memory, and the last three lead
// the path out of the package. SealInUpperCase expects the comparison of seals to mind letter
// case.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordDamage,
    ::testing::Values(
        DamageCase{"Intact", [](RecordsFixture &) {}, false},
        DamageCase{"OneChangedByte", [](RecordsFixture &a) { a.changeOneByte(0); }, true},
        DamageCase{"RecordDirectoryRemoved", [](RecordsFixture &a) { a.removeRecordDirectory(0); }, true},
        DamageCase{"TruncatedRecord", [](RecordsFixture &a) { a.truncateRecord(0); }, true},
        DamageCase{"RecordWithoutData",
                   [](RecordsFixture &a) {
                       // Replaces the record with a well-formed archive that has no "data" entry,
                       // so the case turns on the absent bytes and not on an archive that cannot
                       // be parsed.
                       KeyedArchiver::archiveRootObjectToFile(
                           PlistValue(PlistDictionary{{QStringLiteral("quickLook"), PlistValue(QByteArray("x"))}}),
                           a.recordPath(0));
                   },
                   true},
        DamageCase{"SealInUpperCase",
                   [](RecordsFixture &a) { a.documentAt(0)->setString(a.documentAt(0)->string().toUpper()); }, true},
        DamageCase{"SealMissing", [](RecordsFixture &a) { a.documentAt(0)->setString(QString()); }, true},
        DamageCase{"OtherIntegrityText",
                   [](RecordsFixture &a) { a.document().setString(QStringLiteral("Another-Integrity-Text")); }, true},
        DamageCase{"PathWithDotDot",
                   [](RecordsFixture &a) {
                       // A sealed record outside the package is never read.
                       RecordsFixture::writeRecord(a.folder() + QStringLiteral("/Outside/Invoice-2024-017"),
                                                   invoiceFiles()[0].bytes);
                       // Seen from the package, ".." is the temporary folder, so this path leads
                       // to the record just written. Its bytes match the seal, which leaves the
                       // location as the only reason for the corrupted verdict.
                       a.documentAt(0)->setPath(QStringLiteral("../Outside/Invoice-2024-017"));
                   },
                   true},
        DamageCase{"AbsolutePath",
                   [](RecordsFixture &a) {
                       const QString outside = a.folder() + QStringLiteral("/Outside/Invoice-2024-017");
                       RecordsFixture::writeRecord(outside, invoiceFiles()[0].bytes);
                       // Again a record with matching bytes, this time named by its full path
                       // instead of one relative to the package.
                       a.documentAt(0)->setPath(outside);
                   },
                   true},
        DamageCase{"RecordDirectoryLinksOut",
                   [](RecordsFixture &a) {
                       // Worked out before the folder is removed, because the link must take
                       // exactly its place. The item's path stays unchanged and still looks as if
                       // it lay inside the package; only following the link leads to the matching
                       // record in Outside.
                       const QString directory = QFileInfo(a.recordPath(0)).absolutePath();
                       RecordsFixture::writeRecord(a.folder() + QStringLiteral("/Outside/Invoice-2024-017"),
                                                   invoiceFiles()[0].bytes);
                       QDir(directory).removeRecursively();
                       QFile::link(a.folder() + QStringLiteral("/Outside"), directory);
                   },
                   true}),
    [](const ::testing::TestParamInfo<DamageCase> &info) { return std::string(info.param.name); });

TEST(StoredFileRecord, HashesTheDataWhereItLiesInTheReadRecord)
{
    RecordsFixture archive(invoiceFiles());
    const std::optional<StoredFileRecord> record = StoredFileRecord::read(archive.recordPath(0));
    ASSERT_TRUE(record);
    const std::optional<QByteArray> data = record->data();
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, invoiceFiles()[0].bytes);
    // A view into the record's buffer has no heap block of its own.
    QByteArray view = *data;
    // data_ptr() is a non-const member, hence the copy, which shares the pointer without
    // detaching. Such a view is valid only as long as the buffer it points into, so record must
    // outlive it.
    EXPECT_EQ(view.data_ptr().d_ptr(), nullptr);
    EXPECT_EQ(record->test(archive.documentAt(0)->string(), archive.document().string()),
              StoredFileRecord::State::Valid);
}

// The seal test hashes "data" from the file in pieces; its verdict is the one of reading the
// record whole, for intact, crafted and damaged records alike.
class SealTestVerdict : public ::testing::TestWithParam<CraftedRecord::Case>
{
protected:
    void verdictsOfOneSize(qsizetype size);
};

TEST_P(SealTestVerdict, EqualsTheWholeReadVerdict)
{
    // If an ASSERT fails for one size, only the helper returns, and the other size is still
    // tested. The trace set in the helper names the size in failure messages.
    for (const qsizetype size : {CraftedRecord::SmallDataSize, CraftedRecord::LargeDataSize})
        verdictsOfOneSize(size);
}

void SealTestVerdict::verdictsOfOneSize(qsizetype size)
{
    SCOPED_TRACE(size);
    QTemporaryDir folder;
    // The pattern has 9 bytes, and one extra repeat makes up for the rounded division: for size 20
    // it is repeated 3 times to 27 bytes and then cut to 20.
    const QByteArray data = QByteArray("%PDF-1.4 ").repeated(size / 9 + 1).left(size);
    const QString integrityText = Seal::defaultIntegrityText();
    // Taken from the unaltered data before craft() edits the archive, so a changed data byte no
    // longer fits the seal.
    const QString seal = *Seal::sealOfData(data, integrityText);
    QByteArray archive = CraftedRecord::bytes(data);
    GetParam().craft(archive, data.size());
    const QString path = folder.filePath(QStringLiteral("record"));
    {
        // The inner scope closes the file, so buffered bytes are on disk before the record is read
        // back.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(archive);
    }
    // The whole read is the yardstick: crafted cases carry no fixed verdict, and a record that
    // cannot be read counts as Unreadable.
    const std::optional<StoredFileRecord> whole = StoredFileRecord::read(path);
    const StoredFileRecord::State expected =
        whole ? whole->test(seal, integrityText) : StoredFileRecord::State::Unreadable;
    EXPECT_EQ(StoredFileRecord::test(path, seal, integrityText), expected);
    // Pins one verdict down, since otherwise both ways could agree on the same wrong answer and
    // still pass.
    if (std::string(GetParam().name) == "Intact") {
        EXPECT_EQ(expected, StoredFileRecord::State::Valid);
    }
    // The roads that take the record's bytes or its icon see what the whole read sees.
    const std::optional<QByteArray> wholeData = whole ? whole->data() : std::nullopt;
    // Two empty optionals are equal, so where the whole read finds no data, dataOf() must return
    // none either.
    EXPECT_EQ(StoredFileRecord::dataOf(path), wholeData);
    const std::optional<StoredFileRecord> valid = StoredFileRecord::readValidWithoutData(path, seal, integrityText);
    EXPECT_EQ(valid.has_value(), expected == StoredFileRecord::State::Valid);
    if (valid) {
        // The data took part in the seal test but is not kept in the returned record, while the
        // icon is.
        EXPECT_FALSE(valid->data());
        EXPECT_EQ(valid->fileIconData(), whole->fileIconData());
    }
}

// OneChangedDataByte turns the first "%PDF" into "%PDX" and keeps the length, so the structure of
// the archive stays intact and only the seal can tell. Names must also differ from those in
// CraftedRecord::cases().
INSTANTIATE_TEST_SUITE_P(
    Cases, SealTestVerdict,
    ::testing::ValuesIn(QList<CraftedRecord::Case>{
                            {"Intact", [](QByteArray &, qsizetype) {}},
                            {"OneChangedDataByte", [](QByteArray &a, qsizetype) { a[a.indexOf("%PDF") + 3] = 'X'; }}} +
                        CraftedRecord::cases()),
    [](const ::testing::TestParamInfo<CraftedRecord::Case> &info) { return std::string(info.param.name); });

TEST(StoredFileRecord, TheSealTestFindsAStoredRecordsDataInPlace)
{
    RecordsFixture archive(invoiceFiles());
    KeyedArchiveFile file;
    // "data" names the entry that readData() hands to the callback; the other entries, such as the
    // icon, are reached through root().
    ASSERT_EQ(file.open(archive.recordPath(0), QLatin1StringView("data")), KeyedArchiveFile::Status::Ready);
    // Pieces are joined in the order they arrive, so the test does not depend on how many there
    // are.
    QByteArray streamed;
    EXPECT_TRUE(file.readData([&](const char *bytes, qsizetype size) { streamed.append(bytes, size); }));
    EXPECT_EQ(streamed, invoiceFiles()[0].bytes);
    EXPECT_EQ(file.root()[StoredFileRecord::fileIconKey()].data(), RecordsFixture::iconPng());
}

TEST(StoredFileRecord, StreamedSealEqualsTheSealOfTheWholeBytes)
{
    const QString integrityText = Seal::defaultIntegrityText();
    // Covers no data at all, a single byte, exactly 1 MiB and one byte more. For size 0 the loop
    // below adds nothing, and the untouched digest must still give the seal of empty data.
    for (const qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(1 << 20), qsizetype((1 << 20) + 1)}) {
        QByteArray data(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            data[i] = char((i * 7919) >> 3);
        Md5Digest digest;
        // 4093 is no multiple of MD5's 64-byte block, so pieces end in the middle of blocks. For 1
        // MiB that makes 256 full pieces and a last one of 768 bytes, which std::min keeps inside
        // the buffer.
        for (qsizetype at = 0; at < size; at += 4093)
            digest.add(data.constData() + at, std::min<qsizetype>(4093, size - at));
        EXPECT_EQ(Seal::sealOfDigest(digest.hexText(), integrityText), Seal::sealOfData(data, integrityText)) << size;
    }
}

TEST(StoredFileRecord, PathsOfAnUntitledArchiveAreEmpty)
{
    // This item belongs to no opened package, so its relative path has nothing to be resolved
    // against. The URLs and paths come out empty, and the item counts as corrupted.
    KalventoDocument loose;
    loose.setPath(QStringLiteral("Files/A/B"));
    EXPECT_TRUE(loose.fileURL().isEmpty());
    EXPECT_TRUE(loose.isFileCorrupted());
    EXPECT_EQ(loose.quickLook(), Record::errorImage());
    EXPECT_TRUE(loose.previewItemURL().isEmpty());
    EXPECT_TRUE(loose.fileRepresentationPath().isEmpty());
}

TEST(StoredFileRecord, ThumbnailMissingFallsBackToTheDefaultIcon)
{
    RecordsFixture archive(invoiceFiles());
    const auto item = archive.documentAt(0);
    // Only the image beside the record goes; the record still matches its seal. That is why the
    // default icon is expected here and not the error image.
    ASSERT_TRUE(QFile::remove(archive.packagePath() + QLatin1Char('/') + item->iconPath()));
    // Two null images compare equal, so without this check the comparison below could pass with no
    // image loaded.
    EXPECT_FALSE(Record::defaultFileIcon().isNull());
    EXPECT_EQ(item->quickLook(), Record::defaultFileIcon());
}

TEST(StoredFileRecord, BundleImagesArePresent)
{
    EXPECT_FALSE(Record::errorImage().isNull());
    EXPECT_FALSE(Record::defaultFileIcon().isNull());
    EXPECT_NE(Record::errorImage(), Record::defaultFileIcon());
}

// Copies of stored files

class CopiesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder lies outside the fixture's temporary directory and outlives a test, so copies
        // left by an earlier one are cleared first.
        QDir(CopiesFolder::applicationSupportDirectory()).removeRecursively();
        Clock::setCurrent(&m_clock);
    }
    void TearDown() override
    {
        // Runs tag writing that is still waiting while the test clock is current, before the clock
        // is taken away and destroyed. The archive of the test body no longer exists at this
        // point.
        m_clock.advance(10);
        Clock::setCurrent(nullptr);
    }
    TestClock m_clock;
};

TEST_F(CopiesTest, FolderIsKalventoInTheUsersCaches)
{
    const QString folder = CopiesFolder::applicationSupportDirectory();
    EXPECT_EQ(folder, qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/Kalvento"));
    // SetUp() removed the folder, so finding it here shows that asking for its path also creates
    // it.
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(CopiesTest, PreviewCopyHoldsTheStoredBytesAndIsRewrittenEachTime)
{
    RecordsFixture archive(invoiceFiles());
    const auto item = archive.documentAt(0);
    const QUrl url = item->previewItemURL();
    ASSERT_TRUE(url.isLocalFile());
    EXPECT_EQ(url.toLocalFile(), CopiesFolder::applicationSupportDirectory() + QStringLiteral("/Invoice-2024-017.pdf"));
    EXPECT_EQ(contentsOf(url.toLocalFile()), invoiceFiles()[0].bytes);

    QFile stale(url.toLocalFile());
    // WriteOnly empties the copy first, so nothing of the stored bytes is left when the item is
    // asked again.
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("edited by a viewer");
    stale.close();
    EXPECT_EQ(item->previewItemURL(), url);
    EXPECT_EQ(contentsOf(url.toLocalFile()), invoiceFiles()[0].bytes);
}

TEST_F(CopiesTest, FileWithoutExtensionGetsANameEndingInAFullStop)
{
    RecordsFixture archive({{QStringLiteral("README"), QString(), "README plain text"}});
    const QString path = archive.documentAt(0)->fileRepresentationPath();
    // The full stop is put between name and extension even when the extension is empty.
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("README."));
    EXPECT_EQ(contentsOf(path), QByteArray("README plain text"));
}

TEST_F(CopiesTest, DragOutCopyGetsTheTagsAfterTheDelayWhenAsked)
{
    RecordsFixture archive({{QStringLiteral("Receipt"),
                             QStringLiteral("jpg"),
                             "Receipt bytes",
                             {QStringLiteral("Tax 2024"), QStringLiteral("Office")}}});
    const auto item = archive.documentAt(0);
    const QString path = item->fileRepresentationPath();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(contentsOf(path), QByteArray("Receipt bytes"));
    // Brackets the delay: no tags after 0.17, tags once the total reaches 0.18.
    m_clock.advance(0.17);
    EXPECT_TRUE(ExtendedAttributes::finderTags(path).isEmpty());
    m_clock.advance(0.01);
    EXPECT_EQ(ExtendedAttributes::finderTags(path), (QStringList{"Tax 2024", "Office"}));

    // The next copy goes to the same path, so the old tags are cleared; any found later could only
    // come from the second call.
    ASSERT_TRUE(ExtendedAttributes::setFinderTags(path, {}));
    archive.document().preferences()->setWriteFinderTags(false);
    EXPECT_EQ(item->fileRepresentationPath(), path);
    // Well past the delay, so the absence of tags is due to the preference and not to a write
    // still waiting.
    m_clock.advance(1);
    EXPECT_TRUE(ExtendedAttributes::finderTags(path).isEmpty());
}

TEST_F(CopiesTest, DragOutNeverHandsOutAnotherDocumentsCopyOfTheSameName)
{
    RecordsFixture first({{QStringLiteral("Scan"), QStringLiteral("pdf"), "Scan of the first archive"}});
    RecordsFixture second({{QStringLiteral("Scan"), QStringLiteral("pdf"), "Scan of the second archive"}});
    const QString path = first.documentAt(0)->fileRepresentationPath();
    // Both archives copy to the same "Scan.pdf", so an existing file must not be taken as up to
    // date. The second call has to replace the first archive's bytes.
    EXPECT_EQ(second.documentAt(0)->fileRepresentationPath(), path);
    EXPECT_EQ(contentsOf(path), QByteArray("Scan of the second archive"));
}

TEST_F(CopiesTest, MissingRecordOrForeignNameWritesNothing)
{
    RecordsFixture archive(invoiceFiles());
    const auto item = archive.documentAt(0);
    // Only the name changes; the path still leads to a valid record, so the refusal comes from the
    // name alone.
    item->setName(QStringLiteral("../../Escaped"));
    EXPECT_TRUE(item->fileRepresentationPath().isEmpty());
    EXPECT_TRUE(item->previewItemURL().isEmpty());
    // From the Kalvento folder two steps up lead to the parent of the cache directory, which is
    // where the copy would have landed.
    EXPECT_FALSE(QFileInfo::exists(qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/../Escaped.pdf")));

    // With the accepted name back in place, the missing record is the only reason left for an
    // empty result.
    item->setName(QStringLiteral("Invoice-2024-017"));
    archive.removeRecordDirectory(0);
    EXPECT_TRUE(item->fileRepresentationPath().isEmpty());
    EXPECT_TRUE(item->previewItemURL().isEmpty());
    EXPECT_TRUE(QDir(CopiesFolder::applicationSupportDirectory()).isEmpty());
}

// Texts

TEST(KalventoDocumentTexts, TagsParentAndLogLines)
{
    RecordsFixture archive({{QStringLiteral("Contract"),
                             QStringLiteral("docx"),
                             "Contract bytes",
                             {QStringLiteral("Legal"), QStringLiteral("2024")}}});
    const auto item = archive.documentAt(0);
    item->setSlipNumber(QStringLiteral("RE-0042"));
    EXPECT_EQ(item->tagsAsString(), QStringLiteral("Legal,2024"));
    EXPECT_EQ(item->parentID(), item->group()->uniqueID());
    EXPECT_EQ(item->shortFileDate(), KalventoDocument::shortDateFormatter().stringFromDate(item->fileDate()));

    // Labels and dates come from the same dictionary and formatter the item uses, so the text
    // holds in any language. The extension appears in upper case, the slip number is the one set
    // above, and the last line ends with a newline too.
    const QString expected =
        QStringLiteral("\tID:\t\t\t%1\n").arg(item->uniqueID()) +
        QStringLiteral("\t%1:\t\t%2\n")
            .arg(localizedString("LOG_ADDED"),
                 KalventoDocument::shortDateFormatter().stringFromDate(item->dateAdded())) +
        QStringLiteral("\t%1:\t\t\tRE-0042\n").arg(localizedString("LOG_SLIP")) +
        QStringLiteral("\t%1:\t\t\tContract (DOCX)\n").arg(localizedString("LOG_FILE")) +
        QStringLiteral("\t%1:\t\t\t\u2713 (%2)\n").arg(localizedString("LOG_STATE"), localizedString("LOG_VALID"));
    EXPECT_EQ(item->logText(), expected);
}

TEST(KalventoDocumentTexts, ShortDateFormatterHasNoTime)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Created while the US locale is the default. The default is put back before a date is
    // formatted, so the expected month-first text needs a formatter that keeps the locale it was
    // made with.
    DateFormatter formatter = KalventoDocument::shortDateFormatter();
    QLocale::setDefault(QLocale::system());
    // Fixes the zone to that of the date, so the local zone of the machine cannot move 14:30 to
    // another day.
    formatter.setTimeZone(QTimeZone::utc());
    EXPECT_EQ(formatter.stringFromDate(QDateTime(QDate(2024, 3, 5), QTime(14, 30), Qt::UTC)), QStringLiteral("3/5/24"));
}
} // namespace
