/*
 * Gathers an archive's tags into one sorted list and picks from such a list those that continue a
 * typed text.
 */
#include "app/mainview/TagCompletion.h"

#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"

#include <QSet>
#include <algorithm>

namespace TagCompletion {

QStringList allTags(const QList<std::shared_ptr<KalventoGroup>> &groups)
{
    QStringList tags;
    // The set only answers whether a tag was met; the list keeps the order of meeting, which the
    // sort needs for ties.
    QSet<QString> seen;
    for (const auto &group : groups) {
        for (const auto &document : group->documents()) {
            for (const QString &tag : document->tags()) {
                if (!seen.contains(tag)) {
                    seen.insert(tag);
                    tags.append(tag);
                }
            }
        }
    }
    // Stable on purpose: "tax", "Bill", "Tax" becomes "Bill", "tax", "Tax".
    std::stable_sort(tags.begin(), tags.end(), [](const QString &left, const QString &right) {
        return QString::compare(left, right, Qt::CaseInsensitive) < 0;
    });
    return tags;
}

QStringList completionsForSubstring(const QStringList &allTags, const QString &substring)
{
    QStringList completions;
    for (const QString &tag : allTags) {
        // "Ta" offers "Tax" but not "tax".
        if (tag.startsWith(substring, Qt::CaseSensitive) && tag != substring)
            completions.append(tag);
    }
    return completions;
}

} // namespace TagCompletion
