#pragma once

#include "controls/localize/Localize.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/NotificationCenter.h"
#include "platform/archive/PlistValue.h"
#include "platform/archive/PropertyList.h"

#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <gtest/gtest.h>

// A localisation document of its own for a test: each pair is a key and its German text.
inline void writeGermanTableFile(const QString &path, const QList<QPair<const char *, const char *>> &texts)
{
    PlistArray items;
    for (const auto &[base, text] : texts) {
        PlistDictionary item;
        item.insert(QStringLiteral("base"), PlistValue(QString::fromUtf8(base)));
        item.insert(QStringLiteral("de"), PlistValue(QString::fromUtf8(text)));
        items.append(PlistValue(item));
    }
    PlistDictionary root;
    root.insert(QStringLiteral("baseItems"), PlistValue(items));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(PropertyList::toXml(PlistValue(root)));
}

// What the localisation editor does after a successful test save.
inline void reloadTableAndPostTest()
{
    QXLocalizationDictionary::sharedLocalizationDictionary()->reloadLocalizationDictionary();
    NotificationCenter::defaultCenter().post(QString::fromLatin1(Localize::testNotification));
}
