// Qt's own texts follow the interface language: a German program says "Abbrechen", not
// "Cancel", on the standard buttons, and "Kopieren" in a field's context menu.
#include "localisation/QtTranslations.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

class QtTranslationsTest : public ::testing::Test
{
protected:
    // The installed language holds for the whole process and not for one fixture, so English is
    // put back after each test. Without this a German test would decide the texts the next one
    // sees.
    void TearDown() override { QtTranslations::install(QStringLiteral("en")); }

    // Removes each ampersand, since a button or menu text may carry a mnemonic marker: "&Cancel"
    // and "Cancel" both compare as "Cancel".
    static QString shown(const QString &text)
    {
        QString plain = text;
        return plain.remove(QLatin1Char('&'));
    }

    static QStringList contextMenuTexts()
    {
        QLineEdit field(QStringLiteral("text"));
        // The caller owns the menu that createStandardContextMenu returns. Declared after the
        // field, it is also destroyed before it.
        std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList texts;
        // A text may carry its shortcut after a tab: "&Copy\tCtrl+C" loses the marker and is then
        // cut at the tab, which leaves "Copy".
        for (QAction *action : menu->actions())
            texts << shown(action->text()).section(QLatin1Char('\t'), 0, 0);
        return texts;
    }
};

struct ButtonCase
{
    const char *language;
    QDialogButtonBox::StandardButton button;
    const char *text;
};

TEST_F(QtTranslationsTest, StandardButtonsSpeakTheInterfaceLanguage)
{
    const ButtonCase cases[] = {
        {"de", QDialogButtonBox::Cancel, "Abbrechen"},
        {"de", QDialogButtonBox::Save, "Speichern"},
        {"de", QDialogButtonBox::Ok, "OK"},
        {"en", QDialogButtonBox::Cancel, "Cancel"},
        {"en", QDialogButtonBox::Save, "Save"},
    };
    // The rows run without a TearDown between them, so the first English row also follows directly
    // on an installed German.
    for (const ButtonCase &each : cases) {
        ASSERT_TRUE(QtTranslations::install(QString::fromLatin1(each.language))) << each.language;
        QDialogButtonBox box(each.button);
        EXPECT_EQ(shown(box.button(each.button)->text()), QString::fromUtf8(each.text)) << each.language;
    }
}

TEST_F(QtTranslationsTest, MessageBoxButtonsAndFieldMenusAreGerman)
{
    ASSERT_TRUE(QtTranslations::install(QStringLiteral("de")));
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warnung!"), QStringLiteral("Text"),
                    QMessageBox::Cancel | QMessageBox::Discard);
    EXPECT_EQ(shown(box.button(QMessageBox::Cancel)->text()), QStringLiteral("Abbrechen"));
    EXPECT_TRUE(contextMenuTexts().contains(QStringLiteral("Kopieren"))) << qPrintable(contextMenuTexts().join(u','));
}

TEST_F(QtTranslationsTest, SwitchingBackToEnglishRemovesTheGermanCatalogue)
{
    // German goes in first so that there is something to remove; English alone would pass even if
    // switching back did nothing.
    ASSERT_TRUE(QtTranslations::install(QStringLiteral("de")));
    ASSERT_TRUE(QtTranslations::install(QStringLiteral("en")));
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    EXPECT_EQ(shown(box.button(QDialogButtonBox::Cancel)->text()), QStringLiteral("Cancel"));
    EXPECT_TRUE(contextMenuTexts().contains(QStringLiteral("Copy")));
}

TEST_F(QtTranslationsTest, ALanguageQtDoesNotKnowLeavesQtEnglish)
{
    EXPECT_FALSE(QtTranslations::install(QStringLiteral("xx")));
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    EXPECT_EQ(shown(box.button(QDialogButtonBox::Cancel)->text()), QStringLiteral("Cancel"));
}

} // namespace
