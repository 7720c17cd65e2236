#pragma once

#include "controls/lists/QXCellLayout.h"

#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <vector>

class QAbstractItemView;

// The selection state of a row as its row view tells it.
struct QXRowState
{
    bool selected = false;
    bool emphasized = false; // selected while its table has the focus
};

// A list row drawn from a layout of parts that take their colours from the row's state at
// every draw, never from the table's style: black, dark grey, grey and light grey texts, the
// icon or its button, the tinted lock, the badges and a 2-point highlight bar.
//
// Rows are painted, not built from widgets, so a list of tens of thousands of rows scrolls
// as fast as a plain one; the row's data comes from the model's roles.
class QXGenericTableCellView : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit QXGenericTableCellView(QObject *parent = nullptr);

    void addField(const QXCellField &field);
    const std::vector<QXCellField> &fields() const { return m_fields; }

    // 1 asks for the highlight bar on a selected row of an unfocused table.
    int highlightKind() const { return m_highlightKind; }
    void setHighlightKind(int kind) { m_highlightKind = kind; }
    // Kept for layouts; the lock is always "LockBigImage".
    QString imageName() const { return m_imageName; }
    void setImageName(const QString &name) { m_imageName = name; }
    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height) { m_rowHeight = height; }

    static QXRowState rowStateForOption(const QStyleOptionViewItem &option);
    // (0.353, 0.622, 0.85) in the dark appearance, the palette's highlight otherwise.
    static QColor selectionColor(const QWidget *widget);
    virtual QXCellAppearance appearanceForRowState(const QXRowState &state, const QWidget *widget) const;

    // What one row draws, part by part, in layout order.
    QList<QXCellDrawItem> drawItems(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    QXCellDrawItem drawItemFor(const QXCellField &field, const QXCellAppearance &appearance, const QRectF &row,
                               const QModelIndex &index) const;
    void drawItem(QPainter &painter, const QXCellField &field, const QXCellDrawItem &item) const;
    QPixmap scaledPixmap(const QImage &image, const QSize &size, qreal devicePixelRatio) const;

private:
    std::vector<QXCellField> m_fields;
    int m_highlightKind = 0;
    int m_rowHeight = 44;
    QString m_imageName;
    // Scaled row images by (image, size): thumbnails are scaled once, not at every repaint.
    mutable QHash<QString, QPixmap> m_scaled;
};
