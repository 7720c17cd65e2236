#pragma once

class QWidget;

// What happens when a layout has loaded: every kit control below `root` whose class declares
// the invokable `awakeFromNib` gets it, in tree order. The controls' awakeFromNib run once.
namespace NibLoading {
void awakeFromNib(QWidget *root);
} // namespace NibLoading
