/*
 * Checks how a file name becomes the document's name, extension and record file name, and what the
 * record then holds. The document keeps the name as the user wrote it, and only the file name
 * inside the package is changed where it would not be usable. Stored bytes, seal and thumbnail are
 * read back through the fixture and compared with the source file. The last group of tests checks
 * that the extension, in any case, decides whether text is extracted.
 */
#include "IngestFixture.h"

#include "platform/FileNumber.h"

#include <QFileInfo>

namespace {

// The file name is split at its last dot into name and extension. recordName differs from name
// only where the name cannot serve as a file name in the package.
struct NameCase
{
    const char *label;
    QString fileName;
    QString name;
    QString extension;
    QString recordName; // the stored file's name inside the record folder
};
void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << c.label;
}

class IngestNames : public IngestTest, public ::testing::WithParamInterface<NameCase>
{};

TEST_P(IngestNames, NameTitleExtensionAndRecordPaths)
{
    const NameCase &c = GetParam();
    const QString source = m_files.write(c.fileName, "some bytes\n");
    ASSERT_FALSE(source.isEmpty());

    const IngestResult result = ingest(source);
    // Compares with Stored itself and prints the ingest's own reason, which tells more than a bare
    // mismatch.
    ASSERT_EQ(result.outcome, IngestResult::Outcome::Stored) << result.reason.toStdString();
    const KalventoDocument &document = *result.document;
    EXPECT_EQ(document.name(), c.name);
    EXPECT_EQ(document.title(), c.name);
    EXPECT_EQ(document.extension(), c.extension);

    // Paths are relative to the package root and hold the document's unique ID, so two documents
    // of the same name do not collide.
    const QString folder = QStringLiteral("Files/") + document.uniqueID() + QLatin1Char('/');
    EXPECT_EQ(document.path(), folder + c.recordName);
    EXPECT_EQ(document.iconPath(), folder + c.recordName + QStringLiteral(".png"));
    const auto recordFolder = this->recordFolder(document);
    ASSERT_TRUE(recordFolder);
    // The whole list is compared, so a stray third file in the folder fails as well.
    EXPECT_EQ(recordFolder->fileWrappers().keys(), QStringList({c.recordName, c.recordName + QStringLiteral(".png")}));
    EXPECT_EQ(record(document, c.recordName).value(QStringLiteral("data")).data(), QByteArray("some bytes\n"));
}

// A file name may have 255 bytes, and ".png" takes 4 of them, which leaves 251 for the record
// name. So 253 letters "a" are cut to 251, while 251 letters "z" stay whole. The letter U+00E4
// takes two bytes in UTF-8: 126 of them make 252 and are too long, 125 make 250 and fit. A dot at
// the very start or end does not split, so ".profile" and "notes." have no extension, but "..pdf"
// splits at its second dot into "." and "pdf".
INSTANTIATE_TEST_SUITE_P(
    Cases, IngestNames,
    ::testing::Values(NameCase{"LastExtensionOnly", "Invoice 2021.final.pdf", "Invoice 2021.final", "pdf",
                               "Invoice 2021.final"},
                      NameCase{"NoExtension", "README", "README", "", "README"},
                      NameCase{"UpperCaseExtensionKeptAsWritten", "SCAN.PDF", "SCAN", "PDF", "SCAN"},
                      NameCase{"LeadingDotIsNoExtension", ".profile", ".profile", "", ".profile"},
                      NameCase{"TrailingDotIsNoExtension", "notes.", "notes.", "", "notes."},
                      // The user sees "." as the name; a record file cannot be called that.
                      NameCase{"DotName", "..pdf", ".", "pdf", "record"},
                      NameCase{"DotDotName", "...pdf", "..", "pdf", "record"},
                      // 253 bytes of name fit the file system, but not with ".png" added.
                      NameCase{"TooLongWithPng", QString(253, QLatin1Char('a')) + QStringLiteral(".b"),
                               QString(253, QLatin1Char('a')), "b", QString(251, QLatin1Char('a'))},
                      // Cut at whole characters: 126 two-byte letters become 125.
                      NameCase{"TooLongCutAtCharacters", QString(126, QChar(0xE4)) + QStringLiteral(".b"),
                               QString(126, QChar(0xE4)), "b", QString(125, QChar(0xE4))},
                      NameCase{"LongestThatFits", QString(251, QLatin1Char('z')) + QStringLiteral(".pdf"),
                               QString(251, QLatin1Char('z')), "pdf", QString(251, QLatin1Char('z'))},
                      // The package writer's own temporary names are never used for records.
                      NameCase{"WriterTemporaryName", ".kvtsave-x.pdf", ".kvtsave-x", "pdf", "_.kvtsave-x"}));

