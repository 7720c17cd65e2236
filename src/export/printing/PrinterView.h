#pragma once

#include <QRectF>
#include <QVariantMap>
#include <memory>
#include <vector>

class QPainter;

// A view of a printed page: a rectangle in its superview's coordinates, flipped (origin at
// the top-left corner, y grows downward), with subviews that it owns. The plain view draws
// nothing of its own; it is the page view and the base of the text and image views.
class PrinterView
{
public:
    PrinterView() = default;
    explicit PrinterView(const QRectF &frame);
    virtual ~PrinterView();

    PrinterView &operator=(const PrinterView &) = delete;

    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF &frame) { m_frame = frame; }
    void setFrameOrigin(const QPointF &origin) { m_frame.moveTopLeft(origin); }

    void addSubview(std::unique_ptr<PrinterView> view);
    const std::vector<std::unique_ptr<PrinterView>> &subviews() const { return m_subviews; }

    // Fills in placeholders of the form "<key/>"; only text views act on it.
    virtual void substituteVariables(const QVariantMap &variables);

    // A deep copy with copies of every subview. Page headers and footers are copied this
    // way, so each page fills in its own numbers.
    virtual std::unique_ptr<PrinterView> clone() const;

    // Draws the view and its subviews; the painter's origin is the superview's.
    void render(QPainter &painter) const;

protected:
    PrinterView(const PrinterView &other);
    // Draws the view's own content; the painter's origin is the view's top-left corner.
    virtual void draw(QPainter &painter) const;

private:
    QRectF m_frame;
    std::vector<std::unique_ptr<PrinterView>> m_subviews;
};
