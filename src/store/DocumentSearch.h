#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class KalventoDocument;

// The search popover's filter over the documents of an archive, without widgets.
//
// A search text is cleaned (runs of spaces become one, one leading and one trailing space
// go) and split at spaces into words; every word must occur in at least one of the eight
// searched fields (tags, title, name, comment, note, extension, voucher number, content),
// ignoring case and diacritics. The period filter keeps documents whose file date lies in
// [first day 00:00:00, last day 23:59:59]; the kind filter keeps documents whose file kind is
// "like" the chosen kind (* and ? are wildcards, case matters).
//
// A document's eight fields are folded once and kept with the document until one of its
// fields changes, so a search over a large archive only compares bytes.
class DocumentSearch
{
public:
    struct Criteria
    {
        QString text;
        bool filterPeriod = false;
        QDateTime startDate;
        QDateTime endDate;
        bool filterKind = false;
        QString fileKind;
    };

    // What the filter holds after searchDocuments: nothing means "show every document".
    struct Predicate
    {
        std::optional<std::pair<QDateTime, QDateTime>> period;
        std::optional<QString> kindPattern;
        QStringList words;        // as cleaned, for display and tests
        QList<QByteArray> folded; // the words folded, in the same order
    };

    // Runs of two spaces become one, then one leading and one trailing space are removed. Only
    // the space character counts; tabs and line breaks stay.
    static QString cleanSearchText(const QString &text);
    // nullopt when no filter is on and the cleaned text is empty: the list shows everything.
    static std::optional<Predicate> predicateFor(const Criteria &criteria);
    static bool matches(const KalventoDocument &document, const Predicate &predicate);
    static QList<std::shared_ptr<KalventoDocument>> filter(const QList<std::shared_ptr<KalventoDocument>> &documents,
                                                           const std::optional<Predicate> &predicate);

    // Case and diacritics folded, as UTF-8: decomposed, combining marks dropped, case folded.
    static QByteArray fold(const QString &text);
    // The eight fields folded and joined by NUL, as the document keeps them.
    static const QByteArray &foldedSearchText(const KalventoDocument &document);
    // One character folded, as UTF-8.
    static const QByteArray &foldedCharacter(char32_t code);
    // "like": * any run, ? one character, \ escapes; the whole text must match.
    static bool isLike(const QString &text, const QString &pattern);

private:
    static QByteArray foldedSlowly(char32_t code);
};
