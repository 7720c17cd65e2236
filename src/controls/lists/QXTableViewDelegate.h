#pragma once

class QXTableView;

// Told by a QXTableView when the space bar is pressed in it (the preview toggle).
class QXTableViewDelegate
{
public:
    virtual void didPressSpacebarForTableView(QXTableView *tableView) = 0;

protected:
    ~QXTableViewDelegate() = default;
};
