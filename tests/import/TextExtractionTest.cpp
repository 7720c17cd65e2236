// Text extraction by extension: which files give text, and what text.
#include "import/FileIngest.h"
#include "import/ImportFixtures.h"
#include "platform/archive/PropertyList.h"

#include <QStringEncoder>
#include <QUrl>
#include <cctype>
#include <gtest/gtest.h>

namespace {

// The umlauts lie outside ASCII and the euro sign outside Latin-1, so a wrong encoding on the way
// shows up in the comparison. The same lines are drawn into the fixtures and expected back.
const QStringList kInvoiceLines = {QStringLiteral("Rechnung Nr. 4711 über 12,50 €"),
                                   QStringLiteral("Zahlbar an Müller GmbH")};

// The extension is handed over apart from the path, as the ingest takes it, so a test can choose
// the two independently.
QString contentOf(const FileIngest &ingest, const QString &path, const QString &extension)
{
    return ingest.contenStringFromURL(QUrl::fromLocalFile(path), extension);
}

class TextExtraction : public ::testing::Test
{
protected:
    ImportFixtures fixtures;
    FileIngest ingest;
};

TEST_F(TextExtraction, PdfTextLayerComesBackUnchanged)
{
    // The name has an inner dot and a blank. The extension passed below is the part after the last
    // dot only.
    const QString path = fixtures.textPdf(QStringLiteral("Invoice 2021.final.pdf"), kInvoiceLines);
    const QString text = contentOf(ingest, path, QStringLiteral("pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Rechnung Nr. 4711 über 12,50 €"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Zahlbar an Müller GmbH"))) << text.toStdString();
}

// The extension decides, in any case; the file's contents do not.
struct ExtensionCase
{
    // Used twice: as the name the fixture PDF is written under and, with its special characters
    // replaced, as the name of the test.
    const char *fileName;
    const char *extension;
    bool hasText;
};

// Google Test finds this by argument-dependent lookup, so it has to stay in the namespace of
// ExtensionCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ExtensionCase &testCase, std::ostream *out)
{
    *out << testCase.fileName << " as " << testCase.extension;
}

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ExtensionChoosesTheExtractor : public TextExtraction, public ::testing::WithParamInterface<ExtensionCase>
{};

TEST_P(ExtensionChoosesTheExtractor, OnlyAPdfExtensionInAnyCaseGivesText)
{
    const ExtensionCase &testCase = GetParam();
    // Each case writes the same real PDF with a text layer. An empty answer can therefore come
    // only from the extension, not from contents that could not be read.
    const QString path = fixtures.textPdf(QString::fromUtf8(testCase.fileName), kInvoiceLines);
    const QString text = contentOf(ingest, path, QString::fromUtf8(testCase.extension));
    // In Qt a null and an empty string compare equal, so the comparison with QString() here and
    // below asks for no text, not for a null string.
    if (testCase.hasText)
        EXPECT_TRUE(text.contains(QStringLiteral("4711"))) << text.toStdString();
    else
        EXPECT_EQ(text, QString());
}

// Three spellings of pdf must give text. No extension at all and the unknown "final" must not,
// although the bytes are those of a PDF.
INSTANTIATE_TEST_SUITE_P(Names, ExtensionChoosesTheExtractor,
                         ::testing::Values(ExtensionCase{"Invoice 2021.final.pdf", "pdf", true},
                                           ExtensionCase{"SCAN.PDF", "PDF", true},
                                           ExtensionCase{"Scan.Pdf", "Pdf", true}, ExtensionCase{"Invoice", "", false},
                                           ExtensionCase{"Invoice.final", "final", false}),
                         [](const ::testing::TestParamInfo<ExtensionCase> &info) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ within the suite: "Invoice 2021.final.pdf" becomes
                             // "Invoice_2021_final_pdf".
                             std::string name;
                             // The cast to unsigned char matters for bytes above 127, since
                             // isalnum is undefined for negative values.
                             for (const char *c = info.param.fileName; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST_F(TextExtraction, ScannedPdfIsRecognisedFromItsFirstPage)
{
    // Without a text layer the text comes from recognition, which puts a blank before each line.
    // Hence the leading blank in the expected string and the blank, not a newline, between the two
    // lines.
    const QString path = fixtures.scannedPdf(QStringLiteral("scan.pdf"), kInvoiceLines);
    EXPECT_EQ(contentOf(ingest, path, QStringLiteral("pdf")),
              QStringLiteral(" Rechnung Nr. 4711 über 12,50 € Zahlbar an Müller GmbH"));
}

TEST_F(TextExtraction, PdfWithOnlyPunctuationAsTextIsRecognisedAsAnImage)
{
    // The third argument gives the PDF a text layer of punctuation only. It must not count as
    // text, or the result would be "- . , ;" instead of the words in the picture.
    const QString path = fixtures.scannedPdf(QStringLiteral("scan.pdf"), kInvoiceLines, QStringLiteral("- . , ;"));
    const QString text = contentOf(ingest, path, QStringLiteral("pdf"));
    // The leading blank marks the text as coming from recognition and not from the text layer.
    EXPECT_TRUE(text.startsWith(QStringLiteral(" Rechnung Nr. 4711 über 12,50 €"))) << text.toStdString();
}

TEST_F(TextExtraction, PdfWithoutPagesGivesNoText)
{
    // A page tree with no kids and a count of 0. There is no xref table or startxref either, so a
    // reader must find the objects by itself; whether it manages or gives up, the answer has to be
    // empty.
    const QString path =
        fixtures.write(QStringLiteral("empty.pdf"), "%PDF-1.4\n"
                                                    "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                                                    "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n"
                                                    "trailer << /Root 1 0 R >>\n%%EOF\n");
    EXPECT_EQ(contentOf(ingest, path, QStringLiteral("pdf")), QString());
}

class ImageExtension : public TextExtraction, public ::testing::WithParamInterface<const char *>
{};

TEST_P(ImageExtension, ImagesAreRecognised)
{
    const QString extension = QString::fromLatin1(GetParam());
    const QImage image = ImportFixtures::textImage(kInvoiceLines);
    QString path = fixtures.path(QStringLiteral("scan.") + extension);
    // HEIC files come from the fixture, which returns an empty path when it cannot encode them.
    // The test is then skipped, as the missing encoder says nothing about the ingest.
    if (extension == u"heic") {
        path = fixtures.heic(QStringLiteral("scan.heic"), image);
        if (path.isEmpty())
            GTEST_SKIP() << "no HEVC encoder";
    } else {
        // "jpeg" and "jpg" are one format, so the encoder is asked for "jpg" while the file keeps
        // the name scan.jpeg. For JPEG the quality of 95 keeps the edges of the letters clear
        // enough for an exact comparison.
        const QByteArray format = extension == u"jpeg" ? "jpg" : extension.toLatin1();
        ASSERT_TRUE(image.save(path, format.constData(), 95));
    }
    EXPECT_EQ(contentOf(ingest, path, extension),
              QStringLiteral(" Rechnung Nr. 4711 über 12,50 € Zahlbar an Müller GmbH"));
}

// The extensions consist of letters only, so they serve as test names without the replacing done
// above.
INSTANTIATE_TEST_SUITE_P(Formats, ImageExtension, ::testing::Values("png", "jpg", "jpeg", "tif", "tiff", "heic"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

TEST_F(TextExtraction, DocxGivesItsParagraphs)
{
    const QString path = fixtures.docx(QStringLiteral("letter.docx"), kInvoiceLines);
    // Paragraphs are separated by a newline and none follows the last one, which is just what
    // join() builds.
    EXPECT_EQ(contentOf(ingest, path, QStringLiteral("docx")), kInvoiceLines.join(QLatin1Char('\n')));
}

TEST_F(TextExtraction, DocxKeepsTabsAndBreaksAndSkipsDeletedText)
{
    // One paragraph with a tab, a line break and a deleted run, then one with a field instruction.
    // The tab becomes \t, while the break and the end of the first paragraph each become \n;
    // "gestrichen" and "PAGE" must not appear.
    const QByteArray document =
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:body><w:p><w:r><w:t>Betrag</w:t><w:tab/><w:t>12,50 €</w:t><w:br/>"
        "<w:t>fällig</w:t></w:r><w:del><w:r><w:delText>gestrichen</w:delText></w:r></w:del></w:p>"
        "<w:p><w:r><w:instrText>PAGE</w:instrText><w:t>Ende</w:t></w:r></w:p>"
        "</w:body></w:document>";
    // The archive holds word/document.xml alone, without the content types and relations a word
    // processor writes, so extraction has to go straight to that entry.
    const QString path = fixtures.zip(QStringLiteral("tabs.docx"), {{"word/document.xml", document}});
    EXPECT_EQ(contentOf(ingest, path, QStringLiteral("docx")), QStringLiteral("Betrag\t12,50 €\nfällig\nEnde"));
}

TEST_F(TextExtraction, BrokenDocxGivesNoText)
{
    // Three ways to fail, one step further each time: the ZIP signature with no archive behind it,
    // a valid archive without word/document.xml, and that entry with elements left open.
    const QString notZip = fixtures.write(QStringLiteral("broken.docx"), "PK\x03\x04 not really a zip");
    EXPECT_EQ(contentOf(ingest, notZip, QStringLiteral("docx")), QString());
    const QString noDocument = fixtures.zip(QStringLiteral("empty.docx"), {{"word/other.xml", "<x/>"}});
    EXPECT_EQ(contentOf(ingest, noDocument, QStringLiteral("docx")), QString());
    // The elements are never closed, so the XML reader ends in an error. A partial result would
    // not do either.
    const QString badXml = fixtures.zip(QStringLiteral("bad.docx"), {{"word/document.xml", "<w:document><w:p>"}});
    EXPECT_EQ(contentOf(ingest, badXml, QStringLiteral("docx")), QString());
}

TEST_F(TextExtraction, RtfGivesItsTextWithEveryCharacter)
{
    const QString path = fixtures.write(QStringLiteral("letter.rtf"),
                                        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Helvetica;}}\\f0 "
                                        "Rechnung \\'fcber 12,50 \\u8364? f\\'fcr M\\'fcller\\par Zweite Zeile\\par}");
    EXPECT_EQ(contentOf(ingest, path, QStringLiteral("rtf")),
              QStringLiteral("Rechnung über 12,50 € für Müller\nZweite Zeile"));
}

TEST_F(TextExtraction, FileThatIsNoRtfGivesNoText)
{
    // The name says RTF but the {\rtf header is missing; the words must not be passed on as plain
    // text.
    const QString path = fixtures.write(QStringLiteral("fake.rtf"), "plain words, no rich text");
    EXPECT_EQ(contentOf(ingest, path, QStringLiteral("rtf")), QString());
}

TEST_F(TextExtraction, HtmlUsesItsDeclaredCharset)
{
    // In windows-1252 the euro sign is the single byte 0x80, which is not valid UTF-8 and is a
    // control character in Latin-1. The price is therefore right only if the declared charset is
    // used. The ü is an entity and does not depend on it. The title "Titel" must stay out of the
    // result.
    const QByteArray html = QStringEncoder("windows-1252")
                                .encode(QStringLiteral("<html><head><meta charset=\"windows-1252\"><title>Titel</title>"
                                                       "</head><body><p>Rechnung &uuml;ber 12,50 €</p></body></html>"));
    for (const QString &extension : {QStringLiteral("html"), QStringLiteral("htm")}) {
        const QString path = fixtures.write(QStringLiteral("page.") + extension, html);
        EXPECT_EQ(contentOf(ingest, path, extension), QStringLiteral("Rechnung über 12,50 €"));
    }
    // The extension test above covers upper case for PDF only; this covers it for HTML.
    const QString path = fixtures.write(QStringLiteral("PAGE.HTML"), html);
    EXPECT_EQ(contentOf(ingest, path, QStringLiteral("HTML")), QStringLiteral("Rechnung über 12,50 €"));
}

TEST_F(TextExtraction, WebArchiveGivesTheTextOfItsMainResource)
{
    // A web archive is a property list whose WebMainResource entry holds the page bytes with their
    // MIME type, encoding name and address.
    PlistDictionary mainResource;
    // The heading and the paragraph are expected on lines of their own, and the bare "&" followed
    // by a blank stays a plain character.
    mainResource.insert(
        QStringLiteral("WebResourceData"),
        PlistValue(QStringLiteral("<html><body><h1>Beleg</h1><p>Grüße & 12,50 €</p></body></html>").toUtf8()));
    mainResource.insert(QStringLiteral("WebResourceMIMEType"), PlistValue("text/html"));
    mainResource.insert(QStringLiteral("WebResourceTextEncodingName"), PlistValue("UTF-8"));
    mainResource.insert(QStringLiteral("WebResourceURL"), PlistValue("https://example.invalid/beleg.html"));
    PlistDictionary archive;
    archive.insert(QStringLiteral("WebMainResource"), PlistValue(mainResource, false));
    const QByteArray bytes = PropertyList::toBinary(PlistValue(archive, false));
    // Stops here if the property list could not be written; otherwise the comparison below would
    // blame the extraction.
    ASSERT_FALSE(bytes.isEmpty());
    const QString path = fixtures.write(QStringLiteral("page.webarchive"), bytes);
    EXPECT_EQ(contentOf(ingest, path, QStringLiteral("webarchive")), QStringLiteral("Beleg\nGrüße & 12,50 €"));
}

TEST_F(TextExtraction, DamagedWebArchiveGivesNoText)
{
    // The header of a binary property list with no objects or trailer after it: a check of the
    // first bytes accepts it, and parsing has to fail later.
    const QString path = fixtures.write(QStringLiteral("page.webarchive"), "bplist00 truncated");
    EXPECT_EQ(contentOf(ingest, path, QStringLiteral("webarchive")), QString());
}

// Text files in the encodings that bookkeeping files arrive in.
struct EncodingCase
{
    // Also the name of the test, so only letters and digits: "Iso885915" without hyphens.
    const char *name;
    QByteArray bytes;
};

// Windows-1252 and ISO-8859-15 give the umlauts and ß in this text the same bytes. Only the euro
// sign separates them, 0x80 in the one and 0xA4 in the other, so it must stay in the text for
// those two cases to differ.
const QString kGermanText = QStringLiteral("Sehr geehrte Damen und Herren, die Rechnung über 12,50 € für Herrn Müller "
                                           "ist fällig. Größere Beträge folgen später. Mit freundlichen Grüßen");

// The byte order is part of the encoding name: UTF-16LE starts with FF FE, UTF-16BE with FE FF.
// The expected text has no mark, so a mark left in the result fails the comparison.
QByteArray withBom(const char *encoding, const QString &text)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

void PrintTo(const EncodingCase &testCase, std::ostream *out)
{
    *out << testCase.name;
}

class TextEncoding : public TextExtraction, public ::testing::WithParamInterface<EncodingCase>
{};

TEST_P(TextEncoding, IsDetected)
{
    // The file has the same name in each case, so nothing but its bytes can give the encoding
    // away.
    const QString path = fixtures.write(QStringLiteral("note.txt"), GetParam().bytes);
    EXPECT_EQ(contentOf(ingest, path, QStringLiteral("txt")), kGermanText);
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, TextEncoding,
    ::testing::Values(EncodingCase{"Utf8", kGermanText.toUtf8()},
                      EncodingCase{"Utf8WithBom", withBom("UTF-8", kGermanText)},
                      EncodingCase{"Utf16LeWithBom", withBom("UTF-16LE", kGermanText)},
                      EncodingCase{"Utf16BeWithBom", withBom("UTF-16BE", kGermanText)},
                      EncodingCase{"Windows1252", QStringEncoder("windows-1252").encode(kGermanText)},
                      EncodingCase{"Iso885915", QStringEncoder("ISO-8859-15").encode(kGermanText)}),
    [](const ::testing::TestParamInfo<EncodingCase> &info) { return std::string(info.param.name); });

TEST_F(TextExtraction, TextLikeExtensionsAreReadAsText)
{
    // The literal is split after \xbc because a hex escape takes in all hex digits that follow:
    // the "be" of "ber" would become part of it.
    const QByteArray mail = "From: buchhaltung@example.invalid\r\nSubject: Beleg\r\n\r\nAnbei der Beleg \xc3\xbc"
                            "ber 12,50 \xe2\x82\xac.\r\n";
    // The whole input is expected back, mail headers and \r\n line ends included: nothing is
    // parsed, stripped or normalised for these extensions.
    for (const char *extension : {"txt", "md", "xml", "eml"}) {
        const QString path = fixtures.write(QStringLiteral("file.") + QLatin1String(extension), mail);
        EXPECT_EQ(contentOf(ingest, path, QLatin1String(extension)), QString::fromUtf8(mail)) << extension;
    }
    const QString upper = fixtures.write(QStringLiteral("FILE.TXT"), mail);
    EXPECT_EQ(contentOf(ingest, upper, QStringLiteral("TXT")), QString::fromUtf8(mail));
}

TEST_F(TextExtraction, UnreadableTextFileGivesNoText)
{
    // path() only builds the name here and no file is written, so reading fails.
    EXPECT_EQ(contentOf(ingest, fixtures.path(QStringLiteral("gone.txt")), QStringLiteral("txt")), QString());
}

TEST_F(TextExtraction, UnknownExtensionGivesNoText)
{
    // The contents are readable text, so the empty answer is due to the extension alone.
    const QString path = fixtures.write(QStringLiteral("data.csv"), "a;b;c\n1;2;3\n");
    EXPECT_EQ(contentOf(ingest, path, QStringLiteral("csv")), QString());
}

} // namespace
