#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>

// SANE's "test" backend, which the system's configuration leaves off, through a configuration
// folder of the tests' own. Must run before the first SANE call of the process.
inline void useSaneTestBackend()
{
    static const bool done = [] {
        const QString folder =
            QDir::temp().filePath(QStringLiteral("kalvento-sane-%1").arg(qApp ? qApp->applicationPid() : 0));
        QDir().mkpath(folder);
        QFile dll(folder + QStringLiteral("/dll.conf"));
        if (dll.open(QIODevice::WriteOnly))
            dll.write("test\n");
        // Two virtual devices, test:0 and test:1.
        QFile test(folder + QStringLiteral("/test.conf"));
        if (test.open(QIODevice::WriteOnly))
            test.write("number_of_devices 2\n");
        qputenv("SANE_CONFIG_DIR", QFile::encodeName(folder));
        return true;
    }();
    (void)done;
}
