// The bundle's font families resolve to the bundle's files, the bold one bold, and the
// files can be copied into the user's font folder.
#include "platform/BundleFonts.h"
#include "platform/Bundle.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QStandardPaths>
#include <gtest/gtest.h>

TEST(BundleFonts, FamiliesResolveToTheBundleFaces)
{
    ASSERT_TRUE(BundleFonts::registerBundleFonts());
    const QString regularFamily =
        QRawFont(Bundle::resourcePath(QStringLiteral("Fonts/DovurErov-Regular.otf")), 12).familyName();
    ASSERT_FALSE(regularFamily.isEmpty());

    const QFontInfo bold(BundleFonts::font(QStringLiteral("DovurErov-Bold"), 23));
    EXPECT_TRUE(bold.bold());
    const QFontInfo regular(BundleFonts::font(QStringLiteral("DovurErov-Regular"), 11));
    EXPECT_FALSE(regular.bold());
    EXPECT_EQ(regular.family(), regularFamily);
    EXPECT_NEAR(regular.pointSizeF(), 11, 0.5);
    // A plain QFont of the family name finds the same face through substitution.
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("DovurErov-Regular"))).family(), regularFamily);
}

TEST(BundleFonts, CopiesMissingFilesIntoTheUserFontFolder)
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/fonts");
    ASSERT_TRUE(folder.startsWith(QDir::homePath())); // the test's private home
    ASSERT_TRUE(BundleFonts::copyBundleFontsToUserFontFolder());
    for (const QString &name : BundleFonts::fontFileNames()) {
        const QFileInfo copy(folder + QLatin1Char('/') + name);
        EXPECT_TRUE(copy.exists()) << qPrintable(name);
        EXPECT_EQ(copy.size(), QFileInfo(Bundle::resourcePath(QStringLiteral("Fonts/") + name)).size());
    }
    EXPECT_TRUE(BundleFonts::copyBundleFontsToUserFontFolder());
}
