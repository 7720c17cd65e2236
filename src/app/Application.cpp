#include "app/Application.h"

#include "app/AppDelegate.h"
#include "app/DesktopAppearance.h"
#include "app/DocumentWindowController.h"
#include "app/SingleInstance.h"
#include "app/TerminationSignals.h"
#include "app/Updater.h"
#include "app/scanner/ScannerWindow.h"
#include "controls/DarkFieldFrameStyle.h"
#include "import/preview/FileType.h"
#include "localisation/QXLocalizationDictionary.h"
#include "localisation/QtTranslations.h"
#include "platform/Bundle.h"
#include "platform/BundleFonts.h"
#include "platform/ProcessInfo.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QStyle>
#include <QUrl>

void ProgramEntry::prepareLaunch()
{
    // No response cache is kept (the news are always read from the network), so there is
    // nothing cached to remove.
    qInfo("\n\nVersion: %lli\n\n", qint64(ProcessInfo::operatingSystemVersion().minorVersion()));
    Updater::switchOffAutomaticUpdates();
    UserDefaults::setValue(QString::fromLatin1(printPanelExpandedKey), true);
}

QStringList ProgramEntry::archivePaths(const QStringList &arguments)
{
    QStringList paths;
    for (const QString &argument : arguments) {
        if (argument.isEmpty())
            continue;
        // The file manager may hand over file: addresses.
        const QString path = argument.startsWith(QStringLiteral("file:")) ? QUrl(argument).toLocalFile() : argument;
        if (!path.isEmpty())
            paths << QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    }
    return paths;
}

int kalventoMain(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kalvento"));
    QApplication::setApplicationName(QStringLiteral("Kalvento"));
    QApplication::setApplicationVersion(Updater::currentVersion());
    QApplication::setDesktopFileName(QStringLiteral("kalvento"));
    QApplication::setWindowIcon(QIcon(Bundle::resourcePath(QStringLiteral("images/kalvento.png"))));
    FileType::prepareIconTheme();
    // Qt's own buttons and dialogs speak the language of the table (after the names above,
    // which tell the user defaults where they live).
    QtTranslations::install(QXLocalizationDictionary::sharedLocalizationDictionary()->language());
    // With Qt's own style, text fields keep a visible edge on the dark control background; a
    // style chosen by the desktop or the user draws its frames as it likes.
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0)
        QApplication::setStyle(new DarkFieldFrameStyle(QStringLiteral("fusion")));
    DesktopAppearance appearance;
    appearance.start();
    // Closing the last archive window leaves the program running unless both hidden settings
    // say otherwise; the delegate decides.
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption exitWhenShown(QStringLiteral("exit-when-shown"),
                                           QStringLiteral("End as soon as the first archive window is on screen."));
    parser.addOption(exitWhenShown);
    parser.addPositionalArgument(QStringLiteral("archives"), QStringLiteral("Archives (.kvtdoc) to open."),
                                 QStringLiteral("[archives...]"));
    parser.process(app);
    const QStringList paths = ProgramEntry::archivePaths(parser.positionalArguments());
    const bool exitOnFirstWindow = parser.isSet(exitWhenShown);

    if (!exitOnFirstWindow && SingleInstance::handOver(paths))
        return 0;
    SingleInstance instance;
    if (!exitOnFirstWindow)
        instance.listen();

    ProgramEntry::prepareLaunch();
    DocumentWindowController::setScannerSheetPresenter(
        [](Document *document) { ScannerWindow::showScannerSheet(document); });
    AppDelegate delegate;
    QObject::connect(&instance, &SingleInstance::filesHandedOver, &delegate, &AppDelegate::applicationReopen);
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &delegate, &AppDelegate::terminateByHand);
    // The bundle's fonts are first needed by what the archive window shows later (exports,
    // printing), so they are registered once the window is on screen.
    QObject::connect(
        &delegate, &AppDelegate::archiveWindowShown, &app,
        [] {
            if (!BundleFonts::registerBundleFonts())
                qWarning("Some fonts of the bundle are missing.");
        },
        Qt::QueuedConnection);
    if (exitOnFirstWindow)
        QObject::connect(&delegate, &AppDelegate::archiveWindowShown, &app, [] { QCoreApplication::exit(0); });
    delegate.launch(paths);
    return app.exec();
}
