/*
 * Installs the desktop entry and MIME description under the user's data folder and checks when the
 * installation is offered. Three things carry over between calls: the installed files, the stored
 * mark that the offer was made, and the queue of prepared alert answers. SetUp clears all three,
 * so each test starts uninstalled and not yet asked.
 */
#include "app/DesktopIntegration.h"
#include "platform/PanelAnswers.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {
// SetUp deletes whole folders under this path, so a test run needs a data location that may be
// emptied.
QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

class DesktopIntegrationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(dataHome() + QStringLiteral("/applications")).removeRecursively();
        QDir(dataHome() + QStringLiteral("/mime")).removeRecursively();
        UserDefaults::removeValue(QString::fromLatin1(DesktopIntegration::offeredKey));
        PanelAnswers::clear();
    }
    void TearDown() override
    {
        // The mark is left set, so code running after these tests finds the offer already made.
        UserDefaults::setValue(QString::fromLatin1(DesktopIntegration::offeredKey), true);
        PanelAnswers::clear();
    }
};

TEST_F(DesktopIntegrationTest, InstallingMakesArchivesOpenWithThisProgram)
{
    ASSERT_FALSE(DesktopIntegration::isInstalled());
    QString error;

    ASSERT_TRUE(DesktopIntegration::install(QStringLiteral("/opt/kalvento/bin/kalvento"), &error)) << qPrintable(error);

    EXPECT_TRUE(DesktopIntegration::isInstalled());
    QFile entry(dataHome() + QStringLiteral("/applications/kalvento.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    EXPECT_TRUE(text.contains("Exec=\"/opt/kalvento/bin/kalvento\" %F\n"));
    EXPECT_TRUE(text.contains("MimeType=application/x-kalvento-document;"));
    EXPECT_TRUE(QFile::exists(dataHome() + QStringLiteral("/mime/packages/kalvento-mime.xml")));
}

TEST_F(DesktopIntegrationTest, TheProgramPathIsQuotedForTheDesktopEntry)
{
    const QByteArray entry = "[Desktop Entry]\nName=Kalvento\nExec=kalvento %F\n";
    // Inside the quotes a space stays as it is and % doubles to %%. A quote or dollar sign gets
    // two backslashes: one for the quoting of the argument, doubled because the entry's string
    // values escape backslashes too. The %F stays outside the quotes so that it still expands to
    // the files.
    EXPECT_EQ(DesktopIntegration::desktopEntryFor(entry, QStringLiteral("/home/a b/100% \"x\"/$k")),
              QByteArray("[Desktop Entry]\nName=Kalvento\nExec=\"/home/a b/100%% \\\\\"x\\\\\"/\\\\$k\" %F\n"));
}

TEST_F(DesktopIntegrationTest, TheOfferIsMadeOnceAndADeclineInstallsNothing)
{
    PanelAnswers::setNextAlertAnswer(1);

    EXPECT_TRUE(DesktopIntegration::offerInstallationIfNeeded());
    // An empty queue proves that the alert was really asked and took the answer.
    EXPECT_TRUE(PanelAnswers::isEmpty());
    EXPECT_FALSE(DesktopIntegration::isInstalled());

    // This answer is a probe: it stays queued if no second alert appears.
    PanelAnswers::setNextAlertAnswer(0);
    EXPECT_FALSE(DesktopIntegration::offerInstallationIfNeeded()) << "asked once only";
    EXPECT_FALSE(PanelAnswers::isEmpty());
}

TEST_F(DesktopIntegrationTest, AnInstalledProgramIsNotOffered)
{
    ASSERT_TRUE(DesktopIntegration::install(QStringLiteral("/usr/bin/kalvento")));
    // SetUp removed the mark, so it is the installation that holds the offer back.
    EXPECT_FALSE(DesktopIntegration::offerInstallationIfNeeded());
}
} // namespace
