#pragma once

#include <QColor>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTextBrowser>
#include <QWidget>
#include <optional>

class QFont;
class QTextDocument;
class QXPopover;

// The content view of a text popover. The colour given is kept; the popover's own panel
// shows behind the text.
class DRAVOPopoverView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    std::optional<QColor> backgroundColour() const { return m_backgroundColour; }
    void setBackgroundColour(const std::optional<QColor> &colour) { m_backgroundColour = colour; }

private:
    std::optional<QColor> m_backgroundColour;
};

// The content view of an HTML popover: the page without scripts. A clicked link with an
// address opens in the user's browser and the page stays as it was; one without an address
// beeps.
class WebViewPopoverView : public QWidget
{
    Q_OBJECT
public:
    explicit WebViewPopoverView(QWidget *parent = nullptr);
    std::optional<QColor> backgroundColour() const { return m_backgroundColour; }
    void setBackgroundColour(const std::optional<QColor> &colour) { m_backgroundColour = colour; }
    QTextBrowser *webView() const { return m_webView; }
    // The answer to a clicked link.
    static void linkActivated(const QUrl &url);

private:
    QTextBrowser *m_webView;
    std::optional<QColor> m_backgroundColour;
};

// A small transient bubble next to a control showing a text and sizing itself to it: the text
// is measured at the maximum width, given 5 % more height, and framed by 15 points on every
// side. Links show in a fixed blue, underlined, and open in the user's browser. Every call
// makes a new popover, which goes away when it closes.
namespace MessagePopover {

// Where the parts of a text popover go for a text that measures `height` at `maxWidth`.
struct Geometry
{
    QRectF textFrame;
    QSizeF contentSize;
};
Geometry geometryFor(double measuredHeight, float maxWidth);

// The height a styled text needs laid out at `width` with unlimited height and no inset.
double heightForWidth(const QTextDocument &text, float width);

QColor linkColour();

QXPopover *showRelativeToRect(const QRect &rect, QWidget *view, int edge, const QString &string, float maxWidth);
QXPopover *showRelativeToRect(const QRect &rect, QWidget *view, int edge, const QString &string,
                              const std::optional<QColor> &background, float maxWidth);
QXPopover *showRelativeToRect(const QRect &rect, QWidget *view, int edge, const QString &string,
                              const std::optional<QColor> &background, const QColor &foreground, const QFont &font,
                              float maxWidth);
// The styled-text popover; the other text variants end here.
QXPopover *showAttributedString(const QRect &rect, QWidget *view, int edge, const QTextDocument &text,
                                const std::optional<QColor> &background, float maxWidth);
// The HTML popover.
QXPopover *showWebString(const QRect &rect, QWidget *view, int edge, const QString &html,
                         const std::optional<QColor> &background, float maxWidth);

// HTML as Latin-1 bytes; characters beyond Latin-1 become numeric character references, so
// nothing of the text is lost.
QByteArray latin1Html(const QString &html);

} // namespace MessagePopover
