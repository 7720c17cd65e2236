/*
 * Loads bundled PNG images; an unreadable file gives a null image.
 */
#include "import/preview/BundleImages.h"

#include "platform/Bundle.h"

QImage BundleImages::named(const QString &name)
{
    return QImage(Bundle::resourcePath(QStringLiteral("images/%1.png").arg(name)));
}
