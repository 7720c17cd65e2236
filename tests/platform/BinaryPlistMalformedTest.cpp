/*
 * Feeds the binary property list reader with files put together byte by byte, and checks that
 * damaged ones read as nil while sound ones give the right values. RawPlist lays out the objects
 * and computes a correct offset table and trailer, unless a case overrides a field. The writer is
 * tested by reading its output back.
 */
#include "platform/archive/PropertyList.h"

#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace {
// Assembles a binary property list from raw object bytes, with every trailer field open to
// being set wrong on purpose.
struct RawPlist
{
    // An object's position here is the number by which other objects refer to it.
    std::vector<QByteArray> objects;
    // Goes only into the trailer; references inside the objects are raw bytes and must already
    // have this width.
    int refSize = 1;
    int offsetSize = 2;
    quint64 top = 0;
    // Unset, these three take the correct value from the layout; set, they are written as given.
    std::optional<quint64> count;
    std::optional<quint64> tableOffset;
    std::optional<quint64> firstOffset;

    QByteArray build() const
    {
        QByteArray out("bplist00");
        std::vector<quint64> offsets;
        for (const QByteArray &object : objects) {
            // Offsets count from the start of the file, so the first object is at 8, just after
            // the header.
            offsets.push_back(quint64(out.size()));
            out += object;
        }
        // Only the table entry changes; the object's bytes stay where they are.
        if (firstOffset && !offsets.empty())
            offsets[0] = *firstOffset;
        const quint64 table = quint64(out.size());
        for (quint64 offset : offsets)
            out += sized(offset, offsetSize);
        // The trailer is 32 bytes long: six zeros, two size bytes and three numbers of eight bytes
        // each.
        QByteArray trailer(6, '\0');
        trailer += char(offsetSize);
        trailer += char(refSize);
        trailer += sized(count.value_or(objects.size()), 8);
        trailer += sized(top, 8);
        trailer += sized(tableOffset.value_or(table), 8);
        return out + trailer;
    }

    // Big-endian, filled from the last byte backwards: 300 in two bytes gives 01 2c. Higher bytes
    // that do not fit are dropped.
    static QByteArray sized(quint64 value, int width)
    {
        QByteArray bytes(width, '\0');
        for (int i = width - 1; i >= 0; --i) {
            bytes[i] = char(value & 0xff);
            value >>= 8;
        }
        return bytes;
    }
};

QByteArray raw(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out += char(b);
    return out;
}

QByteArray real(double value)
{
    QByteArray out(9, '\0');
    // The high half of the marker means a real number and the low half gives its size as a power
    // of two, here 2^3 = 8 bytes.
    out[0] = char(0x23);
    qToBigEndian(value, out.data() + 1);
    return out;
}

// Arrays that each refer to the next one (twice when `twice`), ending in an integer.
RawPlist chainOfArrays(int length, bool twice)
{
    RawPlist plist;
    // Four bytes are needed for the longest chain: with 100000 arrays of five bytes, both the
    // references and the offsets go beyond 65535.
    plist.refSize = 4;
    plist.offsetSize = 4;
    for (int i = 0; i < length; ++i) {
        QByteArray array = raw({twice ? 0xa2 : 0xa1});
        array += RawPlist::sized(quint64(i + 1), 4);
        if (twice)
            array += RawPlist::sized(quint64(i + 1), 4);
        plist.objects.push_back(array);
    }
    // Has the index length, which is what the last array refers to.
    plist.objects.push_back(raw({0x10, 0x01}));
    return plist;
}

TEST(BinaryPlistReader, ReadsAHandAssembledList)
{
    RawPlist plist;
    // Object 0 is an array of three references, to objects 1, 2 and 3: the integer 0x2a, which is
    // 42, a string of two characters and a real.
    plist.objects = {raw({0xa3, 1, 2, 3}), raw({0x10, 0x2a}), raw({0x52, 'o', 'k'}), real(0.5)};
    EXPECT_EQ(PropertyList::fromBinary(plist.build()),
              PlistValue(PlistArray{PlistValue(42), PlistValue(QStringLiteral("ok")), PlistValue(0.5)}));
}

