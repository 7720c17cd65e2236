/*
 * Gives a test its own document file in a temporary directory and points the process-wide
 * dictionary at it. The shared table is made on first use, so a test writes the document and sets
 * the languages before its first lookup; SetUp and TearDown clear the path, table and user default
 * around it.
 */
#pragma once

#include "localisation/QXLocalizationDictionary.h"
#include "platform/UserDefaults.h"
#include "platform/archive/PlistValue.h"
#include "platform/archive/PropertyList.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A private localisation document and a fresh shared table for every test.
class LocalizationFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QXLocalizationDictionary::setDocumentPathForTesting(documentPath());
        // Drops an instance that a test outside this fixture may have left behind with its own
        // table.
        QXLocalizationDictionary::resetSharedLocalizationDictionaryForTesting();
        UserDefaults::removeValue(QStringLiteral("AppleLanguages"));
    }

    void TearDown() override
    {
        QXLocalizationDictionary::resetSharedLocalizationDictionaryForTesting();
        QXLocalizationDictionary::setDocumentPathForTesting(QString());
        UserDefaults::removeValue(QStringLiteral("AppleLanguages"));
    }

    QString documentPath() const { return m_dir.filePath(QStringLiteral("LocalizationDictionary.wordriftdoc")); }

    static void setLanguages(const QStringList &languages)
    {
        UserDefaults::setValue(QStringLiteral("AppleLanguages"), languages);
    }

    static PlistValue item(const QString &base, const PlistDictionary &texts)
    {
        // The fixed keys go in last, so they replace entries of the same name in texts.
        PlistDictionary result = texts;
        result.insert(QStringLiteral("base"), PlistValue(base));
        result.insert(QStringLiteral("kind"), PlistValue(0));
        return PlistValue(result);
    }

    void writeBytes(const QByteArray &bytes) const
    {
        // A failed assertion here ends only this helper, not the calling test. Truncating keeps a
        // shorter second document free of the first one's tail.
        QFile file(documentPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    void writeDocument(const PlistArray &items) const
    {
        PlistDictionary root;
        root.insert(QStringLiteral("application"), PlistValue("Kalvento"));
        root.insert(QStringLiteral("baseItems"), PlistValue(items));
        const QByteArray xml = PropertyList::toXml(PlistValue(root));
        ASSERT_FALSE(xml.isEmpty());
        writeBytes(xml);
    }

    QTemporaryDir m_dir;
};
