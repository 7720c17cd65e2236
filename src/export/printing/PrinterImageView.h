#pragma once

#include "export/printing/PrinterView.h"

#include <QImage>

// The view of an image item: no frame or border, the image aligned top-left and scaled
// down in proportion when it is larger than the view, never up.
class PrinterImageView : public PrinterView
{
public:
    explicit PrinterImageView(const QRectF &frame, const QImage &image = QImage());

    QImage image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }
    // Where the image lands inside the view.
    QRectF imageRect() const;

    std::unique_ptr<PrinterView> clone() const override;

protected:
    PrinterImageView(const PrinterImageView &other) = default;
    void draw(QPainter &painter) const override;

private:
    QImage m_image;
};
