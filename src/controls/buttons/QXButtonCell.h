#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QImage;
class QPainter;
class QWidget;

// What a cell reads of its button when it draws: the button owns enabled and pressed, the
// cell owns the hover flag.
struct QXCellState
{
    bool enabled = true;
    bool highlighted = false;
    bool showsFirstResponder = false;
};

// The drawing half of a kit button: its face (bezel), its image tinted by state and its title
// in a fixed font and colour. A cell draws into the frame it is given, in the button's own
// coordinates (y down); the colours for each state are public so they can be checked alone.
class QXButtonCell
{
public:
    QXButtonCell() = default;
    virtual ~QXButtonCell() = default;
    QXButtonCell(const QXButtonCell &) = delete;
    QXButtonCell &operator=(const QXButtonCell &) = delete;

    bool isHover() const { return m_isHover; }
    void setIsHover(bool hover) { m_isHover = hover; }
    unsigned alignTag() const { return m_alignTag; }
    void setAlignTag(unsigned tag) { m_alignTag = tag; }
    unsigned sizeTag() const { return m_sizeTag; }
    void setSizeTag(unsigned tag) { m_sizeTag = tag; }

    virtual void mouseEntered() { m_isHover = true; }
    virtual void mouseExited() { m_isHover = false; }

    virtual void drawBezelWithFrame(QPainter &painter, const QRectF &frame, const QWidget *view,
                                    const QXCellState &state) const;
    // Draws nothing for an image without height.
    virtual void drawImage(QPainter &painter, const QImage &image, const QRectF &frame, const QWidget *view,
                           const QXCellState &state) const;
    // Returns the rectangle the title took.
    virtual QRectF drawTitle(QPainter &painter, const QString &title, const QRectF &frame, const QWidget *view,
                             const QXCellState &state) const;

    // The face's fill; an invalid colour draws no face.
    virtual QColor bezelColor(const QWidget *view, const QXCellState &state) const;
    // The tint of the image; an invalid colour draws the image as it is.
    virtual QColor imageTint(const QWidget *view, const QXCellState &state) const;
    virtual QColor titleColor(const QWidget *view, const QXCellState &state) const;
    virtual QFont titleFont() const;
    // How far the cell moves its title to the right of the frame it is given.
    virtual qreal titleOffset() const { return 0; }
    // alignTag 1 sets the title left; anything else keeps it centred.
    Qt::Alignment titleAlignment() const;

    // A system font of `pixels` (the kit's sizes are in points of a 72 dpi screen).
    static QFont systemFont(int pixels, QFont::Weight weight = QFont::Normal);
    // (x, y + 1, width, height - 2): the faces leave a point free above and below.
    static QRectF insetFrame(const QRectF &frame);

protected:
    // The focus ring lies under the title when the button has the keyboard focus.
    static void drawFocusRing(QPainter &painter, const QRectF &frame, const QWidget *view, const QXCellState &state);
    QRectF drawStyledTitle(QPainter &painter, const QString &title, const QRectF &frame, const QWidget *view,
                           const QXCellState &state, Qt::Alignment alignment) const;
    static void drawTinted(QPainter &painter, const QImage &image, const QRectF &frame, const QColor &tint,
                           double opacity = 1.0);

private:
    bool m_isHover = false;
    unsigned m_alignTag = 0;
    unsigned m_sizeTag = 0;
};
