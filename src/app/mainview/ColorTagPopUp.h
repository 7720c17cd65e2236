#pragma once

class QComboBox;

// The colour-tag choice of the sheets: red ... gray and none, each with its dot; the item's
// data is the tag (0 ... 7).
namespace ColorTagPopUp {
void fill(QComboBox *popUp);
void select(QComboBox *popUp, int colorTag);
int selectedTag(const QComboBox *popUp);
} // namespace ColorTagPopUp
