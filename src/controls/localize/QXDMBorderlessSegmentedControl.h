#pragma once

#include "controls/localize/QXNibAwaking.h"

#include <QImage>
#include <QList>
#include <QWidget>

// A segmented control without a bezel for dark toolbars: each segment an engraved image over
// its label. It stores no base texts: its labels are keys looked up each time they are drawn.
// Pressing a segment selects it.
class QXDMBorderlessSegmentedControl : public QWidget, public QXNibAwaking
{
    Q_OBJECT
public:
    explicit QXDMBorderlessSegmentedControl(QWidget *parent = nullptr);

    int segmentCount() const { return int(m_segments.size()); }
    void setSegmentCount(int count);
    void setLabel(const QString &label, int segment);
    QString labelForSegment(int segment) const;
    void setImage(const QImage &image, int segment);
    int selectedSegment() const { return m_selected; }
    void setSelectedSegment(int segment);
    QRectF frameForSegment(int segment) const;

    // 18 points more above and below, the centre kept.
    void adjustSize();

signals:
    void segmentActivated(int segment);

protected:
    void awakeFromNib() override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    struct Segment
    {
        QImage image;
        QString label;
    };
    QList<Segment> m_segments;
    int m_selected = -1;
};
