#include "app/Application.h"

#include "localisation/QXLocalizationDictionary.h"

#include <QApplication>
#include <QMainWindow>

int kalventoMain(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kalvento"));
    QApplication::setApplicationName(QStringLiteral("Kalvento"));

    QMainWindow window;
    window.setWindowTitle(localizedString(QStringLiteral("APPNAME")));
    window.resize(1000, 680);
    window.show();
    return app.exec();
}
