#pragma once

#include <QRectF>

class QImage;
class QPainter;
class QString;
class QWidget;

// Draws one segment of the borderless segmented control: a 32 x 32 template image in the upper
// third and the segment's label below it, looked up in the localisation table each time.
namespace QXDMBorderlessSegmentedCell {

// The areas of a segment frame, all values rounded down.
QRectF imageArea(const QRectF &frame);
QRectF labelArea(const QRectF &frame);
// The 32 x 32 image rectangle in an image area; centred exactly when the area is 32 high.
QRectF centeredImageRect(const QRectF &frame);

void drawSegment(QPainter &painter, const QRectF &frame, const QImage &image, const QString &label, bool selected,
                 const QWidget *view);
// The control's window is the active one: key, a panel of the active application, or the
// main window (the window behind the key panel).
bool isWindowActive(const QWidget *view);

} // namespace QXDMBorderlessSegmentedCell
