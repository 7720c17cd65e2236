#pragma once

#include <QColor>
#include <QLineF>
#include <QWidget>

// Flat background views that layouts place by class name. Each fills its whole rectangle
// with one colour. The "DM" boxes follow the palette's control background (light or dark);
// the others keep fixed greys whatever the appearance.
class QXBackgroundView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual QColor fillColor() const = 0;

    // The palette's control background, blended toward black by `fraction`.
    static QColor controlBackground(const QWidget *widget, double fraction = 0);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Paints the control background.
class QXDMControlBackgroundBox : public QXBackgroundView
{
    Q_OBJECT
public:
    using QXBackgroundView::QXBackgroundView;
    QColor fillColor() const override;
};

// Paints the control background darkened by 0.075.
class QXDMLightGrayBox : public QXBackgroundView
{
    Q_OBJECT
public:
    using QXBackgroundView::QXBackgroundView;
    QColor fillColor() const override;
};

// Paints the control background darkened by 0.125.
class QXDMGrayBox : public QXBackgroundView
{
    Q_OBJECT
public:
    using QXBackgroundView::QXBackgroundView;
    QColor fillColor() const override;
};

// Paints the control background darkened by 0.2.
class QXDMDarkGrayBox : public QXBackgroundView
{
    Q_OBJECT
public:
    using QXBackgroundView::QXBackgroundView;
    QColor fillColor() const override;
};

// Paints the control background darkened by 0.125.
class QXGrayBox : public QXBackgroundView
{
    Q_OBJECT
public:
    using QXBackgroundView::QXBackgroundView;
    QColor fillColor() const override;
};

// Paints grey 0.995.
class QXLightGrayBox : public QXBackgroundView
{
    Q_OBJECT
public:
    using QXBackgroundView::QXBackgroundView;
    QColor fillColor() const override;
};

// Paints grey 0.93.
class QXDarkGrayBox : public QXBackgroundView
{
    Q_OBJECT
public:
    using QXBackgroundView::QXBackgroundView;
    QColor fillColor() const override;
};

// Paints grey 0.885.
class QXDarkDarkGrayBox : public QXBackgroundView
{
    Q_OBJECT
public:
    using QXBackgroundView::QXBackgroundView;
    QColor fillColor() const override;
};

// Paints a bluish grey (0.884, 0.891, 0.902).
class QXBluishBox : public QXBackgroundView
{
    Q_OBJECT
public:
    using QXBackgroundView::QXBackgroundView;
    QColor fillColor() const override;
};

// Paints white.
class QXWhiteBackgroundView : public QXBackgroundView
{
    Q_OBJECT
public:
    using QXBackgroundView::QXBackgroundView;
    QColor fillColor() const override;
};

// Paints one of six light greys chosen by the layout's "grayIndex" (0 to 5; no value counts
// as 0, any other value as 2). The darkest grey is slightly translucent.
class QXGrayIshView : public QXBackgroundView
{
    Q_OBJECT
public:
    using QXBackgroundView::QXBackgroundView;
    QColor fillColor() const override;
};

// A one-pixel line along the top edge, or along the left edge when the layout's
// "directionTag" is not 0. In the dark appearance the line is faint and a little shorter.
class QXDMSeperator : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    bool isVertical() const;
    QColor lineColor() const;
    // From and to, in the widget's coordinates (y down).
    QLineF line() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
