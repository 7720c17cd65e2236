/*
 * Turns a search form into a predicate and tests documents against it. `predicateFor` cleans the
 * text, splits it into words and folds each one; `filter` then runs `matches` on the documents,
 * which checks period, kind and words in that order and stops at the first miss. Words and
 * document text pass through the same `fold`, so a plain byte search can compare them. The folded
 * text is kept in the document itself, which makes the first word search over a document dearer
 * than later ones.
 */
#include "store/DocumentSearch.h"

#include "store/KalventoDocument.h"
#include "store/helpers/DateHelpers.h"

#include <QByteArrayMatcher>
#include <cstring>
#include <vector>

namespace {
// An empty needle can occur: a word made up of combining marks alone folds to nothing, and then
// excludes no document.
bool containsFolded(const QByteArray &haystack, const QByteArray &needle)
{
    if (needle.isEmpty())
        return true;
    // The fields are joined by NUL, so a word without NUL never matches across two fields.
    if (!needle.contains('\0'))
        return memmem(haystack.constData(), size_t(haystack.size()), needle.constData(), size_t(needle.size())) !=
               nullptr;
    return false;
}

// Pattern items: '*' any run, '?' one character, anything else itself (a backslash escapes the next one).
struct LikeItem
{
    // `literal` has a meaning for Literal items only; Star and Any carry a null QChar.
    enum Kind { Star, Any, Literal } kind;
    QChar literal;
};

QList<LikeItem> likeItems(QStringView pattern)
{
    // `a\*?` becomes Literal a, Literal *, Any. A backslash at the very end has nothing to escape
    // and stands for itself.
    QList<LikeItem> items;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('*'))
            items.append(LikeItem{LikeItem::Star, QChar()});
        else if (c == QLatin1Char('?'))
            items.append(LikeItem{LikeItem::Any, QChar()});
        else if (c == QLatin1Char('\\') && i + 1 < pattern.size())
            items.append(LikeItem{LikeItem::Literal, pattern[++i]});
        else
            items.append(LikeItem{LikeItem::Literal, c});
    }
    return items;
}

