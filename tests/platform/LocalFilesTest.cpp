/*
 * Checks that file paths keep their exact bytes on the way through URI lists, kind queries and
 * folder listings. A table of URI lists is decoded case by case, another test encodes a path and
 * decodes it again, and the last one builds a real temporary folder and asks about its entries.
 * Paths are QByteArray throughout, because a POSIX file name need not be valid UTF-8.
 */
#include "platform/LocalFiles.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

struct UriListCase
{
    const char *name;
    QByteArray uriList;
    // Expected paths in list order, empty when no entry names a local file.
    QList<QByteArray> paths;
};

// GoogleTest finds this overload through the parameter's namespace and uses it to print a case;
// without it the struct would be shown as a byte dump.
void PrintTo(const UriListCase &c, std::ostream *os)
{
    *os << c.name;
}

class UriListTest : public ::testing::TestWithParam<UriListCase>
{};

TEST_P(UriListTest, DecodesTheLocalPathBytes)
{
    EXPECT_EQ(LocalFiles::pathsFromUriList(GetParam().uriList), GetParam().paths);
}

// %C3%A4 decodes to the two bytes C3 A4 and %E4 to the single byte E4, with no conversion between
// them. When adding a case, keep hex digits from directly following a \x escape, since the escape
// would take them in.
INSTANTIATE_TEST_SUITE_P(
    Cases, UriListTest,
    ::testing::Values(
        UriListCase{"plain", "file:///home/a/b.pdf\r\n", {"/home/a/b.pdf"}},
        UriListCase{"spacesAndUmlauts", "file:///home/a/Beleg%20M%C3%A4rz.pdf", {"/home/a/Beleg M\xc3\xa4rz.pdf"}},
        // Latin-1 bytes of a name that is not UTF-8 stay the bytes they were.
        UriListCase{"notUtf8", "file:///tmp/Rechnung%E4%FC.txt\r\n", {"/tmp/Rechnung\xe4\xfc.txt"}},
        UriListCase{"severalWithComment",
                    "# from the file manager\r\nfile:///a/1.txt\r\nfile:///a/2.txt\r\n",
                    {"/a/1.txt", "/a/2.txt"}},
        UriListCase{"localhost", "file://localhost/a/x.txt", {"/a/x.txt"}},
        UriListCase{"encodedHashAndQuestionMark", "file:///a/%23%3F.txt", {"/a/#?.txt"}},
        UriListCase{"remoteHostAndOtherSchemesLeftOut",
                    "file://elsewhere.example/a/x.txt\nhttps://example.com/x.pdf\nsmb://nas/x",
                    {}},
        UriListCase{"encodedNulRefused", "file:///a/b%00c", {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LocalFilesTest, UriForPathRoundTripsAnyBytes)
{
    // Unencoded, '#' would start a fragment and '?' a query, and E4 followed by a blank is not
    // valid UTF-8.
    const QByteArray path("/tmp/Beleg \xe4 #1?.pdf");
    EXPECT_EQ(LocalFiles::pathsFromUriList(LocalFiles::uriForPath(path)), QList<QByteArray>{path});
}

TEST(LocalFilesTest, KindsPackagesAndFolderListing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray root = QFile::encodeName(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("sub"));
    // Capitals in the extension must not stop the folder from counting as a package.
    QDir(dir.path()).mkpath(QStringLiteral("Archiv.KVTDOC"));
    QDir(dir.path()).mkpath(QStringLiteral("Tool.app"));
    for (const QByteArray &name :
         {QByteArray("b.txt"), QByteArray("a\xe4.txt"), QByteArray(".hidden"), QByteArray("x.app")}) {
        // Made from the raw bytes: QFile would turn the odd byte into U+FFFD.
        const int fd = ::open((root + '/' + name).constData(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    EXPECT_EQ(LocalFiles::kindAt(root + "/b.txt"), LocalFiles::Kind::RegularFile);
    EXPECT_EQ(LocalFiles::kindAt(root + "/sub"), LocalFiles::Kind::Directory);
    EXPECT_EQ(LocalFiles::kindAt(root + "/gone"), LocalFiles::Kind::Missing);
    // A character device is neither a regular file nor a folder.
    EXPECT_EQ(LocalFiles::kindAt("/dev/null"), LocalFiles::Kind::Other);
    EXPECT_TRUE(LocalFiles::isFilePackageAtPath(root + "/Archiv.KVTDOC"));
    EXPECT_TRUE(LocalFiles::isFilePackageAtPath(root + "/Tool.app/"));
    EXPECT_FALSE(LocalFiles::isFilePackageAtPath(root + "/x.app")); // a file, not a folder
    EXPECT_FALSE(LocalFiles::isFilePackageAtPath(root + "/sub"));

    const QList<QByteArray> listed = LocalFiles::contentsOfFolder(root);
    // The order is that of the byte values: 'A' (41) and 'T' (54) come before 'a' (61). The dot
    // file is left out, while packages are listed like other entries and not entered.
    EXPECT_EQ(listed, (QList<QByteArray>{root + "/Archiv.KVTDOC", root + "/Tool.app", root + "/a\xe4.txt",
                                         root + "/b.txt", root + "/sub", root + "/x.app"}));
    // listed[2] is the name with the byte E4; it must still lead to the file when passed back in.
    EXPECT_EQ(LocalFiles::kindAt(listed[2]), LocalFiles::Kind::RegularFile);
    EXPECT_TRUE(LocalFiles::contentsOfFolder(root + "/gone").isEmpty());
    EXPECT_EQ(LocalFiles::lastPathComponent("/home/a/Invoices/"), QByteArray("Invoices"));
}

} // namespace
