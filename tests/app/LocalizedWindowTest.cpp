// The archive window as the program shows it — title bar, start view, main view, menu bar —
// speaks only texts of the table, in English and in German.
#include "AppTestSupport.h"

#include "app/QXWindow.h"
#include "app/WelcomeView.h"
#include "app/mainview/LocalizedTextCheck.h"
#include "localisation/QtTranslations.h"

namespace {

using namespace LocalizedTexts;

class LocalizedWindowTest : public AppFixture, public ::testing::WithParamInterface<const char *>
{
protected:
    void SetUp() override
    {
        UserDefaults::setValue(QStringLiteral("AppleLanguages"), QStringList{QString::fromLatin1(GetParam())});
        QXLocalizationDictionary::resetSharedLocalizationDictionaryForTesting();
        QtTranslations::install(QString::fromLatin1(GetParam()));
        AppFixture::SetUp();
    }

    void TearDown() override
    {
        AppFixture::TearDown();
        QtTranslations::install(QStringLiteral("en"));
        UserDefaults::removeValue(QStringLiteral("AppleLanguages"));
        QXLocalizationDictionary::resetSharedLocalizationDictionaryForTesting();
    }

    static QStringList faults(const TextCollector &collector, const QStringList &data)
    {
        TableTexts table(QXLocalizationDictionary::sharedLocalizationDictionary()->localizationDictionary());
        for (const QString &each : data)
            table.allowData(each);
        QStringList found;
        for (const auto &[text, where] : collector.texts)
            if (const QString fault = table.fault(text); !fault.isEmpty())
                found << QStringLiteral("%1: \"%2\" (%3)").arg(where, text, fault);
        found.removeDuplicates();
        return found;
    }
};

TEST_P(LocalizedWindowTest, TheArchiveWindowFromStartViewToMainViewShowsOnlyTableTexts)
{
    Document *document = makeSavedArchive(QStringLiteral("Kanzlei.kvtdoc"));
    DocumentWindowController *controller = DocumentWindowController::forDocument(document);
    ASSERT_NE(controller, nullptr);
    TextCollector collector;
    advance(DocumentWindowController::welcomeDelay);
    ASSERT_NE(controller->welcomeView(), nullptr);
    collector.addTree(controller->window(), QStringLiteral("start"));
    advance(controller->welcomeDuration() + 0.01);
    ASSERT_TRUE(document->isMainViewLoaded());
    advance(1);
    collector.addTree(controller->window(), QStringLiteral("main"));

    EXPECT_GT(collector.texts.size(), 40);
    const QStringList found =
        faults(collector, {QStringLiteral("Kanzlei[*]"), QStringLiteral("Kanzlei"), WelcomeView::startupCopyright()});
    EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(Languages, LocalizedWindowTest, ::testing::Values("en", "de"));

} // namespace