// Needs no archive, since recordFileName() depends on its argument alone.
TEST(IngestRecordFileName, UnusableNamesGetASafeName)
{
    EXPECT_EQ(KalventoIngest::recordFileName(QString()), QStringLiteral("record"));
    // A slash would start a subfolder and a zero character would end the path early in system
    // calls, so each becomes an underscore.
    EXPECT_EQ(KalventoIngest::recordFileName(QStringLiteral("a/b")), QStringLiteral("a_b"));
    EXPECT_EQ(KalventoIngest::recordFileName(QStringLiteral("a") + QChar(0) + QStringLiteral("b")),
              QStringLiteral("a_b"));
    // A character outside the basic plane is never cut in half.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // 4 bytes, 2 UTF-16 units
    // 63 times 4 bytes plus 1 makes 253, over the 251 that are left beside ".png". 62 emoji take
    // 248 bytes, and a 63rd would reach 252. Counted in UTF-16 units the name has only 127, so the
    // limit has to be measured in UTF-8 bytes.
    const QString cut = KalventoIngest::recordFileName(emoji.repeated(63) + QStringLiteral("x"));
    EXPECT_EQ(cut, emoji.repeated(62));
    EXPECT_LE(cut.toUtf8().size() + 4, 255);
}

TEST_F(IngestTest, TheRecordHoldsTheBytesItsSealCoversAndThePngBesideItIsTheThumbnail)
{
    const QString source = m_files.textPdf(QStringLiteral("Invoice 2021.final.pdf"), {QStringLiteral("Rechnung 4711")});
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Read straight from disk before the ingest, so the stored data is compared with the source
    // and not with itself.
    const QByteArray bytes = file.readAll();

    const IngestResult result = ingest(source);
    ASSERT_TRUE(result.isStored());
    const KalventoDocument &document = *result.document;
    const PlistDictionary stored = record(document, QStringLiteral("Invoice 2021.final"));
    EXPECT_EQ(stored.value(QStringLiteral("data")).data(), bytes);
    // The seal is computed again from the source bytes; the check after it uses the stored bytes,
    // so both the seal and the record are covered.
    EXPECT_EQ(document.string(), Seal::sealOfData(bytes, Seal::integrityText()).value());
    EXPECT_TRUE(
        Seal::dataMatchesSeal(stored.value(QStringLiteral("data")).data(), document.string(), Seal::integrityText()));

    const QByteArray quickLook = stored.value(QStringLiteral("quickLook")).data();
    // Asserted first, because two empty byte arrays would also pass the comparison that follows.
    ASSERT_TRUE(quickLook.startsWith("\x89PNG"));
    EXPECT_EQ(recordFolder(document)->fileWrapperNamed(QStringLiteral("Invoice 2021.final.png"))->regularFileContents(),
              quickLook);
    EXPECT_TRUE(stored.value(QStringLiteral("fileIcon")).data().startsWith("\x89PNG"));

    // The parent is set although the group does not list the document yet; adding it is left to
    // the caller.
    EXPECT_EQ(document.parent(), m_group.get());
    EXPECT_TRUE(m_group->documents().isEmpty());  // the roads add it
    EXPECT_TRUE(document.slipNumber().isEmpty()); // and number it
    EXPECT_FALSE(document.fileKind().isEmpty());
    EXPECT_EQ(document.fileID(), FileNumber::fileNumber(source));
    // The file system's size number, stored as an integer.
    EXPECT_EQ(document.storedValue(QStringLiteral("fileSize")), PlistValue(qint64(bytes.size())));
    EXPECT_TRUE(document.contentString().contains(QStringLiteral("Rechnung 4711")));
}

