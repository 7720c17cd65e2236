#pragma once

#include <QString>
#include <memory>

class QTextDocument;

// Replacement of plain text inside a styled text. Matching is literal, code unit by code
// unit (a paragraph break matches "\n"); a null replacement counts as empty, and an empty
// target is never found. The inserted text takes the format of the first character it
// replaces.
namespace AttributedStringReplacement {

// A copy with the first occurrence of `target` replaced; `text` is unchanged.
std::unique_ptr<QTextDocument> attributedStringByReplacing(const QTextDocument &text, const QString &target,
                                                           const QString &replacement);
// Replaces the first occurrence in `text`; false when there is none.
bool replace(QTextDocument &text, const QString &target, const QString &replacement);
// Replaces the first occurrence again and again until none is left. When the replacement
// itself holds the target that would never end, so then every occurrence is replaced once,
// from left to right.
void replaceAllOccurencesOf(QTextDocument &text, const QString &target, const QString &replacement);

} // namespace AttributedStringReplacement
