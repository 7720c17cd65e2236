#pragma once

class QWidget;

// A kit control made from a layout: its texts are only set once the layout has loaded, so it
// localises itself (and starts following the localisation editor's tests) in awakeFromNib(),
// which the layout's loading runs once for every such control of the tree.
class QXNibAwaking
{
public:
    virtual ~QXNibAwaking() = default;

    // Runs awakeFromNib() the first time only: a layout may be walked more than once.
    void wake();
    // The control also sets the texts of its child widgets (a container, a matrix), so the
    // layout's own localisation leaves them alone.
    virtual bool localizesChildWidgets() const { return false; }

    // Wakes every kit control of the tree, `root` included, parents before their children.
    static void wakeTree(QWidget *root);
    // A kit control, or a child of one that localises its children: the layout leaves its
    // texts to the kit.
    static bool isLocalizedByKit(const QWidget *widget);

protected:
    virtual void awakeFromNib() = 0;

private:
    bool m_awake = false;
};
