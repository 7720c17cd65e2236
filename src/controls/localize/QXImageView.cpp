/*
 * Shows an image in a label, either given directly or loaded by name from the bundle. When
 * localize() first finds a named image, it stores that name on the widget as the base. Later runs
 * look up the stored base and not the name now shown, which may already be a translation.
 */
#include "controls/localize/QXImageView.h"

#include "controls/localize/Localize.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/Bundle.h"

#include <QPixmap>

namespace {
QImage bundleImage(const QString &name)
{
    // A name is one file name of the bundle's images, never a path.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return QImage();
    return QImage(Bundle::resourcePath(QStringLiteral("images/%1.png").arg(name)));
}
} // namespace

QXImageView::QXImageView(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
}

void QXImageView::setImageName(const QString &name)
{
    const QImage image = bundleImage(name);
    // The name is kept only if its image loaded, so imageName() is empty whenever the view shows
    // nothing.
    m_imageName = image.isNull() ? QString() : name;
    show(image);
}

void QXImageView::setImage(const QImage &image)
{
    // Without a name, localize() has no new base to record from this image.
    m_imageName.clear();
    show(image);
}

void QXImageView::show(const QImage &image)
{
    m_image = image;
    setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

void QXImageView::awakeFromNib()
{
    Localize::localizeAndFollow(this, [this] { localize(); });
}

void QXImageView::localize()
{
    const QString tip = Localize::localizedSlot(this, "_oldBaseTooltip", toolTip());
    if (!tip.isEmpty())
        setToolTip(tip);
    if (m_image.isNull())
        return;
    QVariant base = property("_oldBaseImage");
    if (!base.isValid() && !m_imageName.isEmpty()) {
        base = m_imageName;
        setProperty("_oldBaseImage", base);
    }
    if (base.isValid())
        setImageName(localizedString(base.toString()));
}
