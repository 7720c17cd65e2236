#pragma once

class QWidget;

// The texts of a layout are localisation keys. Each text slot of each widget remembers its
// key ("_oldBaseString", "_oldBaseTooltip", "_oldBasePlaceholderString") the first time and
// shows the key's text from then on, and again whenever the localisation editor tests.
// Widgets with the property "noLocalize" set show data, not keys, and are left alone; so are
// the kit's controls (QXNibAwaking), which localise themselves once the layout has loaded.
namespace LayoutLocalizer {
void localizeTree(QWidget *root);
// The layout has loaded: localizeTree now and after every "VELTOWORDRIFTTESTNF" while `root`
// lives, and the kit's controls of the tree wake.
void localizeTreeAndFollow(QWidget *root);
} // namespace LayoutLocalizer
