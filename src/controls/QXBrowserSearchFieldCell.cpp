#include "controls/QXBrowserSearchFieldCell.h"

#include "controls/QXImageAdditions.h"

#include <QAction>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {
// A magnifier in the palette's placeholder colour, so it shows in the light and dark look alike:
// the theme's glyph tinted, or a drawn one for themes without "edit-find".
QIcon magnifierIcon(const QWidget *field)
{
    const QColor colour = field->palette().color(QPalette::PlaceholderText);
    const QIcon themed =
        QIcon::fromTheme(QStringLiteral("edit-find-symbolic"), QIcon::fromTheme(QStringLiteral("edit-find")));
    if (!themed.isNull())
        return QIcon(QXImageAdditions::tintedImageWithColor(themed.pixmap(32, 32), colour));
    QPixmap glyph(32, 32);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 3.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(QRectF(5, 5, 15, 15));
    painter.drawLine(QPointF(18, 18), QPointF(27, 27));
    return QIcon(glyph);
}
} // namespace

QXBrowserSearchFieldCell::QXBrowserSearchFieldCell(QWidget *parent) : QXSearchField(parent)
{
    // Qt wires its clear button, not the action; the action is the cancel button's for everyone.
    if (QAction *clear = cancelButton())
        connect(clear, &QAction::triggered, this, &QXBrowserSearchFieldCell::cancel);
    resetSearchButtonCell();
    setTextMargins(textInset, 0, 0, 0);
}

void QXBrowserSearchFieldCell::resetSearchButtonCell()
{
    delete m_searchButton;
    m_searchButton = new QAction(magnifierIcon(this), QString(), this);
    connect(m_searchButton, &QAction::triggered, this, &QXBrowserSearchFieldCell::cellClicked);
    addAction(m_searchButton, QLineEdit::LeadingPosition);
    // Only an image, and no pointer change: the magnifier is no button to press.
    for (QToolButton *button : findChildren<QToolButton *>())
        if (button->defaultAction() == m_searchButton)
            button->setCursor(cursor());
}

QAction *QXBrowserSearchFieldCell::cancelButton() const
{
    // QLineEdit's own clear action, the one that isClearButtonEnabled adds.
    return findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction"));
}

void QXBrowserSearchFieldCell::cancel()
{
    if (text().isEmpty())
        return;
    clear();
    emit textEdited(QString());
}

void QXBrowserSearchFieldCell::changeEvent(QEvent *event)
{
    QXSearchField::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_searchButton)
        m_searchButton->setIcon(magnifierIcon(this));
}
