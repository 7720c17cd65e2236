/*
 * Draws and copies a tree of views by recursion: render shifts the painter to the frame's corner,
 * draws the view itself, then its subviews on top in the order they were added.
 */
#include "export/printing/PrinterView.h"

#include <QPainter>

PrinterView::PrinterView(const QRectF &frame) : m_frame(frame) {}

PrinterView::PrinterView(const PrinterView &other) : m_frame(other.m_frame)
{
    m_subviews.reserve(other.m_subviews.size());
    // The virtual clone keeps each subview's own class, so a text view stays one.
    for (const auto &subview : other.m_subviews)
        m_subviews.push_back(subview->clone());
}

PrinterView::~PrinterView() = default;

void PrinterView::addSubview(std::unique_ptr<PrinterView> view)
{
    if (view)
        m_subviews.push_back(std::move(view));
}

void PrinterView::substituteVariables(const QVariantMap &) {}

std::unique_ptr<PrinterView> PrinterView::clone() const
{
    return std::unique_ptr<PrinterView>(new PrinterView(*this));
}

void PrinterView::render(QPainter &painter) const
{
    painter.save();
    painter.translate(m_frame.topLeft());
    draw(painter);
    for (const auto &subview : m_subviews)
        subview->render(painter);
    painter.restore();
}

void PrinterView::draw(QPainter &) const {}