// Greedy match with one remembered star: linear in practice, never exponential.
bool likeMatches(QStringView text, const QList<LikeItem> &items)
{
    // `starItem` is the last star passed and `starText` the text position up to which it has
    // swallowed. With `a*bd` on `abbd`, the star first takes nothing, b matches, then d meets the
    // second b; the star takes one character more and `bd` matches from index 2.
    qsizetype t = 0, p = 0, starItem = -1, starText = 0;
    while (t < text.size()) {
        if (p < items.size() && items[p].kind == LikeItem::Star) {
            starItem = p++;
            starText = t;
        } else if (p < items.size() && (items[p].kind == LikeItem::Any || items[p].literal == text[t])) {
            ++p;
            ++t;
        } else if (starItem >= 0) {
            // Earlier stars need no second try: giving the latest star more text covers whatever
            // they could have gained.
            p = starItem + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // Stars left over match the empty rest, so `abc*` accepts `abc`; another item left over means
    // the text was too short.
    while (p < items.size() && items[p].kind == LikeItem::Star)
        ++p;
    return p == items.size();
}
} // namespace

QString DocumentSearch::cleanSearchText(const QString &text)
{
    QString cleaned = text;
    const QString pair = QStringLiteral("  ");
    // One pass does not look again at what it has replaced: four spaces become two, and only the
    // next pass makes them one.
    while (cleaned.contains(pair))
        cleaned.replace(pair, QStringLiteral(" "));
    if (cleaned.startsWith(QLatin1Char(' ')))
        cleaned.remove(0, 1);
    if (cleaned.endsWith(QLatin1Char(' ')))
        cleaned.chop(1);
    return cleaned;
}

std::optional<DocumentSearch::Predicate> DocumentSearch::predicateFor(const Criteria &criteria)
{
    const QString cleaned = cleanSearchText(criteria.text);
    if (!criteria.filterKind && !criteria.filterPeriod && cleaned.isEmpty())
        return std::nullopt;
    Predicate predicate;
    if (criteria.filterPeriod)
        predicate.period = std::make_pair(dayStart(criteria.startDate), dayEnd(criteria.endDate));
    if (criteria.filterKind)
        predicate.kindPattern = criteria.fileKind;
    if (!cleaned.isEmpty()) {
        // Single inner spaces and trimmed ends mean that the split yields no empty words.
        predicate.words = cleaned.split(QLatin1Char(' '));
        for (const QString &word : std::as_const(predicate.words))
            predicate.folded.append(fold(word));
    }
    return predicate;
}

bool DocumentSearch::matches(const KalventoDocument &document, const Predicate &predicate)
{
    if (predicate.period) {
        const QDateTime date = document.fileDate();
        // A document without a date is neither before nor after anything: it fails both bounds.
        if (!date.isValid() || date < predicate.period->first || date > predicate.period->second)
            return false;
    }
    if (predicate.kindPattern && !isLike(document.fileKind(), *predicate.kindPattern))
        return false;
    // Returning here, after the cheap tests, spares documents already decided from having their
    // text folded.
    if (predicate.folded.isEmpty())
        return true;
    const QByteArray &text = foldedSearchText(document);
    for (const QByteArray &word : predicate.folded)
        if (!containsFolded(text, word))
            return false;
    return true;
}

QList<std::shared_ptr<KalventoDocument>>
DocumentSearch::filter(const QList<std::shared_ptr<KalventoDocument>> &documents,
                       const std::optional<Predicate> &predicate)
{
    // Without a predicate the list comes back as it is, null entries included; with one, null
    // entries are dropped and the order is kept.
    if (!predicate)
        return documents;
    QList<std::shared_ptr<KalventoDocument>> found;
    for (const std::shared_ptr<KalventoDocument> &document : documents)
        if (document && matches(*document, *predicate))
            found.append(document);
    return found;
}

QByteArray DocumentSearch::fold(const QString &text)
{
    QByteArray folded;
    folded.reserve(text.size() + 16);
    const char16_t *at = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const end = at + text.size();
    while (at < end) {
        // Runs of plain ASCII, the bulk of most texts, are lowered in one go.
        const char16_t *run = at;
        while (run < end && *run < 0x80)
            ++run;
        if (run > at) {
            const qsizetype start = folded.size();
            // The write pointer is taken after the resize, because growing may move the buffer.
            folded.resize(start + (run - at));
            char *out = folded.data() + start;
            for (; at < run; ++at)
                *out++ = char(*at >= u'A' && *at <= u'Z' ? *at + 32 : *at);
            continue;
        }
        char32_t code = *at++;
        // A surrogate pair is joined into one code point before folding; an unpaired half goes on
        // alone.
        if (QChar::isHighSurrogate(code) && at < end && QChar::isLowSurrogate(*at))
            code = QChar::surrogateToUcs4(char16_t(code), *at++);
        // The returned reference may point to a buffer that the next call overwrites, so it is
        // appended at once.
        folded.append(foldedCharacter(code));
    }
    return folded;
}

const QByteArray &DocumentSearch::foldedCharacter(char32_t code)
{
    // The Latin letters of European texts come from a table made once; the rest is folded as met.
    constexpr char32_t tableEnd = 0x0250;
    static const std::vector<QByteArray> table = [] {
        std::vector<QByteArray> made(tableEnd);
        for (char32_t c = 0; c < tableEnd; ++c)
            made[c] = foldedSlowly(c);
        return made;
    }();
    if (code < tableEnd)
        return table[code];
    // Holds one result per thread: the reference returned is good only until the same thread asks
    // for another character outside the table.
    thread_local QByteArray other;
    other = foldedSlowly(code);
    return other;
}

QByteArray DocumentSearch::foldedSlowly(char32_t code)
{
    // É splits into E and a combining acute, the mark is dropped, and e remains. One character may
    // give several letters (the ligature ﬁ gives fi) or none (a lone combining mark).
    const QString decomposed = QString::fromUcs4(&code, 1).normalized(QString::NormalizationForm_KD);
    QString stripped;
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing)
            stripped.append(c);
    return stripped.toCaseFolded().toUtf8();
}

const QByteArray &DocumentSearch::foldedSearchText(const KalventoDocument &document)
{
    if (!document.m_foldedSearchText) {
        const QString fields[] = {document.tagsAsString(), document.title(),        document.name(),
                                  document.comment(),      document.note(),         document.extension(),
                                  document.slipNumber(),   document.contentString()};
        QByteArray joined;
        for (const QString &field : fields) {
            joined += fold(field);
            // Empty fields add their NUL too, so the last word of one field and the first of the
            // next stay apart.
            joined += '\0';
        }
        document.m_foldedSearchText = std::move(joined);
    }
    return *document.m_foldedSearchText;
}

bool DocumentSearch::isLike(const QString &text, const QString &pattern)
{
    // Neither side is folded here, which is why case counts for the kind filter but not for the
    // words.
    return likeMatches(text, likeItems(pattern));
}
