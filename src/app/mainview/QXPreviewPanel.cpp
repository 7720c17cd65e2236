/*
 * Shows one file at a time in a floating tool window while the archive window keeps the keyboard.
 * updateController decides who drives the panel, reloadData asks the data source for the first
 * item's path and warning, and show chooses a page of the stack by the kind that kindOfFile
 * reports. A PDF or image that fails to load falls back to the icon page, and m_kind is changed to
 * match. The panel is placed only when it was hidden, and hiding it ends the current controller's
 * control.
 */
#include "app/mainview/QXPreviewPanel.h"

#include "app/mainview/PreviewImageView.h"
#include "app/mainview/PreviewPlacement.h"
#include "import/extract/TextDecoder.h"
#include "import/preview/FileType.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeDatabase>
#include <QPdfDocument>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// The pointer becomes null when the panel is destroyed, so the next request creates a new one
// instead of using a dead object.
QPointer<QXPreviewPanel> &sharedPanel()
{
    static QPointer<QXPreviewPanel> panel;
    return panel;
}
// Larger text files are shown up to here; the preview is a glance, not an editor.
constexpr qint64 textPreviewLimit = 4 * 1024 * 1024;
constexpr int iconSize = 128;

// What the window manager adds around `window`; nothing while it has never been shown.
QMargins frameMargins(const QWidget *window)
{
    if (!window)
        return {};
    // The differences are taken per side: a frame starting at y 100 around contents starting at y
    // 130 gives a top margin of 30.
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}
} // namespace

QXPreviewPanel *QXPreviewPanel::sharedPreviewPanel()
{
    if (!sharedPanel())
        sharedPanel() = new QXPreviewPanel;
    return sharedPanel();
}

bool QXPreviewPanel::sharedPreviewPanelExists()
{
    return !sharedPanel().isNull();
}

QXPreviewPanel::QXPreviewPanel(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowDoesNotAcceptFocus)
    , m_stack(new QStackedWidget(this))
    , m_pdfView(new QPdfView(this))
    , m_pdf(new QPdfDocument(this))
    , m_image(new PreviewImageView(this))
    , m_text(new QPlainTextEdit(this))
    , m_otherIcon(new QLabel(this))
    , m_otherName(new QLabel(this))
    , m_empty(new QLabel(this))
    , m_warning(new QLabel(this))
{
    // Closing only hides the panel, so the shared instance is kept for the next showing.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The archive window keeps the keyboard: its lists drive the preview.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Kalvento"));
    resize(640, 760);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_warning->setObjectName(QStringLiteral("previewWarning"));
    m_warning->setWordWrap(true);
    m_warning->setMargin(10);
    m_warning->setStyleSheet(QStringLiteral("QLabel { background: #c62828; color: white; font-weight: bold; }"));
    m_warning->hide();
    layout->addWidget(m_warning);
    layout->addWidget(m_stack);

    m_pdfView->setDocument(m_pdf);
    m_pdfView->setPageMode(QPdfView::PageMode::MultiPage);
    m_pdfView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_text->setReadOnly(true);
    auto *other = new QWidget(this);
    auto *otherLayout = new QVBoxLayout(other);
    otherLayout->addStretch();
    otherLayout->addWidget(m_otherIcon, 0, Qt::AlignHCenter);
    otherLayout->addWidget(m_otherName, 0, Qt::AlignHCenter);
    otherLayout->addStretch();
    m_empty->setAlignment(Qt::AlignCenter);

    // The order fixes the page numbers: empty 0, PDF 1, image 2, text 3 and icon 4. showIcon
    // selects its page by that number, so a page inserted before it would break the fallback.
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_pdfView);
    m_stack->addWidget(m_image);
    m_stack->addWidget(m_text);
    m_stack->addWidget(other);
    setFocusPolicy(Qt::StrongFocus);
    // Focus meant for the PDF or text view goes to the panel instead, so keyPressEvent still
    // receives Escape, Space and the delegate's keys.
    for (QWidget *child : {static_cast<QWidget *>(m_pdfView), static_cast<QWidget *>(m_text)})
        child->setFocusProxy(this);
}

