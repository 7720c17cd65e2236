#pragma once

#include <QImage>
#include <QWidget>

// An image in a list cell or sheet: drawn scaled to fit, and white on dark or emphasised
// backgrounds (any style but 0).
class QXTableCellImageView : public QWidget
{
    Q_OBJECT
public:
    explicit QXTableCellImageView(QWidget *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    qint64 backgroundStyle() const { return m_backgroundStyle; }
    // Stores the style and redraws.
    void setBackgroundStyle(qint64 style);

    // The nearest enclosing list, which stands for the row here; nullptr when there is none.
    QWidget *tableRowView() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    qint64 m_backgroundStyle = 0;
};
