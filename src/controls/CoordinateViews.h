#pragma once

#include <QScrollArea>
#include <QWidget>

// Views that say which way their y axis grows. Qt lays every widget out from the top; these
// answer for code that asks, and the scroll views keep their content at the top.

// Answers no: its y axis grows upwards.
class QXFlippedView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    bool isFlipped() const { return false; }
};

// A scroll view that lays its content out from the top-left corner.
class QXClipView : public QScrollArea
{
    Q_OBJECT
public:
    explicit QXClipView(QWidget *parent = nullptr);
    bool isFlipped() const { return true; }
};

// The content of a scroll view, laid out from the top.
class QXScrollViewDocumentView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    bool isFlipped() const { return true; }
};
