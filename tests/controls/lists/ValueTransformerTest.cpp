/*
 * Checks the transformers that turn stored values into what a list shows: a colour tag into the
 * image of a dot, and text with line feeds into a single line. Transformers are looked up by name,
 * as a null pointer for unknown names, and called through their common base. The tag mapping is
 * tested by image name first, and the images are then loaded to show that they exist.
 */
#include "controls/lists/NumberToImageTransformer.h"
#include "controls/lists/QXListImages.h"
#include "controls/lists/QXStringLineBreakTransformer.h"
#include "controls/lists/QXValueTransformer.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

struct ColorTagCase
{
    // A variant and not an int, so that missing and textual tags can be tested too.
    QVariant tag;
    const char *imageName;
};

void PrintTo(const ColorTagCase &c, std::ostream *os)
{
    *os << c.tag.toString().toStdString() << " -> " << c.imageName;
}

class ColorTagImageTest : public ::testing::TestWithParam<ColorTagCase>
{};

TEST_P(ColorTagImageTest, TagNamesItsDot)
{
    const ColorTagCase &c = GetParam();
    EXPECT_EQ(NumberToImageTransformer::imageNameForColorTag(c.tag), QString::fromLatin1(c.imageName));
}

// Tags 0 to 6 have a colour. Tag 7, numbers on either side of the range, a missing tag and text
// all give noDot; text that is no number must not slip through as 0, which would be red.
INSTANTIATE_TEST_SUITE_P(Tags, ColorTagImageTest,
                         ::testing::Values(ColorTagCase{0, "redDot"}, ColorTagCase{1, "orangeDot"},
                                           ColorTagCase{2, "yellowDot"}, ColorTagCase{3, "greenDot"},
                                           ColorTagCase{4, "blueDot"}, ColorTagCase{5, "purpleDot"},
                                           ColorTagCase{6, "grayDot"}, ColorTagCase{7, "noDot"},
                                           ColorTagCase{-1, "noDot"}, ColorTagCase{8, "noDot"},
                                           ColorTagCase{QVariant(), "noDot"},
                                           ColorTagCase{QVariant(QStringLiteral("blue")), "noDot"}));

TEST(NumberToImageTransformerTest, EveryDotIsInTheBundle)
{
    const QXValueTransformer *transformer = QXValueTransformer::valueTransformerForName("NumberToImageTransformer");
    // Fatal, because the pointer is used right after.
    ASSERT_NE(transformer, nullptr);
    EXPECT_FALSE(transformer->allowsReverseTransformation());
    // Includes tag 7: noDot has to be a real image too, not a null one.
    for (int tag = 0; tag <= 7; ++tag) {
        const QVariant image = transformer->transformedValue(tag);
        ASSERT_EQ(image.typeId(), QMetaType::QImage) << tag;
        EXPECT_FALSE(image.value<QImage>().isNull()) << tag;
    }
    EXPECT_FALSE(QXListImages::imageNamed(QStringLiteral("LockBigImage")).isNull());
}

TEST(QXStringLineBreakTransformerTest, LineFeedsBecomeBlanks)
{
    const QXValueTransformer *transformer = QXValueTransformer::valueTransformerForName("QXStringLineBreakTransformer");
    ASSERT_NE(transformer, nullptr);
    // Each line feed becomes one blank, so two in a row leave two blanks and the length of 6 is
    // kept.
    EXPECT_EQ(transformer->transformedValue(QStringLiteral("a\n\nb\nc")).toString(), QStringLiteral("a  b c"));
    EXPECT_EQ(transformer->transformedValue(QVariant()).toString(), QString());
    // An invalid variant would also read as an empty string, so the type is checked to show that a
    // real string comes back.
    EXPECT_EQ(transformer->transformedValue(QVariant()).typeId(), QMetaType::QString);
    EXPECT_EQ(QXValueTransformer::valueTransformerForName("NoSuchTransformer"), nullptr);
}

} // namespace
