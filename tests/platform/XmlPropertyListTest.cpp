/*
 * Exercises the XML side of PropertyList: values are written with toXml, read back with fromXml,
 * fromData or fromFile, and compared. The two directions signal failure differently: a failed read
 * gives a nil value and a failed write an empty byte array, so the tests check for these instead
 * of catching errors. One shared sample value feeds the round trip, mutability and file tests. Two
 * parameterised suites hold the tables of refused input and refused values, and the last groups
 * cover nesting depth, entity growth and reading from disk.
 */
#include "platform/archive/PropertyList.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The layout test compares this wrapper byte for byte with what toXml writes, so the header, the
// line breaks around the body and the final line break are part of the expected format.
QByteArray plist(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// Builds a fresh value on each call, so callers can compare a result with a second call. The round
// trip test looks up "baseItems", index 0 and "en" by name, so these have to stay.
PlistValue sampleDocument()
{
    PlistDictionary item;
    item.insert(QStringLiteral("base"), PlistValue("APPNAME"));
    item.insert(QStringLiteral("kind"), PlistValue(2));
    // Holds characters that XML must escape and also a literal "&amp;". A reader that unescaped
    // twice would turn that into a bare "&" and fail the comparison.
    item.insert(QStringLiteral("de"), PlistValue(QStringLiteral("Gr\u00fc\u00dfe <b>&amp;</b> \"x\"")));
    // An XML parser turns a literal carriage return plus line feed into one line feed, so this
    // text survives only if the carriage return is written as a character reference.
    item.insert(QStringLiteral("en"), PlistValue(QStringLiteral("tab\there\nline\r\nend ")));
    item.insert(QStringLiteral("comment"), PlistValue(QString()));
    PlistDictionary root;
    root.insert(QStringLiteral("application"), PlistValue("Kalvento"));
    // The second element is an empty array, so a container without children is covered inside
    // another container as well.
    root.insert(QStringLiteral("baseItems"), PlistValue(PlistArray{PlistValue(item), PlistValue(PlistArray{})}));
    root.insert(QStringLiteral("flags"), PlistValue(PlistArray{PlistValue(true), PlistValue(false)}));
    // The smallest qint64 is computed as -9223372036854775807 - 1 because 9223372036854775808 does
    // not fit a signed 64-bit literal before the minus applies. The reals cover a fraction with no
    // exact binary form, a large exponent and a whole number.
    root.insert(QStringLiteral("numbers"),
                PlistValue(PlistArray{PlistValue(qint64(-9223372036854775807LL - 1)),
                                      PlistValue(std::numeric_limits<qint64>::max()), PlistValue(0.1),
                                      PlistValue(-2.5e300), PlistValue(3.0)}));
    root.insert(QStringLiteral("date"), PlistValue(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58), Qt::UTC)));
    // The length 3 is given because the text starts with a zero byte and would otherwise count as
    // empty. The 203 bytes are not a multiple of three, so the base64 text also needs padding.
    root.insert(QStringLiteral("data"), PlistValue(QByteArray(200, '\x7f') + QByteArray("\0\1\2", 3)));
    root.insert(QStringLiteral("empty data"), PlistValue(QByteArray()));
    root.insert(QStringLiteral("empty dict"), PlistValue(PlistDictionary{}));
    // A dictionary may have an empty key, and it has to survive like the others.
    root.insert(QString(), PlistValue(QStringLiteral("empty key")));
    return PlistValue(root);
}

} // namespace

// Reading must undo writing, and writing again must reproduce the same bytes, which also pins the
// order of the keys and the way numbers are formatted.
TEST(XmlPropertyList, RoundTripKeepsEveryValue)
{
    const PlistValue original = sampleDocument();
    const QByteArray xml = PropertyList::toXml(original);
    // An empty result means the write failed, so stopping here keeps the later comparisons from
    // reporting a misleading read error.
    ASSERT_FALSE(xml.isEmpty());
    const PlistValue back = PropertyList::fromXml(xml);
    EXPECT_EQ(back, original);
    // Texts keep tabs, line breaks, carriage returns and trailing spaces exactly.
    EXPECT_EQ(back[QStringLiteral("baseItems")].toArray().at(0)[QStringLiteral("en")].toString(),
              QStringLiteral("tab\there\nline\r\nend "));
    // Writing what was read gives the same bytes.
    EXPECT_EQ(PropertyList::toXml(back), xml);
    // fromData tells the XML form apart from the binary one.
    EXPECT_EQ(PropertyList::fromData(xml), original);
}

