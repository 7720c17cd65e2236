/*
 * Checks that the keyed unarchiver answers broken, cyclic or explosively shared archives with nil,
 * and still reads well-formed ones. Small helpers assemble the object table by hand, and keyed()
 * adds the envelope and serialises it without KeyedArchiver, so that shapes an archiver would
 * refuse can be built. References are indexes into that table, so the order of entries in each
 * helper matters. A second group of tests starts from a real archive made by sampleArchive() and
 * cuts it short or flips its bits.
 */
#include "ArchiveTestObject.h"

#include "platform/archive/PropertyList.h"

#include <gtest/gtest.h>

namespace {
// The number is an index into "$objects". It is not range-checked here, which lets cases point
// past the table or back at their own slot.
PlistValue uid(qint64 n)
{
    return PlistValue(PlistDictionary{{QStringLiteral("CF$UID"), PlistValue(n)}});
}

// The chain is shortened to the name and NSObject. NSMutableArray therefore appears without
// NSArray in between, and HandAssembledArchiveReads expects that to be enough.
PlistValue classDescription(const char *name)
{
    return PlistValue(PlistDictionary{
        {QStringLiteral("$classname"), PlistValue(name)},
        {QStringLiteral("$classes"), PlistValue(PlistArray{PlistValue(name), PlistValue("NSObject")})}});
}

// classUid must be the slot where the caller puts the class description. entries is taken by
// value, so adding "$class" does not touch the caller's dictionary.
PlistValue instance(qint64 classUid, PlistDictionary entries)
{
    entries.insert(QStringLiteral("$class"), uid(classUid));
    return PlistValue(entries);
}

PlistValue uids(std::initializer_list<qint64> numbers)
{
    PlistArray list;
    for (qint64 n : numbers)
        list.append(uid(n));
    return PlistValue(list);
}

// A keyed archive assembled by hand from its "$objects", written by the plain writer.
QByteArray keyed(const PlistArray &objects, qint64 root = 1, const char *archiver = "NSKeyedArchiver")
{
    // Slot 0 holds "$null" in these tables, hence the default root of 1. Root and archiver name
    // are parameters so that a case can spoil one of them and leave the rest well formed.
    return PropertyList::toBinary(PlistValue(
        PlistDictionary{{QStringLiteral("$archiver"), PlistValue(archiver)},
                        {QStringLiteral("$version"), PlistValue(100000)},
                        {QStringLiteral("$top"), PlistValue(PlistDictionary{{QStringLiteral("root"), uid(root)}})},
                        {QStringLiteral("$objects"), PlistValue(objects)}}));
}

// {"$null", NSMutableArray [uid 3], its class, "x"} and variations of it.
PlistArray arrayObjects(const PlistValue &elements)
{
    // Slots: 0 is "$null", 1 the array, 2 its class, 3 "x". elements goes in unchecked, so
    // uids({3}) gives ["x"] while uids({1}) makes the array its own element.
    return {PlistValue("$null"), instance(2, {{QStringLiteral("NS.objects"), elements}}),
            classDescription("NSMutableArray"), PlistValue("x")};
}

PlistArray indexSetObjects(PlistDictionary entries, const QByteArray &rangeData = QByteArray())
{
    // A null QByteArray, the default, leaves out the NSRangeData key. Slot 3 stays in the table
    // unreferenced, so the other slot numbers do not change.
    if (!rangeData.isNull())
        entries.insert(QStringLiteral("NSRangeData"), uid(3));
    return {PlistValue("$null"), instance(2, entries), classDescription("NSIndexSet"), PlistValue(rangeData)};
}

// NSArrays that each hold the next one `width` times, down to one string.
QByteArray chainOfArrays(int length, int width)
{
    PlistArray objects = {PlistValue("$null"), classDescription("NSArray")};
    for (int i = 0; i < length; ++i) {
        PlistArray refs;
        // The array being built will land at index objects.size(), so size() + 1 is the entry
        // after it. The first array sits in slot 2 and refers to slot 3; the last one refers to
        // the leaf.
        for (int w = 0; w < width; ++w)
            refs.append(uid(objects.size() + 1));
        objects.append(instance(1, {{QStringLiteral("NS.objects"), PlistValue(refs)}}));
    }
    objects.append(PlistValue("leaf"));
    // The table grows with length, but the paths to the leaf grow as width^length: length 10 and
    // width 2 make 13 slots and 1024 paths.
    return keyed(objects, 2);
}

// The control for the cases below: if the helpers built something unreadable, the nil expected
// there would prove nothing.
TEST(KeyedArchiveMalformed, HandAssembledArchiveReads)
{
    const PlistValue decoded = KeyedUnarchiver::unarchiveObjectWithData(keyed(arrayObjects(uids({3}))));
    EXPECT_EQ(decoded, PlistValue(PlistArray{PlistValue("x")}));
    EXPECT_TRUE(decoded.isMutable());
}

struct MalformedArchive
{
    const char *name;
    QByteArray bytes;
};

// googletest finds this overload through the namespace of its argument, so it must stay beside
// MalformedArchive. Without it, a parameter is printed as the raw bytes of the struct.
void PrintTo(const MalformedArchive &c, std::ostream *os)
{
    *os << c.name;
}

class KeyedArchiveMalformed : public ::testing::TestWithParam<MalformedArchive>
{};

// The call also has to come back: runaway recursion or expansion shows up here as a crash or a
// hang, not as a failed expectation.
TEST_P(KeyedArchiveMalformed, UnarchivesAsNil)
{
    EXPECT_TRUE(KeyedUnarchiver::unarchiveObjectWithData(GetParam().bytes).isNil());
}

// The names become test-name suffixes, so they must be unique and free of spaces and punctuation.
// In rangesDescending the pairs are location 10, length 1 and then location 2, length 1. In
// rangeVarintTruncated the last two bytes both have the high bit set, so the number begun there
// has no final byte. deepNesting strains depth with 2000 levels and a single path, while
// exponentialSharing has only 70 levels but 2^70 paths.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyedArchiveMalformed,
    ::testing::Values(
        MalformedArchive{"arrayContainsItself", keyed(arrayObjects(uids({1})))},
        MalformedArchive{"elementBeyondObjects", keyed(arrayObjects(uids({99})))},
        MalformedArchive{"elementNotAUid", keyed(arrayObjects(PlistValue(PlistArray{PlistValue(3)})))},
        MalformedArchive{"objectsEntryNotAnArray", keyed(arrayObjects(PlistValue("x")))},
        MalformedArchive{"rootBeyondObjects", keyed(arrayObjects(uids({3})), 50)},
        MalformedArchive{"wrongArchiver", keyed(arrayObjects(uids({3})), 1, "SomethingElse")},
        MalformedArchive{"classIsAString", keyed({PlistValue("$null"), instance(2, {}), PlistValue("NSArray")})},
        MalformedArchive{"classWithoutName",
                         keyed({PlistValue("$null"), instance(2, {}),
                                PlistValue(PlistDictionary{{QStringLiteral("$classes"), PlistValue(PlistArray{})}})})},
        MalformedArchive{"classIsTheNullEntry", keyed({PlistValue("$null"), instance(0, {})})},
        MalformedArchive{"instanceWithoutClass",
                         keyed({PlistValue("$null"), PlistValue(PlistDictionary{{QStringLiteral("a"), uid(0)}})})},
        MalformedArchive{"plainArrayAsObject", keyed({PlistValue("$null"), PlistValue(PlistArray{uid(0)})})},
        MalformedArchive{"uidAsObject", keyed({PlistValue("$null"), uid(0)})},
        MalformedArchive{"keysAndObjectsDiffer", keyed({PlistValue("$null"),
                                                        instance(2, {{QStringLiteral("NS.keys"), uids({3})},
                                                                     {QStringLiteral("NS.objects"), uids({3, 3})}}),
                                                        classDescription("NSDictionary"), PlistValue("k")})},
        MalformedArchive{"dateNotANumber",
                         keyed({PlistValue("$null"), instance(2, {{QStringLiteral("NS.time"), PlistValue("soon")}}),
                                classDescription("NSDate")})},
        MalformedArchive{"dateOutOfTime",
                         keyed({PlistValue("$null"), instance(2, {{QStringLiteral("NS.time"), PlistValue(1e300)}}),
                                classDescription("NSDate")})},
        MalformedArchive{"stringWithoutText",
                         keyed({PlistValue("$null"), instance(2, {}), classDescription("NSString")})},
        MalformedArchive{"dataNotData",
                         keyed({PlistValue("$null"), instance(2, {{QStringLiteral("NS.data"), PlistValue(1)}}),
                                classDescription("NSMutableData")})},
        MalformedArchive{"rangeCountBeyondData",
                         keyed(indexSetObjects({{QStringLiteral("NSRangeCount"), PlistValue(qint64(1) << 40)}},
                                               QByteArray("\x01\x02\x03\x04", 4)))},
        MalformedArchive{"rangesDescending", keyed(indexSetObjects({{QStringLiteral("NSRangeCount"), PlistValue(2)}},
                                                                   QByteArray("\x0a\x01\x02\x01", 4)))},
        MalformedArchive{"rangeVarintTruncated",
                         keyed(indexSetObjects({{QStringLiteral("NSRangeCount"), PlistValue(2)}},
                                               QByteArray("\x01\x01\x85\x80", 4)))},
        MalformedArchive{"rangesWithoutData",
                         keyed(indexSetObjects({{QStringLiteral("NSRangeCount"), PlistValue(3)}}))},
        MalformedArchive{"negativeLocation", keyed(indexSetObjects({{QStringLiteral("NSRangeCount"), PlistValue(1)},
                                                                    {QStringLiteral("NSLocation"), PlistValue(-5)}}))},
        MalformedArchive{"negativeRangeCount",
                         keyed(indexSetObjects({{QStringLiteral("NSRangeCount"), PlistValue(-1)}}))},
        MalformedArchive{"deepNesting", chainOfArrays(2000, 1)},
        MalformedArchive{"exponentialSharing", chainOfArrays(70, 2)}),
    [](const ::testing::TestParamInfo<MalformedArchive> &info) { return std::string(info.param.name); });

