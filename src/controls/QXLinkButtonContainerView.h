#pragma once

#include "controls/localize/QXNibAwaking.h"

#include <QWidget>

// Holds link buttons: after every localisation it localises them, gives each the width of its
// title and lines them up by `alignTag`: 1 a column at one left edge, 2 a row to the right,
// 3 centred; any other value leaves them where the layout put them.
class QXLinkButtonContainerView : public QWidget, public QXNibAwaking
{
    Q_OBJECT
    Q_PROPERTY(int alignTag READ alignTag WRITE setAlignTag)
public:
    explicit QXLinkButtonContainerView(QWidget *parent = nullptr);

    int alignTag() const { return m_alignTag; }
    void setAlignTag(int alignTag) { m_alignTag = alignTag; }

    void alignAction();
    void alignLeft();
    void alignRight();
    void alignCenter();
    // "OK" is always 68 points wide; any other title its measure in the 13-point system font
    // + 42, whole points.
    virtual double widthOfString(const QString &title) const;
    bool localizesChildWidgets() const override { return true; }

protected:
    void awakeFromNib() override;
    virtual double measuredWidth(const QString &title) const;

private:
    int m_alignTag = 0;
};
