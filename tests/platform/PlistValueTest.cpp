/*
 * Checks the plist value type and the index set declared with it. Values are read without errors:
 * a missing key or a wrong type gives nil, which then reads as false, 0 or a null string. Data
 * views share ownership of the buffer they point into, and an index set keeps its members as
 * merged ranges.
 */
#include "platform/archive/PlistValue.h"

#include <gtest/gtest.h>

TEST(PlistValue, NilIsDistinctFromEmptyAndZero)
{
    const PlistValue nil;
    EXPECT_TRUE(nil.isNil());
    EXPECT_NE(nil, PlistValue(QString()));
    EXPECT_NE(nil, PlistValue(0));
    // An explicit null is a value that is present, unlike nil.
    EXPECT_NE(nil, PlistValue::null());
    // Readers take nil as NO, 0 or empty.
    EXPECT_FALSE(nil.toBool());
    EXPECT_EQ(nil.toInteger(), 0);
    EXPECT_TRUE(nil.toString().isNull());
}

TEST(PlistValue, DictionaryLookupOfMissingKeyIsNil)
{
    const PlistValue dict(PlistDictionary{{QStringLiteral("a"), PlistValue(1)}});
    EXPECT_EQ(dict[QStringLiteral("a")].toInteger(), 1);
    EXPECT_TRUE(dict[QStringLiteral("b")].isNil());
    // Looking up a key in a number gives nil too, so nested lookups need no type check at each
    // level.
    EXPECT_TRUE(PlistValue(5)[QStringLiteral("a")].isNil());
}

TEST(PlistValue, DataViewKeepsItsOwnerAlive)
{
    auto owner = std::make_shared<QByteArray>("record bytes");
    // A weak pointer shows when the buffer is freed without keeping it alive itself.
    const std::weak_ptr<QByteArray> watch = owner;
    PlistValue view = PlistValue::dataView(owner->constData(), owner->size(), owner);
    owner.reset();
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(view.data(), QByteArray("record bytes"));
    // Taken while the view exists and compared after the buffer is gone, so it must hold bytes of
    // its own.
    const QByteArray copy = view.ownedData();
    view = PlistValue();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(copy, QByteArray("record bytes"));
}

struct IndexSetCase
{
    QList<quint64> added;
    // A range is a start and a length: {3, 3} covers 3, 4 and 5.
    std::vector<IndexSet::Range> ranges;
};

class IndexSetMerging : public ::testing::TestWithParam<IndexSetCase>
{};

TEST_P(IndexSetMerging, KeepsDisjointSortedRanges)
{
    const IndexSet set = IndexSet::fromIndexes(GetParam().added);
    EXPECT_EQ(set.ranges(), GetParam().ranges);
    for (quint64 index : GetParam().added)
        EXPECT_TRUE(set.contains(index));
}

// In {1, 3, 2} the indexes 1 and 3 first form two ranges, then 2 closes the gap and leaves {1, 3}.
// Adding 7 twice still gives length 1.
INSTANTIATE_TEST_SUITE_P(Cases, IndexSetMerging,
                         ::testing::Values(IndexSetCase{{}, {}}, IndexSetCase{{3}, {{3, 1}}},
                                           IndexSetCase{{3, 4, 5}, {{3, 3}}}, IndexSetCase{{5, 3, 4}, {{3, 3}}},
                                           IndexSetCase{{1, 3}, {{1, 1}, {3, 1}}}, IndexSetCase{{1, 3, 2}, {{1, 3}}},
                                           IndexSetCase{{7, 7}, {{7, 1}}}));

TEST(IndexSet, ContainsOnlyWhatWasAdded)
{
    IndexSet set;
    set.addRange(10, 5);
    EXPECT_FALSE(set.contains(9));
    EXPECT_TRUE(set.contains(10));
    EXPECT_TRUE(set.contains(14));
    // Start 10 with length 5 ends at 14, so 15 is the first index outside.
    EXPECT_FALSE(set.contains(15));
    EXPECT_EQ(set.count(), 5u);
}
