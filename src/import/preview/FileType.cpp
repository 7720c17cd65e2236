#include "import/preview/FileType.h"

#include "import/preview/BundleImages.h"

#include <QGuiApplication>
#include <QIcon>
#include <QMimeDatabase>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPixmap>

namespace {

// The icon loader keeps global caches without a lock of its own.
QMutex &iconMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

// Without a desktop (the offscreen platform, a bare X session) no theme is set, or only
// "hicolor", which has almost no type icons, and Qt would find none. A desktop's own theme
// stays, with Adwaita behind it for the types it has no icon for.
void FileType::prepareIconTheme()
{
    QMutexLocker locker(&iconMutex());
    static bool done = false;
    if (done)
        return;
    done = true;
    QStringList paths = QIcon::themeSearchPaths();
    if (!paths.contains(QStringLiteral("/usr/share/icons")))
        paths.append(QStringLiteral("/usr/share/icons"));
    QIcon::setThemeSearchPaths(paths);
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    const QString platform = QGuiApplication::platformName();
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme == u"hicolor" || platform == u"offscreen" || platform == u"minimal")
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

namespace {

QImage squared(const QImage &image, int size)
{
    if (image.isNull())
        return QImage();
    if (image.width() == size && image.height() == size)
        return image.convertToFormat(QImage::Format_ARGB32);
    QImage square(size, size, QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    const QImage scaled = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&square);
    painter.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
    painter.end();
    return square;
}

} // namespace

QString FileType::description(const QString &path)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    if (!type.isValid() || type.isDefault())
        return QString();
    return type.comment();
}

QImage FileType::icon(const QString &path, int size)
{
    if (size <= 0)
        return QImage();
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    QImage image;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        prepareIconTheme();
        QMutexLocker locker(&iconMutex());
        for (const QString &name : {type.iconName(), type.genericIconName()}) {
            if (name.isEmpty())
                continue;
            const QIcon themed = QIcon::fromTheme(name);
            if (themed.isNull())
                continue;
            image = themed.pixmap(QSize(size, size), 1.0).toImage();
            if (!image.isNull())
                break;
        }
    }
    if (image.isNull())
        image = BundleImages::named(QStringLiteral("defaultFileIcon"));
    return squared(image, size);
}
