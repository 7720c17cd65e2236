#pragma once

#include "controls/localize/QXNibAwaking.h"

#include <QWidget>

// Holds the push buttons of a sheet or panel: after every localisation it localises them
// (their titles differ in length from language to language), gives each the width of its
// title and lines them up by `alignTag`: 1 a row from the left, 2 a row to the right,
// 3 centred; any other value leaves them where the layout put them. The buttons are placed by
// hand, so the container has no layout of its own.
class QXButtonContainerView : public QWidget, public QXNibAwaking
{
    Q_OBJECT
    Q_PROPERTY(int alignTag READ alignTag WRITE setAlignTag)
public:
    explicit QXButtonContainerView(QWidget *parent = nullptr);

    int alignTag() const { return m_alignTag; }
    void setAlignTag(int alignTag) { m_alignTag = alignTag; }

    void alignAction();
    void alignLeft();
    void alignRight();
    void alignCenter();
    // A title's width: its measure in the 13-point system font + 42, whole points, at least 86.
    virtual double widthOfString(const QString &title) const;
    bool localizesChildWidgets() const override { return true; }

protected:
    void awakeFromNib() override;
    // The title's width in the 13-point system font.
    virtual double measuredWidth(const QString &title) const;

private:
    int m_alignTag = 0;
};

// Sends `localize` to a control that answers to it (the kit's buttons).
namespace ButtonContainerLayout {
void localizeIfAble(QWidget *button, const char *method = "localize");
}
