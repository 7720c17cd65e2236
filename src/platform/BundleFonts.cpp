/*
 * Makes the bundled font files usable in the running process and, separately, copies them into the
 * user's font folder. Registration runs once under a mutex and records the weight and slant of
 * each DovurErov face that loads; font() triggers it and then reads that record to build a
 * matching QFont. Copying touches neither the registry nor the font database.
 */
#include "platform/BundleFonts.h"

#include "platform/Bundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QRawFont>
#include <QStandardPaths>

namespace {

struct FaceStyle
{
    int weight = QFont::Normal;
    QFont::Style style = QFont::StyleNormal;
};

// Outcome of the one registration pass; the mutex guards the other fields.
struct Registry
{
    QMutex mutex;
    bool done = false;
    bool ok = false;
    // Family name as the code asks for it -> weight and slant of its file.
    QHash<QString, FaceStyle> faces;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

QString fontPath(const QString &fileName)
{
    return Bundle::resourcePath(QStringLiteral("Fonts/") + fileName);
}

} // namespace

QStringList BundleFonts::fontFileNames()
{
    return {QStringLiteral("DovurErov-Regular.otf"), QStringLiteral("DovurErov-Bold.otf"),
            QStringLiteral("zEZazAZa.ttf")};
}

bool BundleFonts::registerBundleFonts()
{
    Registry &reg = registry();
    QMutexLocker lock(&reg.mutex);
    if (reg.done)
        return reg.ok;
    // Set before the loop, so a file that fails is not tried again in this process.
    reg.done = true;
    reg.ok = true;
    for (const QString &fileName : fontFileNames()) {
        const QString path = fontPath(fileName);
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (id < 0 || families.isEmpty()) {
            qWarning("Unable to load font: %s", qPrintable(path));
            reg.ok = false;
            continue;
        }
        // The remaining file is registered under its own family name and gets neither a
        // substitution nor a recorded style.
        if (!fileName.startsWith(QLatin1String("DovurErov-")))
            continue;
        // "DovurErov-Bold.otf" gives the family "DovurErov-Bold", which is then pointed at the
        // family name stored inside the file.
        const QString family = QFileInfo(fileName).completeBaseName();
        QFont::insertSubstitution(family, families.first());
        const QRawFont raw(path, 12);
        reg.faces.insert(family, FaceStyle{raw.weight(), raw.style()});
    }
    return reg.ok;
}

QFont BundleFonts::font(const QString &family, double pointSize)
{
    // Called before the lock below: it takes the same mutex, which is not recursive, so calling it
    // with the lock held would deadlock.
    registerBundleFonts();
    QFont font(family);
    font.setPointSizeF(pointSize);
    Registry &reg = registry();
    QMutexLocker lock(&reg.mutex);
    const auto face = reg.faces.constFind(family);
    if (face != reg.faces.cend()) {
        font.setWeight(QFont::Weight(face->weight));
        font.setStyle(face->style);
    } else if (family.endsWith(QLatin1String("-Bold"))) {
        // The file is missing: the fallback font still shows the heading bold.
        font.setBold(true);
    }
    return font;
}

QFont BundleFonts::systemFont(double pointSize, bool bold)
{
    QFont font = QGuiApplication::font();
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

bool BundleFonts::copyBundleFontsToUserFontFolder()
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/fonts");
    if (!QDir().mkpath(folder))
        return false;
    bool ok = true;
    for (const QString &fileName : fontFileNames()) {
        const QString target = folder + QLatin1Char('/') + fileName;
        if (QFileInfo::exists(target))
            continue;
        // Through a temporary name, so an interrupted copy never looks like a font.
        const QString partial = target + QStringLiteral(".part");
        // QFile::copy() refuses an existing target, so a leftover from an interrupted run would
        // block every later attempt.
        QFile::remove(partial);
        if (!QFile::copy(fontPath(fileName), partial) || !QFile::rename(partial, target)) {
            QFile::remove(partial);
            ok = false;
        }
    }
    return ok;
}
