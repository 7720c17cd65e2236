// A failed file operation's reason reaches the save-error alert, so it speaks the interface
// language and names the path.
#include "localisation/QXLocalizationDictionary.h"
#include "platform/UserDefaults.h"
#include "store/FileOperations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs once per language code, which is the test parameter.
class FileOperationErrorTextTest : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        // The language is stored before the shared dictionary is dropped, so that the next lookup
        // works with the language under test.
        UserDefaults::setValue(QStringLiteral("AppleLanguages"), QStringList{QString::fromLatin1(GetParam())});
        QXLocalizationDictionary::resetSharedLocalizationDictionaryForTesting();
        ASSERT_TRUE(dir.isValid());
        // A file where a folder is expected: every operation below it fails, even for root.
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        // Opening for writing creates the empty file, and the destructor closes it.
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }

    void TearDown() override
    {
        // Undone in the same order, so later tests do not inherit this language.
        UserDefaults::removeValue(QStringLiteral("AppleLanguages"));
        QXLocalizationDictionary::resetSharedLocalizationDictionaryForTesting();
    }

    QTemporaryDir dir;
};

TEST_P(FileOperationErrorTextTest, TheReasonIsInTheInterfaceLanguageAndNamesThePath)
{
    const bool german = QString::fromLatin1(GetParam()) == QStringLiteral("de");
    const QString inside = dir.filePath(QStringLiteral("blocker/record"));
    QString error;
    ASSERT_FALSE(FileOperations::writeFile(inside, "bytes", &error));
    // The quotation marks around the path differ by language too. Comparing just the start leaves
    // the rest of the message free.
    EXPECT_TRUE(error.startsWith(german ? QStringLiteral("Datei kann nicht angelegt werden „") + inside + u'“'
                                        : QStringLiteral("Cannot create file \"") + inside + u'"'))
        << qPrintable(error);
    // Cleared so that the text of the first failure cannot stand in for the second.
    error.clear();
    ASSERT_FALSE(FileOperations::makeDirectory(inside, &error));
    EXPECT_TRUE(error.startsWith(german ? QStringLiteral("Ordner kann nicht angelegt werden")
                                        : QStringLiteral("Cannot create folder")))
        << qPrintable(error);
}

INSTANTIATE_TEST_SUITE_P(Languages, FileOperationErrorTextTest, ::testing::Values("en", "de"));

} // namespace