// Checks the root dictionary, an array in it and a dictionary in that array, since a reader could
// mark just the outermost container as mutable.
TEST(XmlPropertyList, ContainersReadBackMutable)
{
    const PlistValue back = PropertyList::fromXml(PropertyList::toXml(sampleDocument()));
    EXPECT_TRUE(back.isMutable());
    EXPECT_TRUE(back[QStringLiteral("baseItems")].isMutable());
    EXPECT_TRUE(back[QStringLiteral("baseItems")].toArray().at(0).isMutable());
}

TEST(XmlPropertyList, NonFiniteRealsRoundTrip)
{
    const PlistValue back = PropertyList::fromXml(PropertyList::toXml(PlistValue(PlistArray{
        PlistValue(std::numeric_limits<double>::infinity()), PlistValue(-std::numeric_limits<double>::infinity()),
        PlistValue(std::numeric_limits<double>::quiet_NaN())})));
    const PlistArray items = back.toArray();
    // Checked before the elements are fetched, because at() must not be called with an index
    // beyond the end.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(0).toReal(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(items.at(1).toReal(), -std::numeric_limits<double>::infinity());
    // NaN compares unequal to itself, so an equality check could not succeed here.
    EXPECT_TRUE(std::isnan(items.at(2).toReal()));
}

TEST(XmlPropertyList, WritesTheStandardLayout)
{
    // The keys go in as b, a, c and are expected as a, b, c, so the output follows key order and
    // not the order of insertion. The outer dict has no indentation of its own; its children start
    // at one tab.
    PlistDictionary root;
    root.insert(QStringLiteral("b"), PlistValue(PlistArray{PlistValue(1), PlistValue(QString())}));
    root.insert(QStringLiteral("a"), PlistValue(true));
    // The two bytes of "hi" become "aGk=". The base64 text stands on its own line at the same
    // depth as the data tags, not one level deeper.
    root.insert(QStringLiteral("c"), PlistValue(QByteArray("hi")));
    EXPECT_EQ(PropertyList::toXml(PlistValue(root)).toStdString(), plist("<dict>\n"
                                                                         "\t<key>a</key>\n"
                                                                         "\t<true/>\n"
                                                                         "\t<key>b</key>\n"
                                                                         "\t<array>\n"
                                                                         "\t\t<integer>1</integer>\n"
                                                                         "\t\t<string></string>\n"
                                                                         "\t</array>\n"
                                                                         "\t<key>c</key>\n"
                                                                         "\t<data>\n"
                                                                         "\taGk=\n"
                                                                         "\t</data>\n"
                                                                         "</dict>")
                                                                       .toStdString());
}

TEST(XmlPropertyList, ReadsTheUsualVariants)
{
    // A doctype, comments, an entity reference, CDATA, hex integers and base64 over lines.
    const PlistValue value = PropertyList::fromXml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                   "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                                   "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                                   "<plist version=\"1.0\"><!-- note --><dict>\n"
                                                   "<key>s</key><string>a &amp; <![CDATA[<b>]]> &#x263A;</string>\n"
                                                   "<key>h</key><integer> 0x1F </integer>\n"
                                                   "<key>n</key><integer>-42</integer>\n"
                                                   "<key>r</key><real>1e3</real>\n"
                                                   "<key>d</key><data>\n\tAAEC\n\tAw==\n</data>\n"
                                                   "<key>t</key><date>2001-01-01T00:00:00Z</date>\n"
                                                   "<key>f</key><false></false>\n"
                                                   "</dict></plist>");
    // Malformed input reads as nil, so this stops the test before the lookups if one of the
    // variants is refused.
    ASSERT_TRUE(value.isDictionary());
    // The text arrives in pieces that must be joined: "a & " from the escaped part, "<b>" from the
    // CDATA section, and a space with the character U+263A from the numeric reference.
    EXPECT_EQ(value[QStringLiteral("s")].toString(), QStringLiteral("a & <b> \u263A"));
    // The spaces around the number are ignored, and 0x1F is 1 * 16 + 15 = 31.
    EXPECT_EQ(value[QStringLiteral("h")], PlistValue(31));
    EXPECT_EQ(value[QStringLiteral("n")], PlistValue(-42));
    EXPECT_EQ(value[QStringLiteral("r")], PlistValue(1000.0));
    // Line breaks and tabs inside the base64 are skipped: AAEC gives the bytes 0, 1, 2 and Aw==
    // gives 3. The explicit length keeps the leading zero byte in the expected value.
    EXPECT_EQ(value[QStringLiteral("d")].data(), QByteArray("\0\1\2\3", 4));
    EXPECT_EQ(value[QStringLiteral("t")].toDate(), QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
    // A boolean may be written as an empty pair of tags as well as a self-closing one; text
    // between the tags is refused, as the "trueWithText" case shows.
    EXPECT_EQ(value[QStringLiteral("f")], PlistValue(false));
}