struct MalformedCase
{
    const char *name;
    QByteArray bytes;
};

void PrintTo(const MalformedCase &c, std::ostream *os)
{
    *os << c.name;
}

RawPlist with(std::vector<QByteArray> objects)
{
    RawPlist plist;
    plist.objects = std::move(objects);
    return plist;
}

// Works on a copy, so one base list can serve many cases.
template<typename Change>
QByteArray changed(RawPlist plist, Change change)
{
    change(plist);
    return plist.build();
}

class BinaryPlistMalformed : public ::testing::TestWithParam<MalformedCase>
{};

TEST_P(BinaryPlistMalformed, ReadsAsNil)
{
    EXPECT_TRUE(PropertyList::fromBinary(GetParam().bytes).isNil());
}

// Valid as it stands: the object takes bytes 8 and 9, and the offset table starts at 10. A case
// that changes one field therefore fails because of that field alone.
const RawPlist oneInteger = with({raw({0x10, 0x01})});

// Offset 10 points into oneInteger's table, and offset 2 into its header. The array count in
// arrayCountBeyondFile is 2^40, and asciiRunsIntoTheOffsetTable claims ten characters but has two.
// In mutualCycle array 0 holds dictionary 1, whose value is array 0 again. The integer with
// sixteen bytes is 2^64, one more than 64 bits can hold. A chain of 100000 arrays calls for a
// depth limit, and 80 doubled arrays make 2^80 paths from only 81 objects, so the total work has
// to be limited as well as the depth.
INSTANTIATE_TEST_SUITE_P(
    Cases, BinaryPlistMalformed,
    ::testing::Values(
        MalformedCase{"notAPlist", QByteArray("hello, this is not a property list at all, no")},
        MalformedCase{"headerOnly", QByteArray("bplist00")}, MalformedCase{"empty", QByteArray()},
        MalformedCase{"offsetSize3", changed(oneInteger, [](RawPlist &p) { p.offsetSize = 3; })},
        MalformedCase{"refSize0", changed(oneInteger, [](RawPlist &p) { p.refSize = 0; })},
        MalformedCase{"hugeObjectCount", changed(oneInteger, [](RawPlist &p) { p.count = quint64(1) << 62; })},
        MalformedCase{"noObjects", changed(oneInteger, [](RawPlist &p) { p.count = 0; })},
        MalformedCase{"topBeyondObjects", changed(oneInteger, [](RawPlist &p) { p.top = 1; })},
        MalformedCase{"tableBeyondFile", changed(oneInteger, [](RawPlist &p) { p.tableOffset = 1000; })},
        MalformedCase{"tableInHeader", changed(oneInteger, [](RawPlist &p) { p.tableOffset = 4; })},
        MalformedCase{"offsetIntoTable", changed(oneInteger, [](RawPlist &p) { p.firstOffset = 10; })},
        MalformedCase{"offsetIntoHeader", changed(oneInteger, [](RawPlist &p) { p.firstOffset = 2; })},
        MalformedCase{"arrayCountBeyondFile", with({raw({0xaf, 0x13, 0, 0, 1, 0, 0, 0, 0, 0, 0})}).build()},
        MalformedCase{"stringCountBeyondFile", with({raw({0x5f, 0x10, 0xff, 'a', 'b'})}).build()},
        // Within the file, but running past the objects into the offset table and trailer.
        MalformedCase{"asciiRunsIntoTheOffsetTable", with({raw({0x5f, 0x10, 0x0a, 'a', 'b'})}).build()},
        MalformedCase{"utf16RunsIntoTheOffsetTable", with({raw({0x6f, 0x10, 0x08, 0, 'a'})}).build()},
        MalformedCase{"integerRunsIntoTheOffsetTable", with({raw({0x13, 0x01})}).build()},
        MalformedCase{"lengthHeaderRunsIntoTheOffsetTable", with({raw({0x5f, 0x11})}).build()},
        MalformedCase{"negativeLength",
                      with({raw({0x4f, 0x13, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff})}).build()},
        MalformedCase{"refOutOfRange", with({raw({0xa1, 0x05})}).build()},
        MalformedCase{"arrayContainsItself", with({raw({0xa1, 0x00})}).build()},
        MalformedCase{"mutualCycle", with({raw({0xa1, 0x01}), raw({0xd1, 0x02, 0x00}), raw({0x51, 'k'})}).build()},
        MalformedCase{"numberAsKey", with({raw({0xd1, 0x01, 0x01}), raw({0x10, 0x07})}).build()},
        MalformedCase{"integerBeyond64Bits",
                      with({raw({0x14, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0})}).build()},
        MalformedCase{"dateNotANumber", with({raw({0x33, 0x7f, 0xf8, 0, 0, 0, 0, 0, 0})}).build()},
        MalformedCase{"dateFarBeyondTime", with({raw({0x33, 0x7f, 0xef, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff})}).build()},
        MalformedCase{"fillMarker", with({raw({0x0f})}).build()},
        MalformedCase{"oneByteReal", with({raw({0x20, 0x01})}).build()},
        MalformedCase{"unknownMarker", with({raw({0x70, 0x01})}).build()},
        MalformedCase{"uidWiderThan8Bytes",
                      with({raw({0x8f, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})}).build()},
        MalformedCase{"deepNesting", chainOfArrays(100000, false).build()},
        MalformedCase{"exponentialSharing", chainOfArrays(80, true).build()}),
    [](const ::testing::TestParamInfo<MalformedCase> &info) { return std::string(info.param.name); });

