/*
 * Combines a check box indicator drawn by the platform style with a title drawn by a cell. The
 * style receives an option without text, and the cell then paints the title in the rectangle the
 * style reserves for the contents. The size hint measures with the cell's bold font, so it agrees
 * with what is painted.
 */
#include "controls/buttons/QXGrayedTextCheckBox.h"

#include "controls/buttons/KitColors.h"
#include "controls/buttons/QXCellButton.h"
#include "controls/localize/Localize.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionButton>
#include <cmath>

QColor QXGrayedTextCheckBoxCell::titleColor(const QWidget *view, const QXCellState &) const
{
    return KitColors::disabledControlText(view);
}

QFont QXGrayedTextCheckBoxCell::titleFont() const
{
    return systemFont(13, QFont::Bold);
}

QXGrayedTextCheckBox::QXGrayedTextCheckBox(QWidget *parent)
    : QCheckBox(parent), m_cell(std::make_unique<QXGrayedTextCheckBoxCell>())
{
    // Left alignment starts the title next to the indicator; the cell's default would centre it in
    // the contents rectangle.
    m_cell->setAlignTag(1);
}

QXGrayedTextCheckBox::~QXGrayedTextCheckBox() = default;

void QXGrayedTextCheckBox::awakeFromNib()
{
    if (!QXCellButton::isInButtonContainer(this))
        Localize::localizeAndFollow(this, [this] { localize(); });
}

void QXGrayedTextCheckBox::localize()
{
    QXCellButton::localizeButton(this, true);
}

QRectF QXGrayedTextCheckBox::titleRect() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return QRectF(style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this));
}

QSize QXGrayedTextCheckBox::sizeHint() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this) +
                          style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
    const QFontMetricsF metrics(m_cell->titleFont());
    // With an indicator of 16, a spacing of 6 and a title 50 wide this gives 16 + 6 + 50 + 4 = 76;
    // without a title only indicator and spacing remain.
    const qreal width = indicator + (text().isEmpty() ? 0 : metrics.horizontalAdvance(text()) + 4);
    const qreal height =
        qMax<qreal>(metrics.height() + 4, style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this));
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

QSize QXGrayedTextCheckBox::minimumSizeHint() const
{
    return sizeHint();
}

void QXGrayedTextCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Without this the style would draw the title too, in its own font and colour, underneath the
    // cell's.
    option.text.clear();
    style()->drawControl(QStyle::CE_CheckBox, &option, &painter, this);
    QXCellState state;
    state.enabled = isEnabled();
    state.highlighted = isDown();
    // The style already learns about the focus from the option, so the cell's own ring stays off.
    state.showsFirstResponder = false;
    if (!text().isEmpty())
        m_cell->drawTitle(painter, text(), titleRect(), this, state);
}
