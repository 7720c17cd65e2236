/*
 * Lays out an image and a title inside the button and leaves the painting to the cell it owns.
 * Painting takes a fresh QXCellState, then calls the cell for face, image and title with
 * rectangles computed from the current size, icon and text. The size hint uses the same margins,
 * gap and cell font as those rectangles, so a change to one has to be matched in the other.
 * Pointer events go to the cell first and then request a repaint, because the hover flag lives in
 * the cell. The cell is used without null checks, so the constructor must be given one.
 */
#include "controls/buttons/QXCellButton.h"

#include "controls/localize/Localize.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>
#include <cmath>

namespace {
constexpr qreal kMargin = 6;
constexpr qreal kImageGap = 4;
} // namespace

QXCellButton::QXCellButton(std::unique_ptr<QXButtonCell> cell, QWidget *parent)
    : QAbstractButton(parent), m_cell(std::move(cell))
{
    setFocusPolicy(Qt::StrongFocus);
}

QXCellButton::~QXCellButton() = default;

void QXCellButton::setAlignTag(int tag)
{
    m_alignTag = tag;
    // A negative tag reaches the cell as 0, since converting it directly to unsigned would give a
    // huge value; the property still reads back the number that was set. Alignment does not enter
    // the size hint, so a repaint is enough.
    m_cell->setAlignTag(unsigned(qMax(tag, 0)));
    update();
}

void QXCellButton::setSizeTag(int tag)
{
    m_sizeTag = tag;
    m_cell->setSizeTag(unsigned(qMax(tag, 0)));
    // The cell may choose its title font by this tag, which changes the size hint, so the layout
    // has to ask again.
    updateGeometry();
    update();
}

void QXCellButton::setImagePosition(int position)
{
    // Any number is stored. One that matches no enumerator, such as 3, is laid out like ImageLeft,
    // because the layout code tests only for the other positions.
    m_imagePosition = position;
    updateGeometry();
    update();
}

void QXCellButton::awakeFromNib()
{
    if (!isInButtonContainer())
        localizeAndFollow();
}

void QXCellButton::localizeAndFollow()
{
    Localize::localizeAndFollow(this, [this] { localize(); });
}

void QXCellButton::localize()
{
    localizeButton(this, m_imagePosition != ImageOnly);
}

void QXCellButton::localizeButton(QAbstractButton *button, bool withTitle)
{
    if (withTitle) {
        const QString title = Localize::localizedSlot(button, "_oldBaseString", button->text());
        // An empty result leaves the current title in place instead of blanking the button; the
        // tool tip below follows the same rule.
        if (!title.isEmpty())
            button->setText(title);
    }
    const QString tip = Localize::localizedSlot(button, "_oldBaseTooltip", button->toolTip());
    if (!tip.isEmpty())
        button->setToolTip(tip);
}

// Only the direct parent is examined, so a button nested deeper inside a container localises
// itself.
bool QXCellButton::isInButtonContainer(const QWidget *button)
{
    // A kind-of test by class name: the containers live with the localisable controls.
    return button->parentWidget() && button->parentWidget()->inherits("QXButtonContainerView");
}

QXCellState QXCellButton::cellState() const
{
    QXCellState state;
    state.enabled = isEnabled();
    state.highlighted = isDown();
    // Qt sets this attribute on the window when focus moves by keyboard, so focus gained by a
    // click alone does not ask for the ring.
    state.showsFirstResponder = hasFocus() && window() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
    return state;
}

bool QXCellButton::showsTitle() const
{
    return m_imagePosition != ImageOnly && !text().isEmpty();
}

QSizeF QXCellButton::imageSize() const
{
    if (icon().isNull() || m_imagePosition == NoImage)
        return QSizeF();
    return QSizeF(icon().actualSize(iconSize()));
}

QImage QXCellButton::image() const
{
    if (icon().isNull() || m_imagePosition == NoImage)
        return QImage();
    return icon().pixmap(iconSize(), devicePixelRatioF()).toImage();
}

