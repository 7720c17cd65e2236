#pragma once

#include "export/printing/PrinterItem.h"

#include <QImage>

// An item that prints an image, one image pixel per point (a device pixel ratio above 1
// prints it smaller and sharper).
class PrinterImageItem : public PrinterItem
{
public:
    PrinterImageItem() = default;

    QImage image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }

    std::unique_ptr<PrinterView> viewForWidth(double pageWidth, PrinterTextMeasure *measure = nullptr) const override;
    std::vector<std::unique_ptr<PrinterItem>> splitToFit(double pageWidth, double firstHeight,
                                                         double height) const override;

private:
    QImage m_image;
};
