/*
 * Builds a row of tool buttons and keeps m_buttons and m_tags at the same length, so that one
 * index serves both. A click runs performClick(), which stores the segment's index but reports its
 * tag. setSegmentCount() has to come before labels, images, tags or menus, because the setters
 * ignore a segment that does not exist. Localising replaces the texts and then fits the row to
 * them.
 */
#include "controls/localize/QXSegmentedControl.h"

#include "controls/localize/Localize.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

QXSegmentedControl::QXSegmentedControl(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    // No margins and no spacing, so that neighbouring buttons touch and their borders read as one
    // frame.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void QXSegmentedControl::awakeFromNib()
{
    Localize::localizeAndFollow(this, [this] { localize(); });
}

void QXSegmentedControl::localize()
{
    // Counted again after every segment: a lookup cannot change it, but a caller might.
    for (int i = 0; i < segmentCount(); ++i) {
        // Label and tool tip have separate keys for each index, both remembered on this control
        // and not on the button.
        const QString label =
            Localize::localizedSlot(this, Localize::indexedKey("_oldBaseLabel_", i).toLatin1(), labelForSegment(i));
        if (!label.isEmpty())
            setLabel(label, i);
        const QString toolTip = Localize::localizedSlot(this, Localize::indexedKey("_oldBaseTooltip_", i).toLatin1(),
                                                        m_buttons[i]->toolTip());
        if (!toolTip.isEmpty())
            setToolTip(toolTip, i);
    }
    // A translation may be longer than the text the segments were sized for.
    for (QToolButton *button : std::as_const(m_buttons))
        button->adjustSize();
    // Drops the layout's cached size, so that adjustSize() measures the new texts.
    layout()->invalidate();
    adjustSize();
}

void QXSegmentedControl::setSegmentCount(int count)
{
    count = qMax(0, count);
    // Segments are removed from the end, which leaves the indexes of the others as they were.
    // Deleting a button also takes it out of the layout and ends its click connection.
    while (m_buttons.size() > count) {
        delete m_buttons.takeLast();
        m_tags.removeLast();
    }
    while (m_buttons.size() < count) {
        auto *button = new QToolButton(this);
        // Captured by value in the click handler below. It stays right because segments are added
        // and removed only at the end.
        const int segment = int(m_buttons.size());
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(false);
        button->setMinimumHeight(26);
        // A click leaves the keyboard focus where it is, for instance in a text field.
        button->setFocusPolicy(Qt::NoFocus);
        // QXToolbar::items() passes over buttons with this property; their texts are set by
        // localize() here.
        button->setProperty("noLocalize", true);
        connect(button, &QToolButton::clicked, this, [this, segment] { performClick(segment); });
        layout()->addWidget(button);
        m_buttons.append(button);
        // Growing from 2 to 4 segments tags the new ones 2 and 3, until setTag() changes them.
        m_tags.append(segment);
    }
    // All buttons are styled again, because a former last segment has to lose its rounded right
    // corners.
    styleSegments();
}

int QXSegmentedControl::tagForSegment(int segment) const
{
    // An index out of range gives 0, which is also the first segment's initial tag, so the result
    // does not prove that the segment exists.
    return segment >= 0 && segment < m_tags.size() ? m_tags[segment] : 0;
}

void QXSegmentedControl::setTag(int tag, int segment)
{
    if (segment >= 0 && segment < m_tags.size())
        m_tags[segment] = tag;
}

QString QXSegmentedControl::labelForSegment(int segment) const
{
    return segment >= 0 && segment < m_buttons.size() ? m_buttons[segment]->text() : QString();
}

void QXSegmentedControl::setLabel(const QString &label, int segment)
{
    if (segment < 0 || segment >= m_buttons.size())
        return;
    m_buttons[segment]->setText(label);
    // With an empty label the button shows its icon alone, without room kept for text.
    m_buttons[segment]->setToolButtonStyle(label.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

void QXSegmentedControl::setImage(const QIcon &image, int segment)
{
    if (segment >= 0 && segment < m_buttons.size())
        m_buttons[segment]->setIcon(image);
}

void QXSegmentedControl::setToolTip(const QString &toolTip, int segment)
{
    if (segment >= 0 && segment < m_buttons.size())
        m_buttons[segment]->setToolTip(toolTip);
}

bool QXSegmentedControl::isEnabledForSegment(int segment) const
{
    return segment >= 0 && segment < m_buttons.size() && m_buttons[segment]->isEnabled();
}

// This overload hides QWidget::setEnabled(bool) for callers using this class; the whole control is
// switched through the base class.
void QXSegmentedControl::setEnabled(bool enabled, int segment)
{
    if (segment >= 0 && segment < m_buttons.size())
        m_buttons[segment]->setEnabled(enabled);
}

void QXSegmentedControl::setMenu(QMenu *menu, int segment)
{
    if (segment < 0 || segment >= m_buttons.size())
        return;
    m_buttons[segment]->setMenu(menu);
    // With a menu the button opens it on the press and emits no click, so performClick() is not
    // reached and no tag is reported. The button does not take ownership of the menu.
    m_buttons[segment]->setPopupMode(menu ? QToolButton::InstantPopup : QToolButton::DelayedPopup);
}

QToolButton *QXSegmentedControl::buttonForSegment(int segment) const
{
    return segment >= 0 && segment < m_buttons.size() ? m_buttons[segment] : nullptr;
}

void QXSegmentedControl::performClick(int segment)
{
    // Covers an index out of range as well as a disabled segment, since isEnabledForSegment() is
    // false for both.
    if (!isEnabledForSegment(segment))
        return;
    // Stored before the signal, so that slots see the new selection. Pressing the same segment
    // again reports it again.
    m_selectedSegment = segment;
    emit segmentActivated(tagForSegment(segment));
}

void QXSegmentedControl::styleSegments()
{
    // Joined buttons: only the outer corners are rounded.
    const int last = int(m_buttons.size()) - 1;
    // With three segments, the first is rounded on the left, the middle one not at all and the
    // last on the right. A single segment is both first and last and gets all four corners.
    for (int i = 0; i <= last; ++i) {
        const QString left = i == 0 ? QStringLiteral("5px") : QStringLiteral("0px");
        const QString right = i == last ? QStringLiteral("5px") : QStringLiteral("0px");
        // From the second segment on the left border is left out, or each joint would show two
        // lines side by side.
        m_buttons[i]->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid palette(mid); %1 padding: 3px 10px;"
                                                   " border-top-left-radius: %2; border-bottom-left-radius: %2;"
                                                   " border-top-right-radius: %3; border-bottom-right-radius: %3;"
                                                   " background: palette(button); }"
                                                   "QToolButton:pressed { background: palette(midlight); }"
                                                   "QToolButton:disabled { color: palette(mid); }"
                                                   "QToolButton::menu-indicator { image: none; }")
                                        .arg(i > 0 ? QStringLiteral("border-left: none;") : QString(), left, right));
    }
}
