/*
 * Turns a fresh random UUID into text; upper-casing changes only its hexadecimal letters.
 */
#include "store/UniqueID.h"

#include <QUuid>

QString UniqueID::globallyUniqueString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}
