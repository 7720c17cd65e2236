#pragma once

// List operations that remove by equality: every occurrence equal to a removed element
// goes, not only the first.

#include <QList>
#include <utility>

// Removes every element equal to one that `predicate` accepts.
template<typename T, typename Predicate>
void removeObjectsMatchingPredicate(QList<T> &array, Predicate predicate)
{
    // Collected first so that the predicate sees the list unchanged.
    QList<T> matching;
    for (const T &item : std::as_const(array))
        if (predicate(item))
            matching.append(item);
    array.removeIf([&matching](const T &item) { return matching.contains(item); });
}

template<typename T, typename Predicate>
QList<T> arrayByRemovingObjectsMatchingPredicate(const QList<T> &array, Predicate predicate)
{
    QList<T> copy = array;
    removeObjectsMatchingPredicate(copy, predicate);
    return copy;
}

template<typename T>
QList<T> arrayByRemovingObjects(const QList<T> &array, const QList<T> &objects)
{
    QList<T> copy = array;
    copy.removeIf([&objects](const T &item) { return objects.contains(item); });
    return copy;
}

template<typename T>
QList<T> arrayByRemovingObject(const QList<T> &array, const T &object)
{
    QList<T> copy = array;
    copy.removeAll(object);
    return copy;
}
