/*
 * Test support that gives button tests a German dictionary read from a temporary plist file, plus
 * helpers that deliver hover events and switch the application palette. SetUp saves the palette,
 * names the language and the document, writes the texts, and resets the shared dictionary last,
 * once its inputs are in place. A test can then call writeTexts again and testLocalization to
 * change the texts under live widgets. Language setting, document path, shared dictionary and
 * palette are global to the process, so TearDown puts them back.
 */
#pragma once

#include "controls/localize/Localize.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/archive/PlistValue.h"
#include "platform/archive/PropertyList.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFile>
#include <QPalette>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

// The kit's buttons in German from a private localisation document, with the application's
// palette restored after each test.
class KitButtonTest : public ::testing::Test
{
public:
    static void enter(QWidget *widget)
    {
        // The first two points are widget coordinates, and the global one is mapped from the same
        // spot so the three agree. sendEvent delivers at once, which is why an event on the stack
        // is enough.
        QEnterEvent event(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(widget, &event);
    }
    static void leave(QWidget *widget)
    {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(widget, &event);
    }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_palette = QApplication::palette();
        UserDefaults::setValue(QStringLiteral("AppleLanguages"), QStringList{QStringLiteral("de-DE")});
        QXLocalizationDictionary::setDocumentPathForTesting(m_dir.filePath(QStringLiteral("doc.wordriftdoc")));
        writeTexts({{"PAGE_KEY", "Seite"}, {"TIP_KEY", "Hinweis"}});
        QXLocalizationDictionary::resetSharedLocalizationDictionaryForTesting();
    }
    void TearDown() override
    {
        QApplication::setPalette(m_palette);
        QXLocalizationDictionary::resetSharedLocalizationDictionaryForTesting();
        QXLocalizationDictionary::setDocumentPathForTesting(QString());
        UserDefaults::removeValue(QStringLiteral("AppleLanguages"));
    }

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
        // Truncate makes each call replace the whole document, so texts left out of the new list
        // are gone from it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(PropertyList::toXml(PlistValue(root)));
    }

    // What the localisation editor does after a successful test save.
    static void testLocalization()
    {
        // The reload comes before the post, so that a control reacting to the notification looks
        // its key up among the new texts.
        QXLocalizationDictionary::sharedLocalizationDictionary()->reloadLocalizationDictionary();
        NotificationCenter::defaultCenter().post(QString::fromLatin1(Localize::testNotification));
    }

    static void useDarkAppearance()
    {
        QPalette dark;
        // Setting a role without a colour group sets it for active, inactive and disabled widgets
        // alike, so the look does not depend on window activation.
        dark.setColor(QPalette::Window, QColor(40, 40, 40));
        dark.setColor(QPalette::WindowText, Qt::white);
        dark.setColor(QPalette::Base, QColor(30, 30, 30));
        dark.setColor(QPalette::Button, QColor(50, 50, 50));
        dark.setColor(QPalette::ButtonText, Qt::white);
        dark.setColor(QPalette::Light, QColor(90, 90, 90));
        dark.setColor(QPalette::Highlight, QColor(10, 100, 220));
        QApplication::setPalette(dark);
    }

    QTemporaryDir m_dir;
    QPalette m_palette;
};
