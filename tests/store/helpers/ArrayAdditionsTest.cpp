/*
 * Checks that list removal works by value, so duplicates go together, and that a preview file
 * turns its path into a local file URL. The arrayBy functions return a new list, while
 * removeObjectsMatchingPredicate changes the list it is given.
 */
#include "store/helpers/ArrayAdditions.h"

#include "store/helpers/File.h"

#include <QString>
#include <gtest/gtest.h>

TEST(ArrayAdditions, RemovingAnObjectRemovesEveryEqualOccurrence)
{
    const QList<QString> list{"a", "b", "a", "c", "a"};
    EXPECT_EQ(arrayByRemovingObject(list, QStringLiteral("a")), (QList<QString>{"b", "c"}));
    EXPECT_EQ(arrayByRemovingObject(list, QStringLiteral("x")), list);
    EXPECT_EQ(arrayByRemovingObjects(list, QList<QString>{"a", "c"}), QList<QString>{"b"});
    EXPECT_EQ(arrayByRemovingObjects(list, QList<QString>{}), list);
    EXPECT_EQ(list.size(), 5); // the receiver stays as it was
}

TEST(ArrayAdditions, PredicateRemovalTakesEqualElementsToo)
{
    // The predicate accepts only the first element it sees; its equal twin goes with it.
    QList<int> list{7, 1, 7, 2};
    // std::exchange returns the old flag, so the lambda says true for the first 7 and false for
    // every later call.
    bool accepted = false;
    removeObjectsMatchingPredicate(list, [&accepted](int) { return !std::exchange(accepted, true); });
    EXPECT_EQ(list, (QList<int>{1, 2}));

    const QList<int> numbers{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(arrayByRemovingObjectsMatchingPredicate(numbers, [](int n) { return n % 2 == 0; }),
              (QList<int>{1, 3, 5}));
    EXPECT_EQ(numbers.size(), 6);
}

TEST(PreviewFile, UrlIsTheFileUrlOfItsPath)
{
    File file;
    // The space and the # matter: an unescaped # would start a URL fragment and cut the path
    // short.
    file.setPath(QStringLiteral("/tmp/Rechnung Mai #3.pdf"));
    EXPECT_EQ(file.path(), QStringLiteral("/tmp/Rechnung Mai #3.pdf"));
    EXPECT_TRUE(file.previewItemURL().isLocalFile());
    EXPECT_EQ(file.previewItemURL().toLocalFile(), file.path());
}