TEST(XmlPropertyList, DatesAreUtc)
{
    // In July this zone is two hours ahead of UTC, so 12:00 local time has to be written as
    // 10:00:00Z. The system needs time zone data for this name.
    const QDateTime berlin(QDate(2024, 7, 1), QTime(12, 0), QTimeZone("Europe/Berlin"));
    const QByteArray xml = PropertyList::toXml(PlistValue(berlin));
    EXPECT_TRUE(xml.contains("<date>2024-07-01T10:00:00Z</date>")) << xml.constData();
    const QDateTime back = PropertyList::fromXml(xml).toDate();
    EXPECT_EQ(back, berlin);
    // QDateTime equality compares the instant and ignores the zone, so the comparison above would
    // also accept a local time. This line pins the UTC form.
    EXPECT_EQ(back.timeSpec(), Qt::UTC);
    // An explicit offset is taken as given.
    EXPECT_EQ(PropertyList::fromXml(plist("<date>2024-07-01T12:00:00+02:00</date>")).toDate(), berlin);
}

// One row of the table of documents that must be refused.
struct MalformedCase
{
    // Becomes part of the test's name, so it has to be unique in the table and made of letters and
    // digits.
    const char *name;
    const char *xml;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failure would print the struct as raw bytes.
void PrintTo(const MalformedCase &c, std::ostream *os)
{
    *os << c.name;
}

class MalformedXmlPropertyList : public ::testing::TestWithParam<MalformedCase>
{};

// The whole document is refused when one part is wrong; no partly read value comes back.
TEST_P(MalformedXmlPropertyList, ReadsAsNil)
{
    EXPECT_TRUE(PropertyList::fromXml(GetParam().xml).isNil());
}

// The rows run from broken document structure through dictionaries, stray content and unknown
// elements to bad scalars and broken XML. The number limits are exceeded clearly:
// 99999999999999999999 is above even the unsigned 64-bit maximum, 0x10000000000000000 is 2^64, and
// 1e400 is beyond the largest double of about 1.8e308. A date needs a zone, so the one without "Z"
// or an offset fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedXmlPropertyList,
    ::testing::Values(MalformedCase{"empty", ""}, MalformedCase{"notXml", "not xml"},
                      MalformedCase{"unclosedPlist", "<plist version=\"1.0\">"},
                      MalformedCase{"emptyPlist", "<plist version=\"1.0\"></plist>"},
                      MalformedCase{"twoRoots", "<plist><string>a</string><string>b</string></plist>"},
                      MalformedCase{"keyWithoutValue", "<plist><dict><key>a</key></dict></plist>"},
                      MalformedCase{"valueWithoutKey",
                                    "<plist><dict><string>a</string><string>b</string></dict></plist>"},
                      MalformedCase{"keyAfterKey", "<plist><dict><key>a</key><key>b</key></dict></plist>"},
                      MalformedCase{"strayText", "<plist><array><string>a</string>stray</array></plist>"},
                      MalformedCase{"unknownElement", "<plist><unknown/></plist>"},
                      MalformedCase{"elementInString", "<plist><string>a<b/></string></plist>"},
                      MalformedCase{"integerWithLetters", "<plist><integer>12a</integer></plist>"},
                      MalformedCase{"emptyInteger", "<plist><integer></integer></plist>"},
                      MalformedCase{"integerOverflow", "<plist><integer>99999999999999999999</integer></plist>"},
                      MalformedCase{"hexOverflow", "<plist><integer>0x10000000000000000</integer></plist>"},
                      MalformedCase{"realWord", "<plist><real>one</real></plist>"},
                      MalformedCase{"realOverflow", "<plist><real>1e400</real></plist>"},
                      MalformedCase{"dateWord", "<plist><date>yesterday</date></plist>"},
                      MalformedCase{"dateWithoutZone", "<plist><date>2024-01-01T00:00:00</date></plist>"},
                      MalformedCase{"badBase64", "<plist><data>!!!!</data></plist>"},
                      MalformedCase{"trueWithText", "<plist><true>yes</true></plist>"},
                      MalformedCase{"secondPlist", "<plist><string>a</string></plist><plist/>"},
                      MalformedCase{"undefinedEntity", "<plist><string>&undefined;</string></plist>"},
                      MalformedCase{"truncated", "<plist><string>a</string>"},
                      MalformedCase{"mismatchedEnd", "<plist><dict><key>a</key><string>b</dict></plist>"}),
    [](const ::testing::TestParamInfo<MalformedCase> &info) { return std::string(info.param.name); });

