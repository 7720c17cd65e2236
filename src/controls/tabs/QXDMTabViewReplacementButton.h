#pragma once

#include "controls/buttons/QXCellButton.h"

class QXDMInverseTabButtonCell;

// One tab of the tab strip: its "tag" is its tab index. The layout may set "alignTag",
// "backgroundTag" and "itemCount"; the face takes its shade from the strip's "backgroundTag".
class QXDMTabViewReplacementButton : public QXCellButton
{
    Q_OBJECT
    Q_PROPERTY(int backgroundTag READ backgroundTag WRITE setBackgroundTag)
    Q_PROPERTY(int itemCount READ itemCount WRITE setItemCount)
public:
    explicit QXDMTabViewReplacementButton(QWidget *parent = nullptr);

    QXDMInverseTabButtonCell *tabCell() const;
    int backgroundTag() const { return m_backgroundTag; }
    void setBackgroundTag(int tag) { m_backgroundTag = tag; }
    int itemCount() const { return m_itemCount; }
    void setItemCount(int count) { m_itemCount = count; }

    QSize sizeHint() const override;

protected:
    // Takes the strip's shade, localises the tab and follows the localisation editor's tests.
    void awakeFromNib() override;

private:
    int m_backgroundTag = 0;
    int m_itemCount = 0;
};
