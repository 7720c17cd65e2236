#pragma once

#include <QPixmap>
#include <QWidget>

// Shows one picture stretched to whatever frame the view has, so animating the frame scales
// the picture. The zoom transition animates two of these instead of the live view trees.
class QXSnapshotImageView : public QWidget
{
    Q_OBJECT
public:
    explicit QXSnapshotImageView(QWidget *parent = nullptr);

    void setImage(const QPixmap &image);
    QPixmap image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_image;
};