// A parser that recursed once per level without a limit could exhaust the stack on 100000 arrays,
// which would end the whole test program.
TEST(XmlPropertyList, DeepNestingIsRefusedWithoutCrashing)
{
    QByteArray deep = "<plist>";
    for (int i = 0; i < 100000; ++i)
        deep += "<array>";
    // The innermost value and the matching end tags make the document well formed, so its depth is
    // the sole reason to refuse it.
    deep += "<true/>";
    for (int i = 0; i < 100000; ++i)
        deep += "</array>";
    deep += "</plist>";
    EXPECT_TRUE(PropertyList::fromXml(deep).isNil());

    // The counterpart with 100 levels must still read, so the depth limit may be neither missing
    // nor below what this needs.
    QByteArray fine = "<plist>";
    for (int i = 0; i < 100; ++i)
        fine += "<array>";
    fine += "<true/>";
    for (int i = 0; i < 100; ++i)
        fine += "</array>";
    fine += "</plist>";
    EXPECT_TRUE(PropertyList::fromXml(fine).isArray());
}

TEST(XmlPropertyList, EntityExpansionIsBounded)
{
    // Entity a stands for 16 characters, and each later one up to k for 16 copies of its
    // predecessor. Expanded fully, k would be 16^11 characters, about 17.6 trillion, from a very
    // short document.
    QByteArray bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [\n<!ENTITY a \"aaaaaaaaaaaaaaaa\">\n";
    char previous = 'a';
    // Both letters advance together, so b refers to a, c to b and so on. Replacing every "&" in a
    // run of 16 yields 16 references such as "&a;"; the inserted text is not searched again.
    for (char name = 'b'; name <= 'k'; ++name, ++previous)
        bomb += QByteArray("<!ENTITY ") + name + " \"" +
                QByteArray(16, '&').replace("&", QByteArray("&") + previous + ";") + "\">\n";
    bomb += "]>\n<plist><string>&k;</string></plist>";
    EXPECT_TRUE(PropertyList::fromXml(bomb).isNil());
}

struct UnwritableCase
{
    const char *name;
    // The reasons differ by row: some values have no XML form, U+0007 and U+0001 are not allowed
    // in XML 1.0 text, and a lone surrogate has no valid UTF-8 encoding.
    PlistValue value;
};

void PrintTo(const UnwritableCase &c, std::ostream *os)
{
    *os << c.name;
}

class UnwritableXmlPropertyList : public ::testing::TestWithParam<UnwritableCase>
{};

// A bad value inside an array or in a dictionary key must fail the complete write, not be left out
// silently.
TEST_P(UnwritableXmlPropertyList, WritesNothing)
{
    EXPECT_TRUE(PropertyList::toXml(GetParam().value).isEmpty());
}

// Values the XML form cannot carry fail the write rather than make a file no reader accepts.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableXmlPropertyList,
    ::testing::Values(UnwritableCase{"nil", PlistValue()}, UnwritableCase{"null", PlistValue::null()},
                      UnwritableCase{"indexSet", PlistValue(IndexSet::fromIndexes({1}))},
                      UnwritableCase{"nilInArray", PlistValue(PlistArray{PlistValue("ok"), PlistValue()})},
                      UnwritableCase{"controlCharacter", PlistValue(QStringLiteral("bell\a"))},
                      UnwritableCase{"loneSurrogate", PlistValue(QString(QChar(0xD800)))},
                      UnwritableCase{"controlCharacterInKey",
                                     PlistValue(PlistDictionary{{QStringLiteral("nul\x01"), PlistValue(1)}})}),
    [](const ::testing::TestParamInfo<UnwritableCase> &info) { return std::string(info.param.name); });

TEST(XmlPropertyList, FromFileReadsXmlAndMissingFileIsNil)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("doc.plist"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(PropertyList::toXml(sampleDocument()));
    // Closing flushes the buffered bytes, so that fromFile, which opens the path itself, sees the
    // full document.
    file.close();
    EXPECT_EQ(PropertyList::fromFile(path), sampleDocument());
    EXPECT_TRUE(PropertyList::fromFile(dir.filePath(QStringLiteral("missing.plist"))).isNil());
}
