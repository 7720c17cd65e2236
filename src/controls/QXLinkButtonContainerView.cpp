/*
 * Localises the direct children and arranges them according to m_alignTag. awakeFromNib runs
 * alignAction once and again on each Localize::testNotification. The chosen align method hands
 * ButtonContainerLayout the children and two callbacks: localizeLink for the title and
 * widthOfString for the width.
 */
#include "controls/QXLinkButtonContainerView.h"

#include "controls/ButtonContainerLayout.h"
#include "controls/QXButtonContainerView.h"
#include "controls/localize/Localize.h"
#include "platform/NotificationCenter.h"

#include <QFontMetricsF>
#include <cmath>

namespace {
// Takes direct children of any widget type; widgets nested deeper are left out.
QList<QWidget *> linksOf(const QWidget *container)
{
    return container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
}

void localizeLink(QWidget *link, Qt::Alignment alignment)
{
    // These strings must match the invokable method names in QXLinkButton: the compiler does not
    // notice when one side is renamed. Any alignment other than left or right selects the centre
    // variant.
    const char *method = alignment == Qt::AlignLeft    ? "localizeLeft"
                         : alignment == Qt::AlignRight ? "localizeRight"
                                                       : "localizeCenter";
    ButtonContainerLayout::localizeIfAble(link, method);
}
} // namespace

QXLinkButtonContainerView::QXLinkButtonContainerView(QWidget *parent) : QWidget(parent) {}

void QXLinkButtonContainerView::awakeFromNib()
{
    // The first pass runs at once, without waiting for a notification.
    alignAction();
    NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(Localize::testNotification),
                                                    [this](const Notification &) { alignAction(); });
}

void QXLinkButtonContainerView::alignAction()
{
    // Localising is part of the align methods, so a tag outside 1 to 3 skips that here as well as
    // the positioning.
    switch (m_alignTag) {
    case 1:
        alignLeft();
        break;
    case 2:
        alignRight();
        break;
    case 3:
        alignCenter();
        break;
    default:
        break;
    }
}

void QXLinkButtonContainerView::alignLeft()
{
    ButtonContainerLayout::columnAtLeft(linksOf(this), localizeLink,
                                        [this](const QString &title) { return widthOfString(title); });
}

void QXLinkButtonContainerView::alignRight()
{
    ButtonContainerLayout::rowFromRight(linksOf(this), localizeLink,
                                        [this](const QString &title) { return widthOfString(title); });
}

void QXLinkButtonContainerView::alignCenter()
{
    ButtonContainerLayout::centered(linksOf(this), width(), localizeLink,
                                    [this](const QString &title) { return widthOfString(title); });
}

double QXLinkButtonContainerView::measuredWidth(const QString &title) const
{
    // The size is changed on a copy, so measuring leaves the widget's own font alone.
    QFont font = this->font();
    font.setPixelSize(13);
    return QFontMetricsF(font).horizontalAdvance(title);
}

double QXLinkButtonContainerView::widthOfString(const QString &title) const
{
    // The match is exact and case-sensitive: "Ok" is measured like any other title.
    if (title == QLatin1String("OK"))
        return 68;
    // A measure of 57.6 gives 99.6 and so a width of 99. Subclasses can override measuredWidth and
    // keep this rule.
    return std::floor(measuredWidth(title) + 42);
}
