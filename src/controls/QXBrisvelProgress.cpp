/*
 * Shows a level by painting two pictures of the same size over each other and clipping the upper
 * one. Setters store a picture or level and request a repaint; paintEvent() reads them. Level
 * access from another thread is repeated on the main thread, so m_progress is touched only there.
 */
#include "controls/QXBrisvelProgress.h"

#include "controls/Appearance.h"
#include "platform/Bundle.h"
#include "platform/Dispatch.h"

#include <QPainter>
#include <QPointer>
#include <QThread>
#include <cmath>

namespace {
constexpr double kRedrawStep = 1.0 / 128.0;
constexpr double kTop = 0.99;

QImage bundleImage(const QString &name)
{
    return QImage(Bundle::resourcePath(QStringLiteral("images/%1.png").arg(name)));
}
} // namespace

QXBrisvelProgress::QXBrisvelProgress(QWidget *parent) : QWidget(parent)
{
    awakeFromNib();
}

void QXBrisvelProgress::awakeFromNib()
{
    const QImage full = bundleImage(QStringLiteral("cat_full"));
    const QImage empty = bundleImage(QStringLiteral("cat_empty"));
    if (Appearance::isDark(this)) {
        m_emptyImage = full;
        m_fullImage = empty;
    } else {
        m_emptyImage = empty;
        m_fullImage = full;
    }
    update();
}

bool QXBrisvelProgress::isOffMainThread() const
{
    return QThread::currentThread() != thread();
}

void QXBrisvelProgress::setProgress(double progress)
{
    if (isOffMainThread()) {
        // The view may be gone by the time the main thread runs the block, so the block tests a
        // guarded pointer instead of using this directly.
        const QPointer<QXBrisvelProgress> self(this);
        dispatchSyncMain([self, progress] {
            if (self)
                self->setProgress(progress);
        });
        return;
    }
    // The step is measured from the last stored level, so dropped advances add up: from 0.5, a
    // value of 0.505 is dropped and 0.51 is stored. A fall to anything but 0 is dropped as well,
    // unless the new value is above 0.99.
    if (progress == 0.0 || progress > kTop || progress - m_progress > kRedrawStep) {
        m_progress = progress;
        update();
    }
}

double QXBrisvelProgress::progress() const
{
    if (isOffMainThread()) {
        double value = 0.0;
        const QPointer<const QXBrisvelProgress> self(this);
        // Capturing the local by reference relies on the call being synchronous; it stays 0 when
        // the view is gone.
        dispatchSyncMain([self, &value] {
            if (self)
                value = self->m_progress;
        });
        return value;
    }
    return m_progress;
}

void QXBrisvelProgress::setFullImage(const QImage &image)
{
    m_fullImage = image;
    update();
}

void QXBrisvelProgress::setEmptyImage(const QImage &image)
{
    m_emptyImage = image;
    update();
}

void QXBrisvelProgress::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect bounds = rect();
    if (!m_fullImage.isNull())
        painter.drawImage(bounds, m_fullImage);
    // The fill line sits floor(progress x height) above the bottom edge; the empty picture
    // covers everything above it.
    const int filled = int(std::floor(m_progress * bounds.height()));
    // At a height of 200 and a level of 0.25, filled is 50 and the empty picture is clipped to the
    // top 150 rows.
    painter.setClipRect(QRect(bounds.x(), bounds.y(), bounds.width(), bounds.height() - filled));
    if (!m_emptyImage.isNull())
        painter.drawImage(bounds, m_emptyImage);
}
