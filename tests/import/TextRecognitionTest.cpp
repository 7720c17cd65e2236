// Text recognition: languages and level from the settings, lines joined by single blanks.
#include "import/FileIngest.h"
#include "import/ImportFixtures.h"
#include "import/extract/TextRecogniser.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

const QStringList kLines = {QStringLiteral("Rechnung Nr. 4711 über 12,50 €"), QStringLiteral("Zahlbar an Müller GmbH")};

struct RecognitionCase
{
    // Selects the languages: 0 gives German and English, 1 English, 2 German. 7 stands for a value
    // outside these and must behave like 0.
    int languageKind;
    bool accurate;
    // The language codes joined by "+", as languages() is expected to return them.
    const char *languages;
    // English alone reads "über" without its umlaut; only the other cases must be exact.
    bool exact;
};

void PrintTo(const RecognitionCase &testCase, std::ostream *out)
{
    *out << "kind " << testCase.languageKind << (testCase.accurate ? ", accurate" : ", fast");
}

class Recognition : public ::testing::TestWithParam<RecognitionCase>
{};

TEST_P(Recognition, ReadsBothLinesJoinedByBlanks)
{
    const RecognitionCase &testCase = GetParam();
    IngestOptions options;
    // The same options go to the ingest and to a separate TextRecogniser, which is only asked for
    // its languages and reads no image here.
    options.recognition = RecognitionOptions{testCase.languageKind, testCase.accurate};
    const FileIngest ingest(options);
    EXPECT_EQ(TextRecogniser(options.recognition).languages(), QLatin1String(testCase.languages));

    const QString text = ingest.textForImage(ImportFixtures::textImage(kLines));
    if (testCase.exact) {
        EXPECT_EQ(text, QStringLiteral(" Rechnung Nr. 4711 über 12,50 € Zahlbar an Müller GmbH"));
    } else {
        // Checks the text around the doubtful umlauts: up to the blank after 4711, then from the
        // amount to the M of Müller. "über" and the rest of the name are left open.
        EXPECT_TRUE(text.startsWith(QStringLiteral(" Rechnung Nr. 4711 "))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral(" 12,50 € Zahlbar an M"))) << text.toStdString();
    }
}

// The three known kinds run at both levels and have to give the same text; the fast level may be
// quicker but not worse on this clean picture.
INSTANTIATE_TEST_SUITE_P(
    Settings, Recognition,
    ::testing::Values(RecognitionCase{0, true, "deu+eng", true}, RecognitionCase{0, false, "deu+eng", true},
                      RecognitionCase{1, true, "eng", false}, RecognitionCase{1, false, "eng", false},
                      RecognitionCase{2, true, "deu", true}, RecognitionCase{2, false, "deu", true},
                      RecognitionCase{7, true, "deu+eng", true}),
    [](const ::testing::TestParamInfo<RecognitionCase> &info) {
        // Kind and level together make the name unique, as in "Kind0Accurate" and "Kind0Fast".
        return "Kind" + std::to_string(info.param.languageKind) + (info.param.accurate ? "Accurate" : "Fast");
    });

TEST(RecognitionLevel, FastDrawsPagesAtLowerResolution)
{
    const TextRecogniser accurate(RecognitionOptions{0, true});
    const TextRecogniser fast(RecognitionOptions{0, false});
    // Only the order of the two levels is fixed, so the actual values can be tuned without
    // touching this test.
    EXPECT_GT(accurate.preferredDpi(), fast.preferredDpi());
    EXPECT_GT(accurate.maxPixels(), fast.maxPixels());
}

TEST(RecognitionInput, ImageWithoutTextGivesEmptyText)
{
    // With no line found, the blank that otherwise leads the text must be missing too.
    QImage blank(800, 400, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_EQ(FileIngest().textForImage(blank), QString());
}

TEST(RecognitionInput, NullImageGivesEmptyText)
{
    EXPECT_EQ(FileIngest().textForImage(QImage()), QString());
}

TEST(RecognitionInput, TransparentBackgroundIsReadAsWhite)
{
    const QImage opaque = ImportFixtures::textImage(kLines);
    // The new image is uninitialised; that is fine only because the loops below write every pixel.
    QImage transparent(opaque.size(), QImage::Format_ARGB32);
    for (int y = 0; y < opaque.height(); ++y) {
        for (int x = 0; x < opaque.width(); ++x) {
            // Turns brightness into opacity on pure black: white paper (255) gets alpha 0, a black
            // stroke (0) alpha 255, an edge pixel of 100 alpha 155. Laid on white this gives the
            // original greys again; with alpha ignored the whole page would be black.
            const int darkness = 255 - qGray(opaque.pixel(x, y));
            transparent.setPixel(x, y, qRgba(0, 0, 0, darkness));
        }
    }
    EXPECT_EQ(FileIngest().textForImage(transparent),
              QStringLiteral(" Rechnung Nr. 4711 über 12,50 € Zahlbar an Müller GmbH"));
}

} // namespace
