#pragma once

#include <QVariant>
#include <QWidget>
#include <optional>

class QPainter;

// The marker of an item's kind in the localisation editor's list: translucent red for kind 0
// (and no kind), translucent green for kind 1, nothing for any other kind.
class QXZelvarTableCellKindView : public QWidget
{
    Q_OBJECT
public:
    explicit QXZelvarTableCellKindView(QWidget *parent = nullptr);

    QVariant kind() const { return m_kind; }
    void setKind(const QVariant &kind) { m_kind = kind; }
    qint64 backgroundStyle() const { return m_backgroundStyle; }
    // Stores the style and redraws.
    void setBackgroundStyle(qint64 style);

    static std::optional<QColor> fillColorForKind(const QVariant &kind);
    static void drawKind(QPainter &painter, const QRectF &rect, const QVariant &kind);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVariant m_kind;
    qint64 m_backgroundStyle = 0;
};
