/*
 * Gives a splitter handles that are plain swatches of colour. QSplitter obtains them through
 * createHandle, and each handle asks the virtual dividerColor at every paint, so a subclass
 * changes the colour by overriding that method alone.
 */
#include "controls/QXSplitView.h"

#include "controls/BackgroundViews.h"

#include <QPaintEvent>
#include <QPainter>
#include <QSplitterHandle>

namespace {

// Paints its whole rectangle in the split view's divider colour.
class SwatchHandle : public QSplitterHandle
{
public:
    SwatchHandle(Qt::Orientation orientation, QXSplitView *parent) : QSplitterHandle(orientation, parent) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        // The cast holds because the constructor accepts only a QXSplitView as parent.
        painter.fillRect(event->rect(), static_cast<const QXSplitView *>(splitter())->dividerColor());
    }
};

} // namespace

QXSplitView::QXSplitView(QWidget *parent) : QSplitter(parent) {}

QXSplitView::QXSplitView(Qt::Orientation orientation, QWidget *parent) : QSplitter(orientation, parent) {}

QColor QXSplitView::dividerColor() const
{
    return QXBackgroundView::controlBackground(this, 0.2);
}

QSplitterHandle *QXSplitView::createHandle()
{
    return new SwatchHandle(orientation(), this);
}

QColor QXHiddenSplitView::dividerColor() const
{
    return QColor(Qt::white);
}
