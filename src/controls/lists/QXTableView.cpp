#include "controls/lists/QXTableView.h"

#include "controls/lists/QXTableViewDelegate.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/NotificationCenter.h"

#include <QHeaderView>
#include <QKeyEvent>

QXTableView::QXTableView(QWidget *parent) : QTableView(parent) {}

QXTableView::~QXTableView()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QXTableView::awakeFromNib()
{
    localize();
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("VELTOWORDRIFTTESTNF"),
                                                    [this](const Notification &) { localize(); });
}

void QXTableView::localize()
{
    // The column count is read again on every pass: a model may change under a lookup.
    for (int column = 0; model() && column < model()->columnCount(); ++column) {
        const QByteArray key = QStringLiteral("_oldBaseLabel_%1").arg(column).toUtf8();
        if (!property(key.constData()).isValid())
            setProperty(key.constData(), model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        const QString base = property(key.constData()).toString();
        model()->setHeaderData(column, Qt::Horizontal, localizedString(base), Qt::DisplayRole);
    }
    horizontalHeader()->updateGeometry();
    horizontalHeader()->update();
}

bool QXTableView::isEmphasized() const
{
    return hasFocus() && isActiveWindow();
}

void QXTableView::keyPressEvent(QKeyEvent *event)
{
    if (event->text() == QLatin1String(" ")) {
        if (m_qlDelegate)
            m_qlDelegate->didPressSpacebarForTableView(this);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void QXTableView::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    viewport()->update();
}

void QXTableView::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    viewport()->update();
}

void QXTableView::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        viewport()->update();
}