// Hands the panel from one controller to another. The old one is told to end before the new one is
// asked, and a new one that declines leaves the panel without a controller. Passing the current
// controller again does nothing, so begin and end stay paired.
void QXPreviewPanel::updateController(QXPreviewPanelController *controller)
{
    if (controller == m_controller)
        return;
    if (m_controller)
        m_controller->endPreviewPanelControl(this);
    m_controller = nullptr;
    if (controller && controller->acceptsPreviewPanelControl(this)) {
        // Set before the begin call, so the controller is already registered while it sets up the
        // panel.
        m_controller = controller;
        controller->beginPreviewPanelControl(this);
    }
}

void QXPreviewPanel::makeKeyAndOrderFront(QWidget *window)
{
    QWidget *owner = window ? window->window() : nullptr;
    // A panel that is already visible stays where the user has put it.
    if (!isVisible())
        placeBeside(owner);
    m_owner = owner;
    // Qualified because this class's own show takes a path and displays a file.
    QWidget::show();
    raise();
    m_shownBefore = true;
}

void QXPreviewPanel::placeBeside(QWidget *window)
{
    // The given window's screen comes first, then the panel's own, then the primary one; with none
    // at all the geometry is left alone.
    const QScreen *screen = window && window->screen() ? window->screen() : this->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Before its first showing the panel's own frame is unknown; the archive window's is alike.
    const QMargins margins = m_shownBefore ? frameMargins(this) : frameMargins(window);
    // Placement works with outer frames, so the margins are added first and taken off again
    // afterwards. With a 30-pixel title bar and no other border, 640 by 760 contents are placed as
    // 640 by 790 and get their 760 back.
    const QRect frame = PreviewPlacement::frameBeside(window ? window->frameGeometry() : QRect(),
                                                      size().grownBy(margins), screen->availableGeometry());
    setGeometry(frame.marginsRemoved(margins));
}

void QXPreviewPanel::orderOut()
{
    hide();
}

// Sorts a file by its MIME type, going from specific to general. Missing files and folders count
// as None.
QXPreviewPanel::Kind QXPreviewPanel::kindOfFile(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return Kind::None;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    if (type.inherits(QStringLiteral("application/pdf")))
        return Kind::Pdf;
    // The type alone is not enough: Qt must also have a reader for the format. An SVG without one
    // goes on to the text test, since its type descends from plain text.
    if (type.name().startsWith(QLatin1String("image/")) && !QImageReader::imageFormat(path).isEmpty())
        return Kind::Image;
    if (type.inherits(QStringLiteral("text/plain")))
        return Kind::Text;
    return Kind::Other;
}

void QXPreviewPanel::reloadData()
{
    // Without a data source the count is 0, which also keeps the calls below from using a null
    // pointer.
    const int count = m_dataSource ? m_dataSource->numberOfPreviewItemsInPreviewPanel(this) : 0;
    show(count > 0 ? m_dataSource->previewPanelPreviewItemPathAtIndex(this, 0) : QString());
    const QString warning = count > 0 ? m_dataSource->previewPanelPreviewItemWarningAtIndex(this, 0) : QString();
    m_warning->setText(warning);
    m_warning->setVisible(!warning.isEmpty());
}

QString QXPreviewPanel::shownWarning() const
{
    // Asks whether the label would show if the panel did, so the answer is right even while the
    // panel is hidden.
    return m_warning->isVisibleTo(this) ? m_warning->text() : QString();
}

