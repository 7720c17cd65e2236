/*
 * Measures a text or HTML document at the maximum width, derives the text frame and content size
 * from its height, and hands a finished content view to a transient popover. The plain-string
 * overloads fill in missing colours and font from the palette and application, build a document
 * and pass it to showAttributedString; showWebString takes its own path, and both end in present.
 * Measuring and showing use separate documents, so their margins and widths have to agree or the
 * text is cut off, since the scroll bars are switched off. Clicked links from either kind go to
 * WebViewPopoverView::linkActivated.
 */
#include "controls/MessagePopover.h"

#include "controls/QXPopover.h"
#include "platform/Workspace.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <cfloat>

namespace {
// Both the inset in geometryFor and the document margin of the HTML popover, which keeps the two
// kinds aligned.
constexpr int kMargin = 15;

QTextBrowser *makeTextView(QWidget *parent)
{
    auto *view = new QTextBrowser(parent);
    view->setReadOnly(true);
    // The browser must not follow links itself, as that would replace the shown page;
    // anchorClicked is still emitted and linkActivated decides.
    view->setOpenLinks(false);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                                  Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    view->viewport()->setAutoFillBackground(false);
    view->setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; }"));
    QObject::connect(view, &QTextBrowser::anchorClicked, view, &WebViewPopoverView::linkActivated);
    return view;
}

// The link look of the text view, over every anchor run.
void applyLinkAttributes(QTextDocument &document)
{
    // Fragment positions count from the start of the document, so a run at 10 with length 4 is
    // selected from 10 to 14. Merging sets only colour and underline and leaves the link target
    // and font of the run alone.
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block != document.end(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isAnchor())
                continue;
            QTextCharFormat format;
            format.setForeground(MessagePopover::linkColour());
            format.setFontUnderline(true);
            format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(format);
        }
    }
}

// Without a view the popover gets no window, and the null view is passed on to showRelativeToRect.
QXPopover *present(QWidget *content, const QSize &size, const QRect &rect, QWidget *view, int edge)
{
    auto *popover = new QXPopover(QXPopover::Behavior::Transient, view ? view->window() : nullptr);
    popover->setContentSize(size);
    popover->setContentView(content);
    popover->setAnimates(true);
    popover->showRelativeToRect(rect, view, edge);
    return popover;
}
} // namespace

// The browser is created as a child of this view and is deleted with it.
WebViewPopoverView::WebViewPopoverView(QWidget *parent) : QWidget(parent), m_webView(makeTextView(this)) {}

void WebViewPopoverView::linkActivated(const QUrl &url)
{
    // Help texts can be edited by anyone in the localisation editor: only web pages open,
    // never a file or program the desktop might run.
    const QString scheme = url.scheme();
    // QUrl gives the scheme in lower case, so HTTPS matches too. A relative link has an empty
    // scheme and ends in the beep.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        Workspace::openUrl(url);
    else
        QApplication::beep();
}

