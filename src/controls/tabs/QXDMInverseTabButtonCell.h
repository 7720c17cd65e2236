#pragma once

#include "controls/buttons/QXButtonCell.h"

#include <QLineF>

// The flat face of one tab of the tab strip. Unselected tabs are shaded (lighter under the
// pointer) with an edge on the right and a line along the bottom; the selected tab, which is
// the disabled button, stays unpainted and open toward the page below.
class QXDMInverseTabButtonCell : public QXButtonCell
{
public:
    // What the face consists of; an invalid colour leaves that part out.
    struct Face
    {
        QRectF rect;
        QColor fill;
        QLineF rightEdge;
        QColor rightEdgeColor;
        QLineF bottomLine;
        QColor bottomLineColor;
    };

    unsigned backgroundTag() const { return m_backgroundTag; }
    void setBackgroundTag(unsigned tag) { m_backgroundTag = tag; }
    // How far the unselected faces are blended toward black: 1 gives 0.125, 2 gives 0.075,
    // 3 gives 0, anything else 0.2.
    double baseShadeFraction() const;
    // Dark when the tertiary label colour is brighter than one half.
    static bool isDarkAppearance(const QWidget *view);

    Face faceWithFrame(const QRectF &frame, const QWidget *view, const QXCellState &state) const;

    void drawBezelWithFrame(QPainter &painter, const QRectF &frame, const QWidget *view,
                            const QXCellState &state) const override;
    void drawImage(QPainter &painter, const QImage &image, const QRectF &frame, const QWidget *view,
                   const QXCellState &state) const override;
    QRectF drawTitle(QPainter &painter, const QString &title, const QRectF &frame, const QWidget *view,
                     const QXCellState &state) const override;
    QColor titleColor(const QWidget *view, const QXCellState &state) const override;
    // System 11: light on the unselected tabs, medium on the selected one.
    QFont titleFontForState(const QXCellState &state) const;
    // The wider of the two, for the button's size.
    QFont titleFont() const override { return systemFont(11, QFont::Medium); }
    double imageOpacity(const QXCellState &state) const { return state.enabled ? 0.2 : 0.6; }

private:
    unsigned m_backgroundTag = 0;
};