TEST_F(IngestTest, ARecordSealedUnderAnotherIntegrityTextDoesNotMatch)
{
    // Replaces the text from SetUp(). The ingest seals with whatever text the document holds at
    // that time, so the same bytes match under this text and not under the usual one.
    m_document.setString(QStringLiteral("another text"));
    const IngestResult result = ingest(m_files.write(QStringLiteral("a.txt"), "abc"));
    ASSERT_TRUE(result.isStored());
    EXPECT_FALSE(Seal::dataMatchesSeal(QByteArray("abc"), result.document->string(), Seal::integrityText()));
    EXPECT_TRUE(Seal::dataMatchesSeal(QByteArray("abc"), result.document->string(), QStringLiteral("another text")));
}

// The kind says what is written into the file, independently of what its name claims.
struct TextCase
{
    enum Kind { TextPdf, TextFile, Image };
    const char *label;
    QString fileName;
    Kind kind;
    bool expectsText; // "Kontoauszug" in contentString
};
void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.label;
}

class IngestText : public IngestTest, public ::testing::WithParamInterface<TextCase>
{};

// Scanners and cameras write upper-case extensions; the text is found all the same, and the
// name is kept exactly.
TEST_P(IngestText, TextIsChosenByTheExtensionInAnyCase)
{
    const TextCase &c = GetParam();
    QString source;
    switch (c.kind) {
    case TextCase::TextPdf:
        source = m_files.textPdf(c.fileName, {QStringLiteral("Kontoauszug")});
        break;
    case TextCase::TextFile:
        source = m_files.write(c.fileName, "Kontoauszug\n");
        break;
    case TextCase::Image:
        source = m_files.path(c.fileName);
        // The format is given outright, and the high quality keeps the letters sharp enough for
        // recognition.
        ASSERT_TRUE(ImportFixtures::textImage({QStringLiteral("Kontoauszug")}).save(source, "JPEG", 95));
        break;
    }
    const IngestResult result = ingest(source);
    ASSERT_TRUE(result.isStored());
    // IngestNames covers the splitting itself; here it shows that upper case is kept in both
    // parts.
    const KalventoIngest::NameParts parts = KalventoIngest::splitFileName(c.fileName);
    EXPECT_EQ(result.document->name(), parts.name);
    EXPECT_EQ(result.document->extension(), parts.extension);
    if (c.expectsText)
        EXPECT_TRUE(result.document->contentString().contains(QStringLiteral("Kontoauszug")));
    else
        EXPECT_EQ(result.document->contentString(), QString());
}

// "PlainText" and "NoExtensionGetsNoText" hold the same bytes, so the different result comes from
// the extension alone. The file without text is still stored.
INSTANTIATE_TEST_SUITE_P(Cases, IngestText,
                         ::testing::Values(TextCase{"LowerCasePdf", "scan.pdf", TextCase::TextPdf, true},
                                           TextCase{"UpperCasePdfGetsItsText", "SCAN.PDF", TextCase::TextPdf, true},
                                           TextCase{"MixedCasePdf", "Scan.Pdf", TextCase::TextPdf, true},
                                           TextCase{"UpperCaseJpegIsRecognised", "IMG.JPG", TextCase::Image, true},
                                           TextCase{"UpperCaseText", "NOTES.TXT", TextCase::TextFile, true},
                                           TextCase{"PlainText", "notes.txt", TextCase::TextFile, true},
                                           TextCase{"NoExtensionGetsNoText", "notes", TextCase::TextFile, false}));

} // namespace