TEST(KeyedArchiveMalformed, ObjectsThatReferToEachOtherUnarchiveAsNil)
{
    const PlistValue self = instance(2, {{QStringLiteral("title"), uid(3)}, {QStringLiteral("child"), uid(1)}});
    EXPECT_TRUE(KeyedUnarchiver::unarchiveObjectWithData(
                    keyed({PlistValue("$null"), self, classDescription("ArchiveTestObject"), PlistValue("t")}))
                    .isNil());
    // The loop takes two steps here, 1 to 2 and back to 1, so comparing an object with its own
    // children would not find it.
    const PlistValue first = instance(3, {{QStringLiteral("child"), uid(2)}});
    const PlistValue second = instance(3, {{QStringLiteral("child"), uid(1)}});
    EXPECT_TRUE(KeyedUnarchiver::unarchiveObjectWithData(
                    keyed({PlistValue("$null"), first, second, classDescription("ArchiveTestObject")}))
                    .isNil());
}

TEST(KeyedArchiveMalformed, ModestSharingOfContainersStillReads)
{
    // The limits must leave room for ordinary sharing, here 10 arrays with 1024 paths to the leaf.
    const PlistValue decoded = KeyedUnarchiver::unarchiveObjectWithData(chainOfArrays(10, 2));
    ASSERT_TRUE(decoded.isArray());
    EXPECT_EQ(decoded.toArray().size(), 2);
}

