#pragma once

#include <QImage>
#include <QWidget>

// The preview's image: drawn as large as its view allows without growing past its own size,
// keeping its proportions, centred. It follows every size of the view, the first one included.
class PreviewImageView : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewImageView(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    QImage image() const { return m_image; }
    // Where the image is drawn inside the view; empty without an image.
    QRect fittedRect() const;
    static QRect fittedRect(const QSize &image, const QRect &room);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    QImage m_scaled; // the last drawn size, so that repaints do not scale again
};
