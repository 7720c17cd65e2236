#pragma once

#include <QList>
#include <QStringList>
#include <memory>

class KalventoGroup;

// The tags known to an archive and the completions offered while a tag is typed.
namespace TagCompletion {
// Every tag of every document of the groups, each text once (case matters), sorted without
// regard to case; two forms of one word keep the order in which they were met.
QStringList allTags(const QList<std::shared_ptr<KalventoGroup>> &groups);
// The known tags that begin with the typed text (case matters), in their order, without the
// typed text itself when it already is a known tag.
QStringList completionsForSubstring(const QStringList &allTags, const QString &substring);
} // namespace TagCompletion
