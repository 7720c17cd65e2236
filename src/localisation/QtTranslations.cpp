/*
 * Loads the catalogue of Qt's own texts for one language and keeps at most one such translator
 * installed in the application.
 */
#include "localisation/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace {
// Owned by the application, so it goes with it.
QPointer<QTranslator> g_installed;
} // namespace

namespace QtTranslations {

QString directory()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool install(const QString &language)
{
    // Removed before the language is looked at, so a change to English or to a language without a
    // catalogue falls back to Qt's built-in English.
    if (g_installed) {
        QCoreApplication::removeTranslator(g_installed);
        delete g_installed.data();
    }
    // Qt's texts are written in English.
    if (language.isEmpty() || language == QLatin1String("en") || language.startsWith(QLatin1String("en-")))
        return true;
    auto translator = new QTranslator(QCoreApplication::instance());
    // For "de-AT" the load tries qtbase_de_AT.qm before qtbase_de.qm.
    if (!translator->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"), directory())) {
        qInfo("No Qt translation for %s in %s", qPrintable(language), qPrintable(directory()));
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    g_installed = translator;
    return true;
}

} // namespace QtTranslations
