#pragma once

#include <QImage>
#include <QWidget>

// A fill-up progress view drawn from two pictures: the full picture below the fill line, the
// empty one above it. The level goes from 0 (empty) to 1 (full).
//
// setProgress() and progress() may be called from any thread: off the main thread they hop
// to it synchronously (the printing engine advances the view page by page that way).
class QXBrisvelProgress : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double progress READ progress WRITE setProgress)
public:
    explicit QXBrisvelProgress(QWidget *parent = nullptr);

    // Stores the level and redraws only when it is reset to exactly 0, reaches the top
    // (above 0.99) or has risen by more than 1/128; any other value is dropped, so frequent
    // small advances cost no drawing.
    void setProgress(double progress);
    double progress() const;

    QImage fullImage() const { return m_fullImage; }
    void setFullImage(const QImage &image);
    QImage emptyImage() const { return m_emptyImage; }
    void setEmptyImage(const QImage &image);

    // Chooses "cat_full" and "cat_empty" by the appearance when the view is made; in the
    // dark appearance they trade places. A later change of appearance keeps the choice.
    void awakeFromNib();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool isOffMainThread() const;

    double m_progress = 0.0;
    QImage m_fullImage;
    QImage m_emptyImage;
};
