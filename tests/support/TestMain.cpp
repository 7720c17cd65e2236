// Shared main of every test executable: a private home folder, the offscreen platform,
// and the right kind of application object before any test runs.
#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>
#include <gtest/gtest.h>

#if defined(KALVENTO_TEST_WIDGETS)
#include <QApplication>
using TestApplication = QApplication;
#elif defined(KALVENTO_TEST_GUI)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char **argv)
{
    // Tests never touch the real user's files: home, config, caches and data all live in a
    // folder that is removed afterwards.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/kalvento-test-home-XXXXXX"));
    if (!home.isValid())
        return 2;
    const QByteArray homePath = home.path().toUtf8();
    qputenv("HOME", homePath);
    qputenv("XDG_CONFIG_HOME", homePath + "/.config");
    qputenv("XDG_CACHE_HOME", homePath + "/.cache");
    qputenv("XDG_DATA_HOME", homePath + "/.local/share");
    qputenv("XDG_RUNTIME_DIR", homePath + "/runtime");
    QDir().mkpath(home.path() + QStringLiteral("/runtime"));
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("OMP_THREAD_LIMIT", "1");

    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    TestApplication::setOrganizationName(QStringLiteral("Kalvento"));
    TestApplication::setApplicationName(QStringLiteral("Kalvento"));
    return RUN_ALL_TESTS();
}