void QXPreviewPanel::show(const QString &path)
{
    m_path = path;
    m_kind = kindOfFile(path);
    // The previous PDF and image are released first, whatever kind comes next.
    m_pdf->close();
    m_image->setImage(QImage());
    setWindowTitle(path.isEmpty() ? QStringLiteral("Kalvento") : QFileInfo(path).fileName());
    switch (m_kind) {
    case Kind::None:
        m_stack->setCurrentWidget(m_empty);
        break;
    case Kind::Pdf:
        if (m_pdf->load(path) == QPdfDocument::Error::None) {
            m_stack->setCurrentWidget(m_pdfView);
            break;
        }
        // The kind is corrected before falling through, so shownIcon reports the icon that is
        // really on display.
        m_kind = Kind::Other;
        [[fallthrough]];
    case Kind::Other:
        showIcon(path);
        break;
    case Kind::Image: {
        QImageReader reader(path);
        // Applies the orientation stored in the file, so photos taken sideways appear upright.
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (image.isNull()) {
            m_kind = Kind::Other;
            showIcon(path);
            break;
        }
        m_image->setImage(image);
        m_stack->setCurrentWidget(m_image);
        break;
    }
    case Kind::Text: {
        QFile file(path);
        QByteArray bytes;
        // A file that cannot be opened leaves the bytes empty and gives an empty text page.
        if (file.open(QIODevice::ReadOnly))
            bytes = file.read(textPreviewLimit);
        // A cut file ends at its last whole line, so no broken character sways the detection.
        if (file.size() > bytes.size() && bytes.lastIndexOf('\n') > 0)
            bytes.truncate(bytes.lastIndexOf('\n') + 1);
        // Receipts come in any encoding (Windows-1252 from older programs): decoded as the ingest does.
        m_text->setPlainText(TextDecoder::decode(bytes));
        m_stack->setCurrentWidget(m_text);
        break;
    }
    }
}

void QXPreviewPanel::showIcon(const QString &path)
{
    // The desktop's icon for the type, its generic one, or the bundle's default file icon.
    const qreal ratio = devicePixelRatioF();
    // Drawn in device pixels and then marked with the ratio: at 2, a 256-pixel icon is shown 128
    // units wide and stays sharp.
    QPixmap icon = QPixmap::fromImage(FileType::icon(path, int(iconSize * ratio)));
    icon.setDevicePixelRatio(ratio);
    m_otherIcon->setPixmap(icon);
    m_otherName->setText(QFileInfo(path).fileName());
    m_stack->setCurrentIndex(4);
}

QPixmap QXPreviewPanel::shownIcon() const
{
    return m_kind == Kind::Other ? m_otherIcon->pixmap() : QPixmap();
}

QRect QXPreviewPanel::shownImageRect() const
{
    // The rectangle is in the image view's coordinates, not the panel's.
    return m_kind == Kind::Image ? m_image->fittedRect() : QRect();
}

void QXPreviewPanel::keyPressEvent(QKeyEvent *event)
{
    // Escape and Space are taken before the delegate sees them, so it cannot stop them from
    // closing the panel. Other keys go to the delegate first and reach Qt's default handling only
    // if it declines.
    if (event->key() == Qt::Key_Escape || event->text() == QLatin1String(" ")) {
        orderOut();
        return;
    }
    if (m_delegate && m_delegate->previewPanelHandleEvent(this, event))
        return;
    QWidget::keyPressEvent(event);
}

bool QXPreviewPanel::event(QEvent *event)
{
    // Where the window manager (or a click) makes the panel active all the same, the archive
    // window gets the keyboard back at once.
    if (event->type() == QEvent::WindowActivate && m_owner && m_owner->isVisible())
        m_owner->activateWindow();
    return QWidget::event(event);
}

void QXPreviewPanel::hideEvent(QHideEvent *event)
{
    // Escape, orderOut and closing the window all lead here, so a controller must be set again
    // through updateController after the panel has been hidden.
    QWidget::hideEvent(event);
    // A closed preview is driven by nobody.
    updateController(nullptr);
}
