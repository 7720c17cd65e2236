/*
 * Makes a push button look like a link and opens the address held in its tool tip. Once the layout
 * is loaded, awakeFromNib connects clicks to openURLInBrowser and registers localize, unless the
 * parent does the localising. The localise variants all end in localizeAligned, which sets the
 * title and then rebuilds the style sheet, because the alignment is part of it.
 */
#include "controls/QXLinkButton.h"

#include "controls/QXLinkButtonContainerView.h"
#include "controls/localize/Localize.h"
#include "platform/Workspace.h"

#include <QApplication>
#include <QColor>
#include <QUrl>

QXLinkButton::QXLinkButton(QWidget *parent) : QPushButton(parent)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    QFont font = this->font();
    font.setPixelSize(11);
    font.setUnderline(true);
    setFont(font);
    applyLinkStyle(QStringLiteral("left"));
}

QColor QXLinkButton::linkColor()
{
    return QColor::fromRgbF(0.082f, 0.424f, 1.0f, 1.0f);
}

void QXLinkButton::awakeFromNib()
{
    connect(this, &QPushButton::clicked, this, &QXLinkButton::openURLInBrowser);
    // The container calls a localise variant with its own alignment; registering here too would
    // let localize put the natural alignment over it.
    if (qobject_cast<QXLinkButtonContainerView *>(parentWidget()))
        return;
    Localize::localizeAndFollow(this, [this] { localize(); });
}

void QXLinkButton::localize()
{
    localizeAligned(layoutDirection() == Qt::RightToLeft ? QStringLiteral("right") : QStringLiteral("left"));
}

void QXLinkButton::localizeLeft()
{
    localizeAligned(QStringLiteral("left"));
}

void QXLinkButton::localizeCenter()
{
    localizeAligned(QStringLiteral("center"));
}

void QXLinkButton::localizeRight()
{
    localizeAligned(QStringLiteral("right"));
}

void QXLinkButton::localizeAligned(const QString &alignment)
{
    const QString title = Localize::localizedSlot(this, "_oldBaseString", text());
    // An empty result keeps the present title; the alignment is still applied.
    if (!title.isEmpty())
        setText(title);
    applyLinkStyle(alignment);
}

void QXLinkButton::applyLinkStyle(const QString &alignment)
{
    // No bezel: only the underlined title in the link colour.
    setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0px;"
                                 " color: %1; text-align: %2; }")
                      .arg(linkColor().name(), alignment));
}

bool QXLinkButton::openURLInBrowser()
{
    // Strict parsing rejects malformed text instead of repairing it, so stray spaces around the
    // address are removed first.
    const QUrl url(toolTip().trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A plain word such as "help" parses as a valid relative URL, so validity alone is not enough:
    // its empty host stops it here.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return Workspace::openUrl(url);
}
