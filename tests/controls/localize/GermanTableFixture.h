/*
 * Test base that makes the shared dictionary read German texts from a temporary plist file. SetUp
 * sets the language and the path, writes three texts and then resets the shared dictionary, while
 * TearDown undoes these global settings for the next test. In between, writeTexts replaces the
 * document, and test reloads it and notifies the controls.
 */
#pragma once

#include "controls/localize/Localize.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/archive/PlistValue.h"
#include "platform/archive/PropertyList.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A private localisation document in German and a fresh shared table for every test.
class GermanTableFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test works without its
        // private document.
        ASSERT_TRUE(m_dir.isValid());
        UserDefaults::setValue(QStringLiteral("AppleLanguages"), QStringList{QStringLiteral("de-DE")});
        QXLocalizationDictionary::setDocumentPathForTesting(m_dir.filePath(QStringLiteral("doc.wordriftdoc")));
        writeTexts({{"OK", "Gut"}, {"Group", "Gruppe"}, {"Tip", "Hinweis"}});
        QXLocalizationDictionary::resetSharedLocalizationDictionaryForTesting();
    }
    void TearDown() override
    {
        QXLocalizationDictionary::resetSharedLocalizationDictionaryForTesting();
        QXLocalizationDictionary::setDocumentPathForTesting(QString());
        UserDefaults::removeValue(QStringLiteral("AppleLanguages"));
    }

    // Each pair becomes a dictionary with the key under "base" and its German text under "de",
    // collected in the array "baseItems".
    void writeTexts(const QList<QPair<const char *, const char *>> &texts) const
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
        QFile file(m_dir.filePath(QStringLiteral("doc.wordriftdoc")));
        // The old content is dropped, so a caller that changes one text must repeat the others it
        // still needs. The file closes when the function ends, before a reload can read it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(PropertyList::toXml(PlistValue(root)));
    }

    // What the localisation editor does after a successful test save.
    static void test()
    {
        // Controls look up their texts when notified, so the dictionary has to be current before
        // the post.
        QXLocalizationDictionary::sharedLocalizationDictionary()->reloadLocalizationDictionary();
        NotificationCenter::defaultCenter().post(QString::fromLatin1(Localize::testNotification));
    }

    QTemporaryDir m_dir;
};