// A small archive holding every kind of value, for the damage tests.
QByteArray sampleArchive()
{
    auto child = std::make_shared<ArchiveTestObject>();
    child->fields.insert(QStringLiteral("title"), PlistValue(QStringLiteral("Kind")));
    auto root = std::make_shared<ArchiveTestObject>();
    root->fields = {
        {QStringLiteral("title"), PlistValue(QStringLiteral("Grüße"))},
        {QStringLiteral("number"), PlistValue(70000)},
        {QStringLiteral("real"), PlistValue::singleReal(2.0f)},
        {QStringLiteral("flag"), PlistValue(true)},
        {QStringLiteral("date"), PlistValue(QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC))},
        {QStringLiteral("data"), PlistValue(QByteArray("%PDF-1.4"))},
        {QStringLiteral("tags"), PlistValue(PlistArray{PlistValue("a"), PlistValue::null()}, true)},
        {QStringLiteral("child"), PlistValue(child)},
        {QStringLiteral("children"), PlistValue(PlistArray{PlistValue(child)}, true)},
        {QStringLiteral("properties"), PlistValue(PlistDictionary{{QStringLiteral("k"), PlistValue(1.5)}}, true)},
        {QStringLiteral("selection"), PlistValue(IndexSet::fromIndexes({1, 2, 7}), true)},
    };
    return KeyedArchiver::archivedDataWithRootObject(PlistValue(root));
}

TEST(KeyedArchiveMalformed, EveryTruncationUnarchivesAsNil)
{
    const QByteArray bytes = sampleArchive();
    // Without this check, a sample that could not be read at all would satisfy the whole loop
    // below.
    ASSERT_TRUE(KeyedUnarchiver::unarchiveObjectWithData(bytes).isObject());
    // Runs from empty input to one byte short of the full archive, which is the one length that
    // reads.
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_TRUE(KeyedUnarchiver::unarchiveObjectWithData(bytes.left(length)).isNil());
        EXPECT_TRUE(PropertyList::fromBinary(bytes.left(length)).isNil());
    }
}

TEST(KeyedArchiveMalformed, EveryDamagedByteIsSurvived)
{
    // Whatever a damaged byte does to the result, reading must end without harm.
    const QByteArray bytes = sampleArchive();
    int stillReadable = 0;
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        // The masks flip the lowest bit, the highest bit and all eight, so the byte always
        // changes: 0x41 becomes 0x40, 0xc1 and 0xbe.
        for (char mask : {char(0x01), char(0x80), char(0xff)}) {
            QByteArray damaged = bytes;
            // Non-const indexing detaches the copy from bytes, so each variant differs from the
            // sample in exactly one byte.
            damaged[at] = char(damaged[at] ^ mask);
            stillReadable += KeyedUnarchiver::unarchiveObjectWithData(damaged).isNil() ? 0 : 1;
            PropertyList::fromBinary(damaged);
        }
    }
    // Three variants are tried per byte, so this asks only that at least one of them is refused.
    // Damage inside a text may well leave a readable archive.
    EXPECT_LT(stillReadable, 3 * bytes.size());
}

// The table stores just 60 times 16, or 960, references, so the size of the input gives no hint of
// the cost.
TEST(KeyedArchiveMalformed, WideHostileSharingIsStoppedByTheBudget)
{
    // 16^60 paths to the leaf: only the budget lets this end.
    EXPECT_TRUE(KeyedUnarchiver::unarchiveObjectWithData(chainOfArrays(60, 16)).isNil());
}
} // namespace
