#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// A number or short text drawn as a pill at the right of its frame (document counts).
// The cell holds what a text field cell would: its text, background colour, text colour and
// background style (1: a dark or emphasised row, where the pill glows).
class QXBadgeTextFieldCell
{
public:
    QXBadgeTextFieldCell() = default;
    virtual ~QXBadgeTextFieldCell() = default;

    QString stringValue() const { return m_stringValue; }
    void setStringValue(const QString &value) { m_stringValue = value; }
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color) { m_backgroundColor = color; }
    virtual QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color) { m_textColor = color; }
    int backgroundStyle() const { return m_backgroundStyle; }
    void setBackgroundStyle(int style) { m_backgroundStyle = style; }

    // The font the text is drawn in: its family and size, with a kerning of -0.25.
    virtual QFont attributedStringFont() const;
    // The size of the text in that font.
    virtual QSizeF badgeValueSize() const;
    // The frame inset by 1 on every side.
    static QRectF resultingBoundsWithCellFrame(const QRectF &cellFrame);
    virtual QRectF badgeBackgroundRectWithResultingBounds(const QRectF &bounds) const;
    virtual QRectF badgeValueRectWithResultingBounds(const QRectF &bounds) const;
    virtual qreal cornerRadiusForHeight(qreal height) const { return height / 2; }
    virtual QColor fillColor() const { return m_backgroundColor; }

    void drawWithFrame(QPainter &painter, const QRectF &cellFrame) const;

protected:
    static QFont systemFont(bool bold);

private:
    QString m_stringValue;
    QColor m_backgroundColor = Qt::gray;
    QColor m_textColor = Qt::white;
    int m_backgroundStyle = 0;
};
