/*
 * Draws a shared hint over an empty text editor without touching its document. The string lives in
 * one static that placeholderStore returns by reference: localize overwrites it, and paintEvent
 * reads it through sharedPlaceholder.
 */
#include "controls/QXPlaceholderTextView.h"

#include "controls/localize/Localize.h"
#include "localisation/QXLocalizationDictionary.h"

#include <QPainter>
#include <QTextDocument>

namespace {
// The lookup runs on the first call, not at program start. Callers can assign through the
// reference.
QString &placeholderStore()
{
    // Main thread only, like every widget.
    static QString placeholder = localizedString(QStringLiteral("TEXTVIEW_PLACEHOLDER_STRING"));
    return placeholder;
}
} // namespace

QXPlaceholderTextView::QXPlaceholderTextView(QWidget *parent) : QPlainTextEdit(parent) {}

void QXPlaceholderTextView::awakeFromNib()
{
    Localize::localizeAndFollow(this, [this] { localize(); });
}

QString QXPlaceholderTextView::sharedPlaceholder()
{
    return placeholderStore();
}

void QXPlaceholderTextView::localize()
{
    placeholderStore() = localizedString(QStringLiteral("TEXTVIEW_PLACEHOLDER_STRING"));
    // Text is painted on the viewport, not on the view itself, so that is what needs the update.
    // Other views are not repainted from here.
    viewport()->update();
}

bool QXPlaceholderTextView::isShowingPlaceholder() const
{
    // A placeholder of the view's own, from its layout, is Qt's to draw instead.
    return document()->isEmpty() && placeholderText().isEmpty();
}

void QXPlaceholderTextView::paintEvent(QPaintEvent *event)
{
    // The base class paints first, so the hint lies on top of the background it draws.
    QPlainTextEdit::paintEvent(event);
    if (!isShowingPlaceholder())
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    // Where the first line of text would start.
    const int margin = int(document()->documentMargin());
    // With a margin of 4, a viewport of 200 by 100 leaves 192 by 92 starting at (4, 4).
    const QRect area = viewport()->rect().adjusted(margin, margin, -margin, -margin);
    painter.drawText(area.translated(contentOffset().toPoint()), Qt::AlignTop | Qt::TextWordWrap, sharedPlaceholder());
}

void QXPlaceholderTextView::focusInEvent(QFocusEvent *event)
{
    // This only schedules a repaint, so it may come before the base handler.
    viewport()->update();
    QPlainTextEdit::focusInEvent(event);
}

void QXPlaceholderTextView::focusOutEvent(QFocusEvent *event)
{
    viewport()->update();
    QPlainTextEdit::focusOutEvent(event);
}
