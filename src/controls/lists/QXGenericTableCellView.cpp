/*
 * Paints list rows from a configured list of parts. For a row, the option is reduced to a
 * selection state, the state to an appearance of colours and visibilities, and each part, with its
 * model value, to a draw item that is then painted. drawItems stops before the painting and
 * returns the items, so both paths share the same decisions. A subclass changes the look by
 * overriding appearanceForRowState. Scaled images are kept in a cache that the const paint path
 * fills.
 */
#include "controls/lists/QXGenericTableCellView.h"

#include "controls/Appearance.h"
#include "controls/QXImageAdditions.h"
#include "controls/lists/QXBadgeSquareTextFieldCell.h"
#include "controls/lists/QXBadgeTextFieldCell.h"
#include "controls/lists/QXListImages.h"
#include "controls/lists/QXTableView.h"
#include "controls/lists/QXValueTransformer.h"
#include "controls/lists/QXZelvarTableCellKindView.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QIcon>
#include <QPainter>

namespace {

QColor withAlpha(QColor color, qreal alpha)
{
    // Multiplies rather than replaces, so a colour that is already translucent stays so: alpha 0.8
    // with 0.5 gives 0.4.
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

QColor blendedTowardBlack(const QColor &color, qreal fraction)
{
    // A fraction of 0.125 keeps 87.5 % of each channel, so 0.8 becomes 0.7; alpha is untouched.
    return QColor::fromRgbF(float(color.redF() * (1 - fraction)), float(color.greenF() * (1 - fraction)),
                            float(color.blueF() * (1 - fraction)), color.alphaF());
}

QImage imageFromValue(const QVariant &value, const QSize &size)
{
    // A pixmap also converts to an image, so the exact type is tested here and pixmaps go through
    // their own branch.
    if (value.canConvert<QImage>() && value.typeId() == QMetaType::QImage)
        return value.value<QImage>();
    if (value.typeId() == QMetaType::QPixmap)
        return value.value<QPixmap>().toImage();
    if (value.typeId() == QMetaType::QIcon)
        return value.value<QIcon>().pixmap(size).toImage();
    // Other types, an absent value included, give a null image, which drawItem skips.
    return QImage();
}

bool isTextOutlet(QXCellOutlet outlet)
{
    return outlet == QXCellOutlet::BlackTextField || outlet == QXCellOutlet::DarkGreyTextField ||
           outlet == QXCellOutlet::GreyTextField || outlet == QXCellOutlet::LightGreyTextField;
}

} // namespace

QXGenericTableCellView::QXGenericTableCellView(QObject *parent) : QStyledItemDelegate(parent) {}

void QXGenericTableCellView::addField(const QXCellField &field)
{
    // The order of adding is the order of painting: a later part covers an earlier one where they
    // overlap.
    m_fields.push_back(field);
}

QXRowState QXGenericTableCellView::rowStateForOption(const QStyleOptionViewItem &option)
{
    QXRowState state;
    state.selected = option.state.testFlag(QStyle::State_Selected);
    // A QXTableView decides for itself whether it is emphasised. Another widget needs the focus in
    // an active window, and without a widget the row is never emphasised.
    if (const auto *table = qobject_cast<const QXTableView *>(option.widget))
        state.emphasized = state.selected && table->isEmphasized();
    else if (option.widget)
        state.emphasized = state.selected && option.widget->hasFocus() && option.widget->isActiveWindow();
    return state;
}

QColor QXGenericTableCellView::selectionColor(const QWidget *widget)
{
    if (Appearance::isDark(widget))
        return QColor::fromRgbF(0.353f, 0.622f, 0.85f, 1.0f);
    const QPalette palette = widget ? widget->palette() : QPalette();
    // The Active group is named outright, so the colour stays the same when the window becomes
    // inactive.
    return palette.color(QPalette::Active, QPalette::Highlight);
}

QXCellAppearance QXGenericTableCellView::appearanceForRowState(const QXRowState &state, const QWidget *widget) const
{
    QXCellAppearance appearance;
    const QColor selection = selectionColor(widget);
    const QColor label = Appearance::labelColor(widget);
    if (state.selected && state.emphasized) {
        for (int i = 0; i < 6; ++i)
            appearance.black[i] = appearance.darkGrey[i] = appearance.grey[i] = appearance.lightGrey[i] = Qt::white;
        appearance.iconHidden = true;
        appearance.buttonHidden = false;
        appearance.lockTint = QColor::fromRgbF(1, 1, 1, 1);
        appearance.badgeBackground = Qt::white;
        appearance.badgeText = Qt::gray;
        appearance.badgeBackgroundStyle = 1;
        appearance.rowBackground = selection;
    } else if (state.selected) {
        // Only the first black text is darkened, which sets it apart from the others, all in the
        // plain selection colour.
        appearance.black[0] = blendedTowardBlack(selection, 0.125);
        for (int i = 1; i < 6; ++i)
            appearance.black[i] = selection;
        for (int i = 0; i < 6; ++i)
            appearance.darkGrey[i] = appearance.grey[i] = appearance.lightGrey[i] = selection;
        appearance.lockTint = selection;
        appearance.badgeBackground = selection;
        appearance.badgeText = Qt::white;
        // The bar belongs to this branch alone: an emphasised or unselected row keeps the default
        // false whatever the highlight kind.
        appearance.drawsBar = m_highlightKind == 1;
        appearance.barColor = selection;
        appearance.rowBackground = Appearance::isDark(widget) ? QColor(70, 70, 72) : QColor(220, 220, 222);
    } else {
        // Secondary, tertiary and quaternary label colours, kept readable on screen.
        for (int i = 0; i < 6; ++i) {
            appearance.black[i] = label;
            appearance.darkGrey[i] = withAlpha(label, 0.62);
            appearance.grey[i] = withAlpha(label, 0.48);
            appearance.lightGrey[i] = withAlpha(label, 0.34);
        }
        appearance.lockTint = label;
        appearance.badgeBackground = Qt::gray;
        appearance.badgeText = Qt::white;
    }
    return appearance;
}

QXCellDrawItem QXGenericTableCellView::drawItemFor(const QXCellField &field, const QXCellAppearance &appearance,
                                                   const QRectF &row, const QModelIndex &index) const
{
    QXCellDrawItem item;
    item.outlet = field.outlet;
    item.index = field.index;
    item.rect = field.frame.resolvedIn(row);
    QVariant value = index.data(field.role);
    if (!field.transformerName.isEmpty()) {
        // A name with no transformer behind it leaves the model's value as it is.
        if (const QXValueTransformer *transformer = QXValueTransformer::valueTransformerForName(field.transformerName))
            value = transformer->transformedValue(value);
    }
    // This can only hide a part. The cases below combine their own condition with it by "or", so
    // the appearance cannot bring such a part back.
    if (field.visibleRole >= 0 && !index.data(field.visibleRole).toBool())
        item.hidden = true;
    switch (field.outlet) {
    case QXCellOutlet::BlackTextField:
    case QXCellOutlet::DarkGreyTextField:
    case QXCellOutlet::GreyTextField:
    case QXCellOutlet::LightGreyTextField:
        item.color = appearance.textColor(field.outlet, field.index);
        item.text = value.toString();
        break;
    case QXCellOutlet::IconImageView:
        // Icon and button have opposite flags in the appearance, so two parts with the same frame
        // and role swap places when the row becomes emphasised.
        item.hidden = item.hidden || appearance.iconHidden;
        item.image = imageFromValue(value, item.rect.size().toSize());
        break;
    case QXCellOutlet::Button:
        item.hidden = item.hidden || appearance.buttonHidden;
        item.image = imageFromValue(value, item.rect.size().toSize());
        break;
    case QXCellOutlet::ImageImageView:
        item.color = appearance.lockTint;
        // The picture comes from the fixed name and the tint; the value of the field's role is not
        // used here.
        item.image = QXListImages::tintedImageNamed(QStringLiteral("LockBigImage"), appearance.lockTint);
        break;
    case QXCellOutlet::ImageView:
        item.image = imageFromValue(value, item.rect.size().toSize());
        break;
    case QXCellOutlet::BadgeTextField:
    case QXCellOutlet::BadgeSquareTextField:
        item.color = appearance.badgeBackground;
        item.color2 = appearance.badgeText;
        item.backgroundStyle = appearance.badgeBackgroundStyle;
        item.text = value.toString();
        // Without this an empty text would still draw a pill, as wide as it is high.
        item.hidden = item.hidden || item.text.isEmpty();
        break;
    case QXCellOutlet::KindView:
        item.hidden = item.hidden || appearance.kindViewHidden;
        item.value = value;
        break;
    case QXCellOutlet::WhiteView:
        item.hidden = item.hidden || appearance.whiteViewHidden;
        item.color = Qt::white;
        break;
    }
    return item;
}

QList<QXCellDrawItem> QXGenericTableCellView::drawItems(const QStyleOptionViewItem &option,
                                                        const QModelIndex &index) const
{
    // The appearance is worked out once and shared by the row's parts. Hidden parts stay in the
    // list, so item n belongs to field n.
    const QXCellAppearance appearance = appearanceForRowState(rowStateForOption(option), option.widget);
    QList<QXCellDrawItem> items;
    items.reserve(qsizetype(m_fields.size()));
    for (const QXCellField &field : m_fields)
        items.append(drawItemFor(field, appearance, QRectF(option.rect), index));
    return items;
}

QPixmap QXGenericTableCellView::scaledPixmap(const QImage &image, const QSize &size, qreal devicePixelRatio) const
{
    // The image's cache key changes when its pixels are modified, so a changed image is scaled
    // anew. The ratio is part of the key because the same row needs more pixels on a denser
    // screen.
    const QString key =
        QStringLiteral("%1/%2x%3@%4").arg(image.cacheKey()).arg(size.width()).arg(size.height()).arg(devicePixelRatio);
    auto found = m_scaled.constFind(key);
    if (found != m_scaled.constEnd())
        return *found;
    // The cache is emptied as a whole before an insert once it holds more than 2048 entries, which
    // bounds it at 2049.
    if (m_scaled.size() > 2048)
        m_scaled.clear();
    const QSize pixels = (QSizeF(size) * devicePixelRatio).toSize();
    const QRectF fit = QXImageAdditions::proportionalRect(QSizeF(image.size()), QSizeF(pixels));
    // A very thin image could round to a side of 0, and scaling to that gives a null image, hence
    // the minimum of 1 x 1.
    QPixmap pixmap = QPixmap::fromImage(
        image.scaled(fit.size().toSize().expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // Scaling was done in device pixels. The ratio makes 64 pixels count as 32 points at a ratio
    // of 2; without it the picture would be drawn twice as large.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    m_scaled.insert(key, pixmap);
    return pixmap;
}

void QXGenericTableCellView::drawItem(QPainter &painter, const QXCellField &field, const QXCellDrawItem &item) const
{
    if (item.hidden)
        return;
    if (isTextOutlet(item.outlet)) {
        if (item.text.isEmpty())
            return;
        painter.setFont(field.font);
        painter.setPen(item.color);
        const QFontMetricsF metrics(field.font);
        // Text that fits is drawn unchanged; only a wider one is cut at its right end with an
        // ellipsis.
        const QString shown = metrics.horizontalAdvance(item.text) <= item.rect.width()
                                  ? item.text
                                  : metrics.elidedText(item.text, Qt::ElideRight, item.rect.width());
        painter.drawText(item.rect, int(field.alignment) | Qt::TextSingleLine, shown);
        return;
    }
    switch (item.outlet) {
    case QXCellOutlet::IconImageView:
    case QXCellOutlet::Button:
    case QXCellOutlet::ImageImageView:
    case QXCellOutlet::ImageView: {
        if (item.image.isNull())
            return;
        const QSize size = item.rect.size().toSize();
        const QPixmap pixmap = scaledPixmap(item.image, size, painter.device()->devicePixelRatioF());
        // Centring needs points, not pixels: a pixmap of 80 x 40 pixels at a ratio of 2 is 40 x 20
        // points, so in a 40 x 40 rectangle it starts 10 below the top.
        const QSizeF shown = QSizeF(pixmap.size()) / pixmap.devicePixelRatio();
        const QPointF origin(item.rect.x() + (item.rect.width() - shown.width()) / 2,
                             item.rect.y() + (item.rect.height() - shown.height()) / 2);
        painter.drawPixmap(origin, pixmap);
        if (item.outlet == QXCellOutlet::Button) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(Qt::white, 1.5));
            painter.setBrush(Qt::NoBrush);
            // The white outline lies 1 point outside the picture as drawn, not around the part's
            // whole rectangle.
            painter.drawRoundedRect(QRectF(origin, shown).adjusted(-1, -1, 1, 1), 3, 3);
            painter.restore();
        }
        return;
    }
    case QXCellOutlet::BadgeTextField:
    case QXCellOutlet::BadgeSquareTextField: {
        QXBadgeTextFieldCell plain;
        QXBadgeSquareTextFieldCell square;
        // The reference has the base type, but the virtual calls in drawWithFrame still reach the
        // square cell's font, geometry and radius. Both cells live only for this one draw.
        QXBadgeTextFieldCell &cell = item.outlet == QXCellOutlet::BadgeTextField ? plain : square;
        cell.setStringValue(item.text);
        cell.setBackgroundColor(item.color);
        cell.setTextColor(item.color2);
        cell.setBackgroundStyle(item.backgroundStyle);
        cell.drawWithFrame(painter, item.rect);
        return;
    }
    case QXCellOutlet::KindView:
        QXZelvarTableCellKindView::drawKind(painter, item.rect, item.value);
        return;
    case QXCellOutlet::WhiteView:
        painter.fillRect(item.rect, Qt::white);
        return;
    default:
        return;
    }
}

void QXGenericTableCellView::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const QXRowState state = rowStateForOption(option);
    const QXCellAppearance appearance = appearanceForRowState(state, option.widget);
    // Drawing changes font, pen and clip, and the view goes on using the same painter, so the
    // state is put back at the end.
    painter->save();
    // The row view's part: the selection behind the row.
    if (appearance.rowBackground.isValid())
        painter->fillRect(option.rect, appearance.rowBackground);
    // Keeps a part whose frame is larger than the row from painting over its neighbours.
    painter->setClipRect(option.rect);
    const QRectF row(option.rect);
    for (const QXCellField &field : m_fields)
        drawItem(*painter, field, drawItemFor(field, appearance, row, index));
    // Painted after the parts, so none of them can cover the bar at the row's left edge.
    if (appearance.drawsBar)
        painter->fillRect(QRectF(row.x(), row.y(), 2, row.height()), appearance.barColor);
    painter->restore();
}

QSize QXGenericTableCellView::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The rectangle may be empty when a size is asked for, so the width has a floor of 100. The
    // height depends on neither content nor index, so rows sharing this delegate get equal
    // heights.
    return QSize(qMax(option.rect.width(), 100), m_rowHeight);
}
