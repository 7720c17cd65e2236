/*
 * Checks the file names an export builds and the two path tests that keep a copy where it belongs.
 * The tests create no files, so the paths in them need not exist.
 */
#include "export/FileCopyName.h"
#include "export/ExportFile.h"
#include "localisation/QXLocalizationDictionary.h"
#include "store/KalventoDocument.h"

#include <gtest/gtest.h>

namespace {
struct NameCase
{
    const char *label;
    const char *slipNumber;
    const char *name;
    const char *extension;
    const char *expected; // "%L" stands for the label
};

void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << c.label;
}

class CopyNameTest : public ::testing::TestWithParam<NameCase>
{};

TEST_P(CopyNameTest, FollowsTheSlipNumberNameAndExtension)
{
    const NameCase &c = GetParam();
    KalventoDocument document;
    document.setSlipNumber(QString::fromUtf8(c.slipNumber));
    document.setName(QString::fromUtf8(c.name));
    document.setExtension(QString::fromUtf8(c.extension));
    // The label is put in at run time, so the table holds in whatever language the dictionary
    // answers.
    const QString expected =
        QString::fromUtf8(c.expected).replace(QStringLiteral("%L"), localizedString(QStringLiteral("FILE_COPY_LABEL")));
    EXPECT_EQ(FileCopyName::copyName(document), expected);
}

// A slash is dropped from the slip number, "R-17/2" giving "R-172", but becomes an underscore in
// name and extension, "x/../y" giving "x_.._y". Dots stay, since without a separator they cannot
// climb out of a folder. An empty slip number takes its underscore with it, an empty extension its
// dot.
INSTANTIATE_TEST_SUITE_P(
    Names, CopyNameTest,
    ::testing::Values(NameCase{"slash_dropped_from_slip", "R-17/2", "Invoice", "pdf", "(%L) R-172_Invoice.pdf"},
                      NameCase{"no_slip_number", "", "Invoice", "pdf", "(%L) Invoice.pdf"},
                      NameCase{"no_extension", "7", "Invoice", "", "(%L) 7_Invoice"},
                      NameCase{"dots_kept_in_slip", "..", "Invoice", "pdf", "(%L) .._Invoice.pdf"},
                      NameCase{"umlauts_kept", "Ä-1", "Quittung März", "jpg", "(%L) Ä-1_Quittung März.jpg"},
                      NameCase{"separator_in_name", "", "../../etc/passwd", "pdf", "(%L) .._.._etc_passwd.pdf"},
                      NameCase{"separator_in_extension", "1", "Invoice", "x/../y", "(%L) 1_Invoice.x_.._y"}),
    [](const ::testing::TestParamInfo<NameCase> &info) { return std::string(info.param.label); });

TEST(CopyNameTest, SummaryNameStartsWithASpace)
{
    // The space sorts before the "(" of the copies, which puts the summary first in a plain
    // listing.
    EXPECT_EQ(FileCopyName::summaryFileName(),
              QStringLiteral(" %1.pdf").arg(localizedString(QStringLiteral("EXPORT_SUMMARY_PDF"))));
}

TEST(ExportFileTest, PathInFolderTakesOnlyPlainNames)
{
    EXPECT_EQ(ExportFile::pathInFolder(QStringLiteral("/tmp/out"), QStringLiteral("a.pdf")),
              QStringLiteral("/tmp/out/a.pdf"));
    // A refused name comes back as an empty path, which the caller has to test for before writing.
    for (const char *name : {"", ".", "..", "a/b", "../a"})
        EXPECT_TRUE(ExportFile::pathInFolder(QStringLiteral("/tmp/out"), QString::fromUtf8(name)).isEmpty()) << name;
}

TEST(ExportFileTest, PathsInsideThePackageAreRecognised)
{
    const QString package = QStringLiteral("/tmp/a/Archive.kvtdoc");
    EXPECT_TRUE(ExportFile::isInsidePackage(package, package));
    EXPECT_TRUE(ExportFile::isInsidePackage(package + QStringLiteral("/Files/X/record"), package));
    // The ".." is resolved before comparing, so this ends up inside the package. The next path
    // only shares its leading characters, so a bare prefix match would wrongly accept it.
    EXPECT_TRUE(ExportFile::isInsidePackage(QStringLiteral("/tmp/a/out/../Archive.kvtdoc/copy.pdf"), package));
    EXPECT_FALSE(ExportFile::isInsidePackage(QStringLiteral("/tmp/a/Archive.kvtdoc2/copy.pdf"), package));
    EXPECT_FALSE(ExportFile::isInsidePackage(QStringLiteral("/tmp/a/copy.pdf"), package));
}
} // namespace