TEST(BinaryPlistReader, SharedContainersWithinTheBudgetStillRead)
{
    // A modest amount of sharing is legitimate: 2^12 paths to one leaf.
    const PlistValue value = PropertyList::fromBinary(chainOfArrays(12, true).build());
    // Stops here if the reader refused the list, so its limit must leave room for this much
    // sharing.
    ASSERT_TRUE(value.isArray());
    EXPECT_EQ(value.toArray().size(), 2);
}

TEST(BinaryPlistWriter, WritesWhatTheReaderReadsBack)
{
    // The sizes call for the longer encodings: 300 does not fit in one byte, and 70000 does not
    // fit in two. The umlaut rules out the ASCII string form, and -7 covers negative integers. The
    // CF$UID dictionary is how a UID appears among plain values.
    const PlistValue root(PlistDictionary{
        {QStringLiteral("text"), PlistValue(QStringLiteral("Köln"))},
        {QStringLiteral("list"), PlistValue(PlistArray{PlistValue(1), PlistValue(-7), PlistValue(1e300),
                                                       PlistValue(QByteArray(300, 'd')), PlistValue::null()})},
        {QStringLiteral("when"), PlistValue(QDateTime::fromMSecsSinceEpoch(1234567890123, Qt::UTC))},
        {QStringLiteral("uid"), PlistValue(PlistDictionary{{QStringLiteral("CF$UID"), PlistValue(300)}})},
        {QStringLiteral("single"), PlistValue::singleReal(0.25f)},
        {QStringLiteral("long"), PlistValue(QString(70000, QChar(u'x')))},
    });
    const QByteArray bytes = PropertyList::toBinary(root);
    ASSERT_TRUE(bytes.startsWith("bplist00"));
    const PlistValue back = PropertyList::fromBinary(bytes);
    EXPECT_EQ(back, root);
    // Checked separately because 0.25 is exact in both precisions, so the number alone does not
    // show which one was read.
    EXPECT_TRUE(back[QStringLiteral("single")].isSinglePrecision());
    // Nothing that has no plain property-list form is written.
    EXPECT_TRUE(PropertyList::toBinary(PlistValue(IndexSet::fromIndexes({1}))).isEmpty());
    // A nil root gives no bytes either, so an empty result is the sign that nothing could be
    // written.
    EXPECT_TRUE(PropertyList::toBinary(PlistValue()).isEmpty());
}
} // namespace
