#include "app/mainview/QXPreviewPanel.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeDatabase>
#include <QPdfDocument>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
QPointer<QXPreviewPanel> &sharedPanel()
{
    static QPointer<QXPreviewPanel> panel;
    return panel;
}
// Larger text files are shown up to here; the preview is a glance, not an editor.
constexpr qint64 textPreviewLimit = 4 * 1024 * 1024;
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
    : QWidget(parent, Qt::Tool)
    , m_stack(new QStackedWidget(this))
    , m_pdfView(new QPdfView(this))
    , m_pdf(new QPdfDocument(this))
    , m_image(new QLabel(this))
    , m_text(new QPlainTextEdit(this))
    , m_otherIcon(new QLabel(this))
    , m_otherName(new QLabel(this))
    , m_empty(new QLabel(this))
    , m_warning(new QLabel(this))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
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
    m_image->setAlignment(Qt::AlignCenter);
    m_text->setReadOnly(true);
    auto *other = new QWidget(this);
    auto *otherLayout = new QVBoxLayout(other);
    otherLayout->addStretch();
    otherLayout->addWidget(m_otherIcon, 0, Qt::AlignHCenter);
    otherLayout->addWidget(m_otherName, 0, Qt::AlignHCenter);
    otherLayout->addStretch();
    m_empty->setAlignment(Qt::AlignCenter);

    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_pdfView);
    m_stack->addWidget(m_image);
    m_stack->addWidget(m_text);
    m_stack->addWidget(other);
    // The lists keep the keyboard: the preview only follows them.
    setFocusPolicy(Qt::StrongFocus);
    for (QWidget *child : {static_cast<QWidget *>(m_pdfView), static_cast<QWidget *>(m_text)})
        child->setFocusProxy(this);
}

void QXPreviewPanel::updateController(QXPreviewPanelController *controller)
{
    if (controller == m_controller)
        return;
    if (m_controller)
        m_controller->endPreviewPanelControl(this);
    m_controller = nullptr;
    if (controller && controller->acceptsPreviewPanelControl(this)) {
        m_controller = controller;
        controller->beginPreviewPanelControl(this);
    }
}

void QXPreviewPanel::makeKeyAndOrderFront()
{
    QWidget::show();
    raise();
    activateWindow();
}

void QXPreviewPanel::orderOut()
{
    hide();
}

QXPreviewPanel::Kind QXPreviewPanel::kindOfFile(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return Kind::None;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    if (type.inherits(QStringLiteral("application/pdf")))
        return Kind::Pdf;
    if (type.name().startsWith(QLatin1String("image/")) && !QImageReader::imageFormat(path).isEmpty())
        return Kind::Image;
    if (type.inherits(QStringLiteral("text/plain")))
        return Kind::Text;
    return Kind::Other;
}

void QXPreviewPanel::reloadData()
{
    const int count = m_dataSource ? m_dataSource->numberOfPreviewItemsInPreviewPanel(this) : 0;
    show(count > 0 ? m_dataSource->previewPanelPreviewItemPathAtIndex(this, 0) : QString());
    const QString warning = count > 0 ? m_dataSource->previewPanelPreviewItemWarningAtIndex(this, 0) : QString();
    m_warning->setText(warning);
    m_warning->setVisible(!warning.isEmpty());
}

QString QXPreviewPanel::shownWarning() const
{
    return m_warning->isVisibleTo(this) ? m_warning->text() : QString();
}

void QXPreviewPanel::show(const QString &path)
{
    m_path = path;
    m_kind = kindOfFile(path);
    m_pdf->close();
    m_loadedImage = QImage();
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
        m_kind = Kind::Other;
        [[fallthrough]];
    case Kind::Other: {
        const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
        QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
        m_otherIcon->setPixmap(icon.pixmap(128, 128));
        m_otherName->setText(QFileInfo(path).fileName());
        m_stack->setCurrentIndex(4);
        break;
    }
    case Kind::Image: {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        m_loadedImage = reader.read();
        showScaledImage();
        m_stack->setCurrentWidget(m_image);
        break;
    }
    case Kind::Text: {
        QFile file(path);
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly))
            bytes = file.read(textPreviewLimit);
        m_text->setPlainText(QString::fromUtf8(bytes));
        m_stack->setCurrentWidget(m_text);
        break;
    }
    }
}

void QXPreviewPanel::showScaledImage()
{
    if (m_loadedImage.isNull()) {
        m_image->clear();
        return;
    }
    const QSize room = m_image->size().isEmpty() ? size() : m_image->size();
    QImage shown = m_loadedImage;
    if (shown.width() > room.width() || shown.height() > room.height())
        shown = shown.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_image->setPixmap(QPixmap::fromImage(shown));
}

void QXPreviewPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_kind == Kind::Image)
        showScaledImage();
}

void QXPreviewPanel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->text() == QLatin1String(" ")) {
        orderOut();
        return;
    }
    if (m_delegate && m_delegate->previewPanelHandleEvent(this, event))
        return;
    QWidget::keyPressEvent(event);
}

void QXPreviewPanel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A closed preview is driven by nobody.
    updateController(nullptr);
}