// Centres image and title as one group. With width 120, an image 16 wide and a title 50 wide, the
// total is 16 + 4 + 50 = 70 and the image starts at 25. At width 60 the sum would give -5, so the
// margin of 6 takes over. With alignTag 1 the image starts at the margin.
QRectF QXCellButton::imageRect() const
{
    const QSizeF size = imageSize();
    if (size.isEmpty())
        return QRectF();
    const QRectF bounds(rect());
    if (!showsTitle())
        return QRectF(QPointF(bounds.center().x() - size.width() / 2, bounds.center().y() - size.height() / 2), size);
    const QFontMetricsF metrics(m_cell->titleFont());
    if (m_imagePosition == ImageAbove) {
        const qreal total = size.height() + metrics.height();
        return QRectF(QPointF(bounds.center().x() - size.width() / 2, bounds.center().y() - total / 2), size);
    }
    qreal left = kMargin;
    if (m_cell->alignTag() != 1) {
        const qreal total = size.width() + kImageGap + metrics.horizontalAdvance(text());
        left = qMax(kMargin, (bounds.width() - total) / 2);
    }
    return QRectF(QPointF(left, bounds.center().y() - size.height() / 2), size);
}

// Builds on imageRect, so the title follows wherever the image went: an image at 25 that is 16
// wide puts the title at 45. The centred case is one unit wider than the measured text but stops
// at the button's right edge.
QRectF QXCellButton::titleRect() const
{
    if (!showsTitle())
        return QRectF();
    const QRectF bounds(rect());
    const QRectF image = imageRect();
    if (image.isNull())
        return bounds.adjusted(kMargin, 0, -kMargin, 0);
    if (m_imagePosition == ImageAbove)
        return QRectF(bounds.left() + kMargin, image.bottom(), bounds.width() - 2 * kMargin,
                      bounds.bottom() - image.bottom());
    const qreal left = image.right() + kImageGap;
    if (m_cell->alignTag() == 1)
        return QRectF(left, bounds.top(), bounds.right() - kMargin - left, bounds.height());
    const qreal width = QFontMetricsF(m_cell->titleFont()).horizontalAdvance(text());
    return QRectF(left, bounds.top(), qMin(width + 1, bounds.right() - left), bounds.height());
}

// For a title 50 wide and 16 high beside a 16 x 16 image, the width is 12 + 50 + 16 + 4 = 82 and
// the height is 16 + 8 = 24. A cell that shifts its title adds its offset to the width. With the
// image above, the wider of the two parts decides the width and their heights add up.
QSize QXCellButton::sizeHint() const
{
    const QFontMetricsF metrics(m_cell->titleFont());
    const QSizeF image = imageSize();
    qreal width = 2 * kMargin;
    qreal height = qMax<qreal>(22, metrics.height() + 8);
    if (showsTitle())
        width += metrics.horizontalAdvance(text()) + m_cell->titleOffset();
    if (!image.isEmpty()) {
        if (m_imagePosition == ImageAbove && showsTitle()) {
            width = qMax(width, image.width() + 2 * kMargin);
            height = qMax(height, image.height() + metrics.height() + 8);
        } else {
            width += image.width() + (showsTitle() ? kImageGap : 0);
            height = qMax(height, image.height() + 6);
        }
    }
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

QSize QXCellButton::minimumSizeHint() const
{
    return sizeHint();
}

void QXCellButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QXCellState state = cellState();
    const QRectF frame(rect());
    // The face goes first, because an opaque fill painted later would cover the image and title.
    m_cell->drawBezelWithFrame(painter, frame, this, state);
    const QImage shown = image();
    if (!shown.isNull())
        m_cell->drawImage(painter, shown, imageRect(), this, state);
    if (showsTitle())
        m_cell->drawTitle(painter, text(), titleRect(), this, state);
}

void QXCellButton::enterEvent(QEnterEvent *event)
{
    m_cell->mouseEntered();
    update();
    QAbstractButton::enterEvent(event);
}

void QXCellButton::leaveEvent(QEvent *event)
{
    m_cell->mouseExited();
    update();
    QAbstractButton::leaveEvent(event);
}

void QXCellButton::hideEvent(QHideEvent *event)
{
    // A hidden button is not under the pointer; it must not come back showing a hover face.
    if (m_cell->isHover())
        m_cell->mouseExited();
    QAbstractButton::hideEvent(event);
}

void QXCellButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateGeometry();
    QAbstractButton::changeEvent(event);
}