namespace MessagePopover {

QColor linkColour()
{
    return QColor::fromRgbF(0.353f, 0.622f, 0.85f, 1.0f);
}

Geometry geometryFor(double measuredHeight, float maxWidth)
{
    const float h = float(measuredHeight);
    // For a measured height of 200 and a maximum width of 300 the height becomes 200 + 2 * 5 =
    // 210, the text frame 300 x 210 at (15, 15), and the content 330 x 240.
    const float height = h + (h / 100.0f) * 5.0f;
    return {QRectF(kMargin, kMargin, maxWidth, height), QSizeF(maxWidth + 2 * kMargin, height + 2 * kMargin)};
}

double heightForWidth(const QTextDocument &text, float width)
{
    // Works on a clone because margin and text width are properties of the document, and the
    // caller's must not change. A margin left in place would narrow the lines and add to the
    // height, although geometryFor adds its own.
    std::unique_ptr<QTextDocument> copy(text.clone());
    copy->setDocumentMargin(0);
    copy->setTextWidth(width);
    return copy->documentLayout()->documentSize().height();
}

QXPopover *showRelativeToRect(const QRect &rect, QWidget *view, int edge, const QString &string, float maxWidth)
{
    const QPalette palette = view ? view->palette() : QApplication::palette();
    return showRelativeToRect(rect, view, edge, string, palette.color(QPalette::Base), maxWidth);
}

QXPopover *showRelativeToRect(const QRect &rect, QWidget *view, int edge, const QString &string,
                              const std::optional<QColor> &background, float maxWidth)
{
    const QPalette palette = view ? view->palette() : QApplication::palette();
    return showRelativeToRect(rect, view, edge, string, background, palette.color(QPalette::WindowText),
                              QApplication::font(), maxWidth);
}

QXPopover *showRelativeToRect(const QRect &rect, QWidget *view, int edge, const QString &string,
                              const std::optional<QColor> &background, const QColor &foreground, const QFont &font,
                              float maxWidth)
{
    QTextDocument text;
    // The default font gives an empty string the line height of `font`, since no run is inserted
    // then. The document can be local because showAttributedString shows a clone.
    text.setDefaultFont(font);
    QTextCursor cursor(&text);
    QTextCharFormat format;
    format.setFont(font);
    format.setForeground(foreground);
    cursor.insertText(string, format);
    return showAttributedString(rect, view, edge, text, background, maxWidth);
}

QXPopover *showAttributedString(const QRect &rect, QWidget *view, int edge, const QTextDocument &text,
                                const std::optional<QColor> &background, float maxWidth)
{
    const Geometry geometry = geometryFor(heightForWidth(text, maxWidth), maxWidth);
    const QSize size = geometry.contentSize.toSize();
    auto *content = new DRAVOPopoverView;
    content->setBackgroundColour(background);
    content->resize(size);
    QTextBrowser *textView = makeTextView(content);
    textView->setObjectName(QStringLiteral("popoverTextView"));
    textView->setGeometry(geometry.textFrame.toRect());
    // The clone belongs to the text view, so the caller's document may go away once this returns.
    // Its margin has to be 0 as in heightForWidth, or lines would wrap earlier than measured. The
    // link colour and underline added afterwards do not change line widths.
    QTextDocument *shown = text.clone(textView);
    shown->setDocumentMargin(0);
    applyLinkAttributes(*shown);
    textView->setDocument(shown);
    content->setMinimumSize(size);
    return present(content, size, rect, view, edge);
}

QXPopover *showWebString(const QRect &rect, QWidget *view, int edge, const QString &html,
                         const std::optional<QColor> &background, float maxWidth)
{
    QTextDocument measured;
    // Numeric references parse back to the same characters, so this document has the same text as
    // the one shown from `html`.
    measured.setHtml(QString::fromLatin1(latin1Html(html)));
    const Geometry geometry = geometryFor(heightForWidth(measured, maxWidth), maxWidth);
    const QSize size = geometry.contentSize.toSize();
    auto *content = new WebViewPopoverView;
    content->setBackgroundColour(background);
    content->resize(size);
    content->setMinimumSize(size);
    QTextBrowser *webView = content->webView();
    webView->setObjectName(QStringLiteral("popoverWebView"));
    webView->setGeometry(0, 0, size.width(), size.height());
    // Here the browser fills the whole content and the margin does the framing: at a maximum width
    // of 300 it is 330 wide, and 330 - 2 * 15 leaves the 300 that was measured.
    webView->document()->setDocumentMargin(kMargin);
    webView->setHtml(html);
    return present(content, size, rect, view, edge);
}

QByteArray latin1Html(const QString &html)
{
    QByteArray bytes;
    bytes.reserve(html.size());
    for (qsizetype i = 0; i < html.size(); ++i) {
        const QChar c = html[i];
        // Markup characters lie in this range and pass through unescaped, so tags stay tags.
        // U+00E9 becomes the single byte E9.
        if (c.unicode() < 0x100) {
            bytes.append(char(c.unicode()));
            continue;
        }
        char32_t code = c.unicode();
        // A surrogate pair is one character and takes one reference: U+1F600 gives &#128512;, and
        // the increment skips its second half. A lone surrogate is written with its own code.
        if (c.isHighSurrogate() && i + 1 < html.size() && html[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, html[++i]);
        bytes.append("&#" + QByteArray::number(quint32(code)) + ';');
    }
    return bytes;
}

} // namespace MessagePopover
