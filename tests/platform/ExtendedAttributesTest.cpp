/*
 * Writes tags and comments to the extended attributes of a real temporary file and reads them
 * back, both through the typed calls and as raw bytes. The raw checks fix the stored form that
 * other programs see. The fixture makes a new file for each test and skips the test where the file
 * system refuses user attributes.
 */
#include "platform/ExtendedAttributes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

namespace {
class ExtendedAttributesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("Rechnung 2024-03 Müller.pdf"));
        QFile file(m_file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
        file.close();
        QString error;
        // Support depends on the file system that holds the temporary directory, so a trial write
        // decides. Skipping in SetUp keeps the test body from running, and the probe is removed
        // again so that it leaves no trace on the file.
        if (!ExtendedAttributes::setAttribute(m_file, "user.kalvento.probe", "1", &error))
            GTEST_SKIP() << "user extended attributes refused here: " << error.toStdString();
        ExtendedAttributes::removeAttribute(m_file, "user.kalvento.probe");
    }

    QTemporaryDir m_dir;
    QString m_file;
};

struct TagCase
{
    const char *name;
    QStringList tags;
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const TagCase &c, std::ostream *os)
{
    *os << c.name;
}

// Deriving from the fixture gives the table cases the same file and the same probe.
class ExtendedAttributesTags : public ExtendedAttributesTest, public ::testing::WithParamInterface<TagCase>
{};

TEST_P(ExtendedAttributesTags, RoundTrip)
{
    QString error;
    ASSERT_TRUE(ExtendedAttributes::setFinderTags(m_file, GetParam().tags, &error)) << error.toStdString();
    // Order and spelling must both survive, since the lists are compared element by element.
    EXPECT_EQ(ExtendedAttributes::finderTags(m_file), GetParam().tags);
}

// A comma separates the stored names, so names that hold commas or backslashes test the escaping.
// The hardest are a name that is just a comma and one that ends with a backslash, which could
// swallow the separator after it.
INSTANTIATE_TEST_SUITE_P(
    Table, ExtendedAttributesTags,
    ::testing::Values(TagCase{"One", {QStringLiteral("Rechnung")}},
                      TagCase{"NonAscii",
                              {QStringLiteral("Steuer 2024"), QStringLiteral("Büro"), QStringLiteral("Ärger ß")}},
                      TagCase{"CommasAndBackslashes",
                              {QStringLiteral("Müller, Anna"), QStringLiteral("C:\\Belege"), QStringLiteral("\\,"),
                               QStringLiteral("ends with \\"), QStringLiteral(",")}},
                      TagCase{"BeyondTheBasicPlane", {QStringLiteral("😀 wichtig"), QStringLiteral("日本")}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ExtendedAttributesTest, TagsAreStoredAsThePlainListFileManagersRead)
{
    ASSERT_TRUE(ExtendedAttributes::setFinderTags(m_file, {QStringLiteral("red"), QStringLiteral("Büro")}));
    // Names are joined by a bare comma, with no blank, in UTF-8.
    EXPECT_EQ(ExtendedAttributes::attribute(m_file, ExtendedAttributes::tagsAttribute), QByteArray("red,Büro"));

    // A list written by another program, with blanks and an empty entry.
    ASSERT_TRUE(ExtendedAttributes::setAttribute(m_file, ExtendedAttributes::tagsAttribute, "urgent, to do,,done\\x"));
    // The blank before "to do" is trimmed and the empty entry dropped. The backslash before x
    // escapes nothing and stays as it is.
    EXPECT_EQ(ExtendedAttributes::finderTags(m_file),
              QStringList({QStringLiteral("urgent"), QStringLiteral("to do"), QStringLiteral("done\\x")}));
}

TEST_F(ExtendedAttributesTest, BlankNamesAreLeftOutAndEmptyListRemovesTheAttribute)
{
    // Names are trimmed before they are stored, and a name with nothing left is dropped, so only
    // "x" remains.
    ASSERT_TRUE(ExtendedAttributes::setFinderTags(m_file, {QStringLiteral(" x "), QString(), QStringLiteral("  ")}));
    EXPECT_EQ(ExtendedAttributes::finderTags(m_file), QStringList({QStringLiteral("x")}));
    ASSERT_TRUE(ExtendedAttributes::setFinderTags(m_file, {}));
    // The attribute itself is gone, which differs from one that is present with an empty value.
    EXPECT_FALSE(ExtendedAttributes::attribute(m_file, ExtendedAttributes::tagsAttribute).has_value());
    EXPECT_TRUE(ExtendedAttributes::setFinderTags(m_file, {})); // nothing to remove is no failure
}

TEST_F(ExtendedAttributesTest, CommentRoundTripAndRemoval)
{
    const QString comment = QStringLiteral("Größe geprüft, Beleg Nr. 17\nzweite Zeile: äöü €");
    ASSERT_TRUE(ExtendedAttributes::setFinderComment(m_file, comment));
    EXPECT_EQ(ExtendedAttributes::finderComment(m_file), comment);
    // The comment is stored as plain UTF-8, so unlike in a tag its comma and line break need no
    // escaping.
    EXPECT_EQ(ExtendedAttributes::attribute(m_file, ExtendedAttributes::commentAttribute), comment.toUtf8());
    ASSERT_TRUE(ExtendedAttributes::setFinderTags(m_file, {QStringLiteral("a")}));
    // Clearing the comment must leave the tags alone, as they live in an attribute of their own.
    ASSERT_TRUE(ExtendedAttributes::setFinderComment(m_file, QString()));
    EXPECT_TRUE(ExtendedAttributes::finderComment(m_file).isEmpty());
    EXPECT_EQ(ExtendedAttributes::finderTags(m_file), QStringList({QStringLiteral("a")}));
}

TEST_F(ExtendedAttributesTest, MissingFileFailsWithAReason)
{
    const QString missing = m_dir.filePath(QStringLiteral("gone.pdf"));
    QString error;
    EXPECT_FALSE(ExtendedAttributes::setFinderTags(missing, {QStringLiteral("a")}, &error));
    // The reason names the path, so a message shown to the user says which file failed.
    EXPECT_TRUE(error.contains(missing));
    error.clear();
    EXPECT_FALSE(ExtendedAttributes::setFinderComment(missing, QStringLiteral("c"), &error));
    EXPECT_FALSE(error.isEmpty());
    // Reading reports no error: a missing file looks like one without tags or comment.
    EXPECT_TRUE(ExtendedAttributes::finderTags(missing).isEmpty());
    EXPECT_TRUE(ExtendedAttributes::finderComment(missing).isEmpty());
}
} // namespace
