#pragma once

#include <QColor>
#include <QSplitter>

// The split view of the lists: its divider is a swatch of the control background darkened
// by 0.2, so it follows the light or dark palette.
class QXSplitView : public QSplitter
{
    Q_OBJECT
public:
    explicit QXSplitView(QWidget *parent = nullptr);
    explicit QXSplitView(Qt::Orientation orientation, QWidget *parent = nullptr);

    virtual QColor dividerColor() const;

protected:
    QSplitterHandle *createHandle() override;
};

// A split view whose divider is a white swatch.
class QXHiddenSplitView : public QXSplitView
{
    Q_OBJECT
public:
    using QXSplitView::QXSplitView;

    QColor dividerColor() const override;
};
