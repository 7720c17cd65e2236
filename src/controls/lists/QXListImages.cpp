/*
 * Serves images from two hashes that live as long as the process: plain ones by name, tinted ones
 * by name and colour. A tinted request that misses goes through imageNamed() first. A file that
 * cannot be read is kept as a null image and not tried again.
 */
#include "controls/lists/QXListImages.h"

#include "controls/QXImageAdditions.h"
#include "platform/Bundle.h"

#include <QColor>
#include <QHash>

QImage QXListImages::imageNamed(const QString &name)
{
    static QHash<QString, QImage> images;
    auto found = images.constFind(name);
    if (found != images.constEnd())
        return *found;
    const QImage image(Bundle::resourcePath(QStringLiteral("images/%1.png").arg(name)));
    images.insert(name, image);
    return image;
}

QImage QXListImages::tintedImageNamed(const QString &name, const QColor &color)
{
    static QHash<QString, QImage> tinted;
    // The alpha is part of the key: "dot" in opaque red gives "dot#ffff0000".
    const QString key = name + QLatin1Char('#') + QString::number(color.rgba(), 16);
    auto found = tinted.constFind(key);
    if (found != tinted.constEnd())
        return *found;
    const QImage image = QXImageAdditions::tintedImageWithColor(imageNamed(name), color);
    tinted.insert(key, image);
    return image;
}
