#pragma once

#include <memory>

class QColor;
class QFont;
class QTextDocument;

// Copies of a styled text (a QTextDocument: runs of character formats) whose runs take a new
// font family and one text colour. Each run keeps its own point size, weight and italics.
// The receiver is left unchanged.
namespace QXAttributedStringAdditions {

// Text colour: the palette's label colour at alpha 0.725.
std::unique_ptr<QTextDocument> attributedStringByReplacingFont(const QTextDocument &text, const QFont &font);
// Text colour: white at alpha 0.725, for the dark appearance.
std::unique_ptr<QTextDocument> attributedStringByReplacingDarkFont(const QTextDocument &text, const QFont &font);
// Text colour: black at alpha 0.725, for the light appearance.
std::unique_ptr<QTextDocument> attributedStringByReplacingLightFont(const QTextDocument &text, const QFont &font);

std::unique_ptr<QTextDocument> replacingFont(const QTextDocument &text, const QFont &font, const QColor &color);

} // namespace QXAttributedStringAdditions
