/*
 * Lines up the child widgets of a button bar and repeats this whenever the observed notification
 * arrives. alignAction() picks the alignment from the tag; each alignment passes the children to
 * ButtonContainerLayout with two callbacks, one that localises a button and one that turns a title
 * into a width. Both measuring methods are virtual, so a subclass can change the widths without
 * touching the alignment.
 */
#include "controls/QXButtonContainerView.h"

#include "controls/ButtonContainerLayout.h"
#include "controls/localize/Localize.h"
#include "platform/NotificationCenter.h"

#include <QFontMetricsF>
#include <QMetaMethod>
#include <cmath>

namespace ButtonContainerLayout {
void localizeIfAble(QWidget *button, const char *method)
{
    // The lookup needs the signature with its parentheses, while invokeMethod() takes the bare
    // name. Looking first spares widgets without such a method Qt's runtime warning.
    const QByteArray signature = QByteArray(method) + "()";
    if (button->metaObject()->indexOfMethod(signature.constData()) >= 0)
        QMetaObject::invokeMethod(button, method);
}
} // namespace ButtonContainerLayout

namespace {
QList<QWidget *> buttonsOf(const QWidget *container)
{
    // Every direct child widget counts as a button, whatever its class; widgets nested deeper are
    // left out.
    return container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
}
} // namespace

QXButtonContainerView::QXButtonContainerView(QWidget *parent) : QWidget(parent) {}

void QXButtonContainerView::awakeFromNib()
{
    alignAction();
    NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(Localize::testNotification),
                                                    [this](const Notification &) { alignAction(); });
}

void QXButtonContainerView::alignAction()
{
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

namespace {
void localizeButton(QWidget *button, Qt::Alignment)
{
    ButtonContainerLayout::localizeIfAble(button);
}
} // namespace

void QXButtonContainerView::alignLeft()
{
    ButtonContainerLayout::rowFromLeft(buttonsOf(this), localizeButton,
                                       [this](const QString &title) { return widthOfString(title); });
}

void QXButtonContainerView::alignRight()
{
    ButtonContainerLayout::rowFromRight(buttonsOf(this), localizeButton,
                                        [this](const QString &title) { return widthOfString(title); });
}

void QXButtonContainerView::alignCenter()
{
    ButtonContainerLayout::centered(buttonsOf(this), width(), localizeButton,
                                    [this](const QString &title) { return widthOfString(title); });
}

double QXButtonContainerView::measuredWidth(const QString &title) const
{
    QFont font = this->font();
    // A pixel size does not follow the screen's DPI setting as a point size would.
    font.setPixelSize(13);
    return QFontMetricsF(font).horizontalAdvance(title);
}

double QXButtonContainerView::widthOfString(const QString &title) const
{
    // A measure of 60.4 gives floor(102.4) = 102; a measure of 30 gives 72, which is raised to 86.
    return std::max(86.0, std::floor(measuredWidth(title) + 42));
}
