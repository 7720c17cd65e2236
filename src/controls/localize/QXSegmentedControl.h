#pragma once

#include "controls/localize/QXNibAwaking.h"

#include <QIcon>
#include <QList>
#include <QWidget>

class QMenu;
class QToolButton;

// A row of joined buttons, each with a tag: pressing a segment reports its tag. A segment may
// carry a menu instead of reporting itself. Its labels and tool tips are localisation keys
// (see localize()).
class QXSegmentedControl : public QWidget, public QXNibAwaking
{
    Q_OBJECT
public:
    explicit QXSegmentedControl(QWidget *parent = nullptr);

    int segmentCount() const { return int(m_buttons.size()); }
    // Keeps the existing segments' labels and tags; new segments are tagged by their index.
    void setSegmentCount(int count);
    int tagForSegment(int segment) const;
    void setTag(int tag, int segment);
    QString labelForSegment(int segment) const;
    void setLabel(const QString &label, int segment);
    void setImage(const QIcon &image, int segment);
    void setToolTip(const QString &toolTip, int segment);
    bool isEnabledForSegment(int segment) const;
    void setEnabled(bool enabled, int segment);
    void setMenu(QMenu *menu, int segment);
    QToolButton *buttonForSegment(int segment) const;

    // The segment that was pressed last, -1 before any.
    int selectedSegment() const { return m_selectedSegment; }
    // Presses a segment as a click would.
    void performClick(int segment);

    // Segment labels and tool tips are localisation keys, remembered under "_oldBaseLabel_%i"
    // and "_oldBaseTooltip_%i"; runs again after every test of the localisation editor.
    Q_INVOKABLE void localize();
    bool localizesChildWidgets() const override { return true; }

signals:
    // The pressed segment's tag.
    void segmentActivated(int tag);

protected:
    void awakeFromNib() override;

private:
    void styleSegments();

    QList<QToolButton *> m_buttons;
    QList<int> m_tags;
    int m_selectedSegment = -1;
};
