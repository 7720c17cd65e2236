#include "controls/QXTextField.h"

#include "controls/Appearance.h"
#include "controls/MessagePopover.h"
#include "controls/QXAttributedStringAdditions.h"
#include "controls/QXPopover.h"
#include "controls/lists/QXListImages.h"
#include "controls/localize/Localize.h"
#include "localisation/QXLocalizationDictionary.h"
#include "localisation/WebAddress.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocument>

namespace {
// The line edit's own space between its contents rectangle and the text, on each side.
constexpr int kLineEditTextMargin = 2;

QString demoNotificationFor(const QString &hintKey)
{
    if (hintKey == QLatin1String("Info_Help_Demo_Label"))
        return QStringLiteral("PREFSDICSETDEMOHELPBOOL1NF");
    if (hintKey == QLatin1String("Info_Help_Demo_Hover_Label"))
        return QStringLiteral("PREFSDICSETDEMOHELPBOOL2NF");
    return QString();
}
} // namespace

QXTextField::QXTextField(QWidget *parent) : QLineEdit(parent) {}

void QXTextField::setShowHint(const QVariant &value)
{
    m_showHint = value;
    update();
}

void QXTextField::setAlwaysShowHint(const QVariant &value)
{
    m_alwaysShowHint = value;
    update();
}

void QXTextField::setIsSetupHint(const QVariant &value)
{
    m_isSetupHint = value;
    update();
}

void QXTextField::setMouseIn(bool mouseIn)
{
    m_mouseIn = mouseIn;
    update();
}

void QXTextField::awakeFromNib()
{
    // Without a frame the field is a label on its parent's background.
    if (!hasFrame()) {
        QPalette transparentBase = palette();
        transparentBase.setColor(QPalette::Base, Qt::transparent);
        setPalette(transparentBase);
    }
    // A formatted field shows values, not keys.
    if (validator())
        return;
    Localize::localizeAndFollow(this, [this] { localize(); });
}

void QXTextField::localize()
{
    // The text is a key only when the layout gave one: its base is taken on the first call
    // alone, and a text changed since is never replaced, so a typed value can't become a lookup.
    if (!m_localizedOnce) {
        m_localizedOnce = true;
        if (!text().isEmpty()) {
            m_localizedText = Localize::localizedSlot(this, "_oldBaseString", text());
            setText(m_localizedText);
        }
    } else if (property("_oldBaseString").isValid() && text() == m_localizedText) {
        m_localizedText = Localize::localizedKey(property("_oldBaseString").toString());
        setText(m_localizedText);
    }
    const QString placeholder = Localize::localizedPlaceholder(this, placeholderText());
    if (!placeholder.isEmpty())
        setPlaceholderText(placeholder);
}

void QXTextField::bind(QObject *object, const QByteArray &property, const QVariantMap &options,
                       std::function<void(const QVariant &)> write)
{
    delete m_binding;
    m_binding = new QXValueBinding(this, object, property,
                                   Localize::optionsWithNullPlaceholder(placeholderText(), options), std::move(write));
}

int QXTextField::fittingWidth() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    const int chrome = width() - contents.width() + margins.left() + margins.right() + 2 * kLineEditTextMargin;
    const QString shown = text().isEmpty() ? placeholderText() : text();
    return fontMetrics().horizontalAdvance(shown) + chrome;
}

QSize QXTextField::sizeHint() const
{
    const QSize size = QLineEdit::sizeHint();
    if (!isLabel())
        return size;
    return QSize(fittingWidth() + (m_showHint.isValid() ? 18 : 0), size.height());
}

QSize QXTextField::minimumSizeHint() const
{
    return isLabel() ? sizeHint() : QLineEdit::minimumSizeHint();
}

QRect QXTextField::tipRect(const QRect &bounds, int fittingWidth)
{
    const int t = fittingWidth + 18;
    if (t > bounds.width())
        return bounds.translated(2, 1);
    return QRect(bounds.width() - t + 1, bounds.y() + 1, t, bounds.height());
}

QRect QXTextField::tipRect() const
{
    return tipRect(rect(), fittingWidth());
}

bool QXTextField::helpLinksDisabled()
{
    return UserDefaults::boolForKey(QStringLiteral("prefs_DisableHelpLinks"));
}

qreal QXTextField::hintOpacity() const
{
    if (helpLinksDisabled())
        return 0;
    const bool active = m_showHint.isValid() && (m_mouseIn || m_alwaysShowHint.isValid());
    if (m_isSetupHint.toBool())
        return active ? 1.0 : 0.2;
    return active ? 1.0 : 0;
}

void QXTextField::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    const qreal opacity = hintOpacity();
    if (opacity <= 0)
        return;
    const QImage icon = QXListImages::imageNamed(QStringLiteral("textfield_help_image"));
    if (icon.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(opacity);
    painter.drawImage(QRect(tipRect().topLeft(), QSize(hintIconSize, hintIconSize)), icon);
}

void QXTextField::enterEvent(QEnterEvent *event)
{
    QLineEdit::enterEvent(event);
    // Hover counts only in the active window, as the rest of the window's tracking does.
    if (window()->isActiveWindow())
        setMouseIn(true);
}

void QXTextField::leaveEvent(QEvent *event)
{
    QLineEdit::leaveEvent(event);
    setMouseIn(false);
}

void QXTextField::mousePressEvent(QMouseEvent *event)
{
    showHelp();
    // A read-only hint field is a label: the click is the help's alone. An editable field
    // still needs it for its cursor.
    if (isReadOnly())
        event->accept();
    else
        QLineEdit::mousePressEvent(event);
}

QString QXTextField::helpHtml(const QString &hintKey)
{
    const QString head = QStringLiteral("<head><style type=\"text/css\">body {background-color: transparent;font-size: "
                                        "12px;color: #424242;}</style></head><body>");
    return QStringLiteral("%1 %2 %3 <body>").arg(head, localizedString(hintKey), WebAddress::helpInfoLink());
}

QXPopover *QXTextField::showHelp()
{
    if (helpLinksDisabled() || m_hintKey.isEmpty())
        return nullptr;
    QTextDocument html;
    html.setHtml(QString::fromLatin1(MessagePopover::latin1Html(helpHtml(m_hintKey))));
    QFont font(QStringLiteral("DovurErov-Regular"));
    font.setPointSizeF(12);
    // The popover's panel follows the window's appearance, so the text takes the label colour
    // of the field's own palette (not the application's, which a window may override).
    const std::unique_ptr<QTextDocument> text =
        Appearance::isDark(this) ? QXAttributedStringAdditions::attributedStringByReplacingDarkFont(html, font)
                                 : QXAttributedStringAdditions::attributedStringByReplacingLightFont(html, font);
    QRect anchorRect = tipRect();
    anchorRect.setWidth(hintIconSize);
    anchorRect.setHeight(anchorRect.height() + 4);
    QXPopover *popover = MessagePopover::showAttributedString(
        anchorRect, this, QXPopover::MaxYEdge, *text, QColor::fromRgbF(0.931f, 0.931f, 0.931f, 1.0f), helpMaxWidth);
    const QString demo = demoNotificationFor(m_hintKey);
    if (!demo.isEmpty())
        dispatchAfter(0.36, [demo] { NotificationCenter::defaultCenter().post(demo); });
    return popover;
}
