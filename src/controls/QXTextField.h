#pragma once

#include "controls/localize/QXNibAwaking.h"
#include "controls/localize/QXValueBinding.h"

#include <QLineEdit>
#include <QPointer>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class QXPopover;

// A text field whose text and placeholder are localisation keys, with an optional help hint:
// a small icon in the hint area and, on a click, the help text of "hintKey" in a message
// popover. Layouts configure the hint with the dynamic properties "hintKey", "showHint" (any
// value, even false, switches the icon on), "alwaysShowHint" (present: full strength without
// hovering) and "isSetupHint" (true: the icon is always drawn, faint while not active). The
// user default "prefs_DisableHelpLinks" hides every icon and popover.
//
// Hint fields are usually read-only labels; an editable one still takes the click for its
// cursor.
class QXTextField : public QLineEdit, public QXNibAwaking
{
    Q_OBJECT
    Q_PROPERTY(QString hintKey READ hintKey WRITE setHintKey)
    Q_PROPERTY(QVariant showHint READ showHint WRITE setShowHint)
    Q_PROPERTY(QVariant alwaysShowHint READ alwaysShowHint WRITE setAlwaysShowHint)
    Q_PROPERTY(QVariant isSetupHint READ isSetupHint WRITE setIsSetupHint)
    Q_PROPERTY(QString anchor READ anchor WRITE setAnchor)
public:
    static constexpr int hintIconSize = 16;
    static constexpr float helpMaxWidth = 229.0f;

    explicit QXTextField(QWidget *parent = nullptr);

    QString hintKey() const { return m_hintKey; }
    void setHintKey(const QString &key) { m_hintKey = key; }
    QVariant showHint() const { return m_showHint; }
    void setShowHint(const QVariant &value);
    QVariant alwaysShowHint() const { return m_alwaysShowHint; }
    void setAlwaysShowHint(const QVariant &value);
    QVariant isSetupHint() const { return m_isSetupHint; }
    void setIsSetupHint(const QVariant &value);
    QString anchor() const { return m_anchor; }
    void setAnchor(const QString &anchor) { m_anchor = anchor; }
    bool mouseIn() const { return m_mouseIn; }
    void setMouseIn(bool mouseIn);

    // The layout's text and placeholder as the texts of their keys. A field with a validator
    // keeps its texts and does not listen.
    Q_INVOKABLE void localize();
    // Binds the text to `property` of `object` (see QXValueBinding); the options gain the
    // looked-up placeholder as their null placeholder, once, now.
    void bind(QObject *object, const QByteArray &property, const QVariantMap &options = {},
              std::function<void(const QVariant &)> write = {});
    QXValueBinding *binding() const { return m_binding; }

    // The width the field needs to show its text (or its placeholder when empty).
    int fittingWidth() const;
    QRect tipRect() const;
    static QRect tipRect(const QRect &bounds, int fittingWidth);
    // How strongly the hint icon shows now: 0 not at all, 0.2 faint, 1 full.
    qreal hintOpacity() const;
    static bool helpLinksDisabled();

    // The help popover for a click; null when there is no help to show.
    QXPopover *showHelp();
    // The HTML of a help text with the manual link after it (none while no manual address is set).
    static QString helpHtml(const QString &hintKey);

    // A frameless read-only field is a label: as wide as its text and, with a hint, its icon.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void awakeFromNib() override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool isLabel() const { return !hasFrame() && isReadOnly(); }

    QString m_hintKey;
    QVariant m_showHint;
    QVariant m_alwaysShowHint;
    QVariant m_isSetupHint;
    QString m_anchor;
    QString m_localizedText;
    bool m_mouseIn = false;
    QPointer<QXValueBinding> m_binding;
    bool m_localizedOnce = false;
};
