/*
 * Checks that PackagePath turns a relative path into a real one only if it stays inside the
 * package. The fixture builds a package in a temporary folder with records and links, and the
 * table resolves paths against it, expecting either a location below the package's canonical root
 * or a refusal. Two short tests cover a missing root and the rule for single file names.
 */
#include "store/PackagePath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A package with a record, plus links that stay inside, leave it, or lead nowhere.
class PackagePathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.path() + QStringLiteral("/Archive.kvtdoc");
        QDir().mkpath(m_root + QStringLiteral("/Files/U1"));
        QDir().mkpath(m_dir.path() + QStringLiteral("/outside"));
        write(m_root + QStringLiteral("/Files/U1/Invoice"));
        write(m_dir.path() + QStringLiteral("/outside/secret"));
        QFile::link(m_dir.path() + QStringLiteral("/outside"), m_root + QStringLiteral("/Files/Out"));
        QFile::link(m_root + QStringLiteral("/Files/U1"), m_root + QStringLiteral("/Files/In"));
        QFile::link(m_dir.path() + QStringLiteral("/nowhere"), m_root + QStringLiteral("/Files/Dangling"));
        QFile::link(QStringLiteral("../../outside/secret"), m_root + QStringLiteral("/Files/U1/Relative"));
        // A sibling whose name starts with the package's: outside all the same.
        QDir().mkpath(m_dir.path() + QStringLiteral("/Archive.kvtdoc-x"));
        write(m_dir.path() + QStringLiteral("/Archive.kvtdoc-x/secret"));
        QFile::link(m_dir.path() + QStringLiteral("/Archive.kvtdoc-x"), m_root + QStringLiteral("/Files/Sibling"));
        // Names as a copy through another file system leaves them: decomposed, and composed.
        write(m_root + QString::fromUtf8("/Files/U1/Mu\xcc\x88ller"));
        write(m_root + QString::fromUtf8("/Files/U1/Gr\xc3\xb6n"));
    }
    // ASSERT_TRUE returns from this helper only; SetUp() carries on after a failed write.
    static void write(const QString &path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

    QTemporaryDir m_dir;
    QString m_root;
};

struct PathCase
{
    const char *name;
    const char *relative;
    const char *expectedInside; // null: refused
};

void PrintTo(const PathCase &c, std::ostream *os)
{
    *os << c.name;
}

class PackagePathCases : public PackagePathTest, public ::testing::WithParamInterface<PathCase>
{};

// Names go through fromUtf8() because some rows hold bytes beyond ASCII.
TEST_P(PackagePathCases, ResolvesInsideThePackageOrRefuses)
{
    const std::optional<QString> resolved = PackagePath::resolve(m_root, QString::fromUtf8(GetParam().relative));
    if (!GetParam().expectedInside) {
        EXPECT_FALSE(resolved) << qPrintable(resolved.value_or(QString()));
        return;
    }
    ASSERT_TRUE(resolved);
    // The root is made canonical as well, since the temporary folder may itself lie behind a link,
    // as it does on macOS. Comparing with m_root directly would then fail for correct results.
    EXPECT_EQ(*resolved,
              QDir(m_root).canonicalPath() + QLatin1Char('/') + QString::fromUtf8(GetParam().expectedInside));
}

// Links are followed, so Files/In/Invoice comes back as Files/U1/Invoice. A parent step is refused
// even where it would end inside the package, while single dots and doubled slashes are just
// dropped. The last name may be missing, as for a thumbnail still to be written, and then keeps
// the spelling asked for; an existing name comes back as the disk spells it, composed or
// decomposed.
INSTANTIATE_TEST_SUITE_P(
    Table, PackagePathCases,
    ::testing::Values(PathCase{"record", "Files/U1/Invoice", "Files/U1/Invoice"},
                      PathCase{"thumbnailNotYetThere", "Files/U1/Invoice.png", "Files/U1/Invoice.png"},
                      PathCase{"dotsAndDoubleSlashes", "./Files//U1/Invoice", "Files/U1/Invoice"},
                      PathCase{"linkStayingInside", "Files/In/Invoice", "Files/U1/Invoice"},
                      PathCase{"empty", "", nullptr}, PathCase{"absolute", "/etc/passwd", nullptr},
                      PathCase{"parentStep", "Files/../../outside/secret", nullptr},
                      PathCase{"parentStepStayingInside", "Files/U1/../U1/Invoice", nullptr},
                      PathCase{"linkLeaving", "Files/Out/secret", nullptr},
                      PathCase{"relativeLinkLeaving", "Files/U1/Relative", nullptr},
                      PathCase{"danglingLink", "Files/Dangling/x", nullptr}, PathCase{"onlyDots", "./.", nullptr},
                      PathCase{"linkToASiblingWithTheSameStart", "Files/Sibling/secret", nullptr},
                      PathCase{"composedNameFoundDecomposed", "Files/U1/M\xc3\xbcller", "Files/U1/Mu\xcc\x88ller"},
                      PathCase{"decomposedNameFoundComposed", "Files/U1/Gro\xcc\x88n", "Files/U1/Gr\xc3\xb6n"},
                      PathCase{"missingNameStaysAsAsked", "Files/U1/M\xc3\xbcller.png", "Files/U1/M\xc3\xbcller.png"}),
    [](const auto &info) { return std::string(info.param.name); });

// Neither an empty root nor a package folder that doesn't exist gives a path, however harmless the
// relative part is.
TEST_F(PackagePathTest, UntitledArchiveHasNoPaths)
{
    EXPECT_FALSE(PackagePath::resolve(QString(), QStringLiteral("Files/U1/Invoice")));
    EXPECT_FALSE(PackagePath::resolve(m_dir.path() + QStringLiteral("/missing.kvtdoc"), QStringLiteral("Files")));
}

// A plain name is a single path component: not empty, not one of the two dot entries, and without
// a slash. A leading dot alone is no reason to refuse it.
TEST(PackagePathNames, PlainFileNamesOnly)
{
    EXPECT_TRUE(PackagePath::isPlainFileName(QStringLiteral("5A0C-UUID")));
    EXPECT_TRUE(PackagePath::isPlainFileName(QStringLiteral(".hidden")));
    for (const char *bad : {"", ".", "..", "a/b", "/"})
        EXPECT_FALSE(PackagePath::isPlainFileName(QString::fromUtf8(bad))) << bad;
}

} // namespace
