/*
 * Checks the document search, from the typed text to the filtered list. Criteria hold the text and
 * the filter switches; predicateFor cleans the text, splits it into words and answers no predicate
 * when nothing restricts the search; matches and filter then apply the predicate to documents. The
 * tests work on documents in memory and need no package. Text search is lenient about case and
 * accents, while the kind filter compares exactly apart from its wildcards.
 */
#include "store/DocumentSearch.h"
#include "store/KalventoDocument.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <ostream>

namespace {
using Field = void (KalventoDocument::*)(const QString &);

// Sets one text field through a pointer to its setter, so a match can come from that field alone
// and one loop can serve several fields.
std::shared_ptr<KalventoDocument> documentWith(Field field, const QString &value)
{
    auto document = std::make_shared<KalventoDocument>();
    (document.get()->*field)(value);
    return document;
}

DocumentSearch::Criteria textOnly(const QString &text)
{
    DocumentSearch::Criteria criteria;
    criteria.text = text;
    return criteria;
}

// No predicate means no restriction, so the document counts as found, just as filter keeps the
// whole list in that case.
bool found(const KalventoDocument &document, const QString &text)
{
    const std::optional<DocumentSearch::Predicate> predicate = DocumentSearch::predicateFor(textOnly(text));
    return !predicate || DocumentSearch::matches(document, *predicate);
}

// Local time, because the period filter is expected to work in whole local days. The year is fixed
// at 2023.
QDateTime local(int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(2023, month, day), QTime(hour, minute, second));
}
} // namespace

struct CleaningCase
{
    const char *name;
    QString text;
    QString cleaned;
};

void PrintTo(const CleaningCase &c, std::ostream *os)
{
    *os << c.name;
}

class SearchTextCleaning : public ::testing::TestWithParam<CleaningCase>
{};

TEST_P(SearchTextCleaning, LeavesSingleSpacesAndOnlyTouchesSpaces)
{
    EXPECT_EQ(DocumentSearch::cleanSearchText(GetParam().text), GetParam().cleaned);
}

// In the first case two leading spaces, three inner ones and a trailing one shrink to "tax 2023".
// Tabs and line breaks are not treated as spaces. Text made of spaces alone becomes empty, and
// QString treats null and empty as equal in the comparison.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchTextCleaning,
    ::testing::Values(CleaningCase{"runsAndEnds", QStringLiteral("  tax   2023 "), QStringLiteral("tax 2023")},
                      CleaningCase{"onlySpaces", QStringLiteral("   "), QString()},
                      CleaningCase{"tabsAndBreaksStay", QStringLiteral("\ttax\n"), QStringLiteral("\ttax\n")},
                      CleaningCase{"oneLeadingOneTrailing", QStringLiteral(" a "), QStringLiteral("a")},
                      CleaningCase{"plain", QStringLiteral("Beleg"), QStringLiteral("Beleg")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DocumentSearch, CleanedWordsAreAndedAcrossTheEightFields)
{
    const std::optional<DocumentSearch::Predicate> predicate =
        DocumentSearch::predicateFor(textOnly(QStringLiteral("  tax   2023 ")));
    ASSERT_TRUE(predicate);
    EXPECT_EQ(predicate->words, (QStringList{QStringLiteral("tax"), QStringLiteral("2023")}));

    // The two words are found in different fields, "tax" in the title and "2023" in the slip
    // number. That is enough, but a document with just one of the words is not.
    KalventoDocument both;
    both.setTitle(QStringLiteral("Tax return"));
    both.setSlipNumber(QStringLiteral("R-2023-7"));
    KalventoDocument onlyTax;
    onlyTax.setTitle(QStringLiteral("Tax return"));
    KalventoDocument onlyYear;
    onlyYear.setComment(QStringLiteral("2023"));
    EXPECT_TRUE(DocumentSearch::matches(both, *predicate));
    EXPECT_FALSE(DocumentSearch::matches(onlyTax, *predicate));
    EXPECT_FALSE(DocumentSearch::matches(onlyYear, *predicate));
}

TEST(DocumentSearch, EveryOneOfTheEightFieldsIsSearched)
{
    // Seven of the eight fields take a single text. The tags take a list, so they do not fit the
    // setter type and are checked after the loop.
    const QList<std::pair<const char *, Field>> fields = {{"title", &KalventoDocument::setTitle},
                                                          {"name", &KalventoDocument::setName},
                                                          {"comment", &KalventoDocument::setComment},
                                                          {"note", &KalventoDocument::setNote},
                                                          {"extension", &KalventoDocument::setExtension},
                                                          {"slipNumber", &KalventoDocument::setSlipNumber},
                                                          {"contentString", &KalventoDocument::setContentString}};
    for (const auto &[name, field] : fields) {
        SCOPED_TRACE(name);
        // The word stands in the middle of the value and differs in case, so neither a comparison
        // of the whole field nor one of its beginning would find it.
        EXPECT_TRUE(found(*documentWith(field, QStringLiteral("xx Quittung yy")), QStringLiteral("quittung")));
    }
    KalventoDocument tagged;
    tagged.setTags({QStringLiteral("Finanzamt"), QStringLiteral("Steuer")});
    EXPECT_TRUE(found(tagged, QStringLiteral("steuer")));
    // The file kind and the file type are not searched.
    KalventoDocument kind;
    kind.setFileKind(QStringLiteral("Quittung"));
    kind.setFileType(QStringLiteral("Quittung"));
    EXPECT_FALSE(found(kind, QStringLiteral("quittung")));
}

TEST(DocumentSearch, IgnoresCaseAndDiacriticsBothWays)
{
    KalventoDocument document;
    document.setTitle(QStringLiteral("Übersicht Résumé"));
    document.setComment(QStringLiteral("STRASSE 5"));
    EXPECT_TRUE(found(document, QStringLiteral("ubersicht")));
    EXPECT_TRUE(found(document, QStringLiteral("RESUME")));
    EXPECT_TRUE(found(document, QStringLiteral("résumé")));
    EXPECT_TRUE(found(document, QStringLiteral("straße")) || found(document, QStringLiteral("strasse")));
    EXPECT_TRUE(found(document, QStringLiteral("Strasse")));
    // Decomposed input (as some file systems give names) finds composed text.
    EXPECT_TRUE(found(document, QStringLiteral("U\u0308bersicht")));
    EXPECT_FALSE(found(document, QStringLiteral("Zusammenfassung")));
}

TEST(DocumentSearch, AWordNeverMatchesAcrossTwoFields)
{
    KalventoDocument document;
    // Joined without a separator, the two fields would read "Rechnung" and match by mistake.
    document.setTitle(QStringLiteral("Rech"));
    document.setName(QStringLiteral("nung"));
    EXPECT_FALSE(found(document, QStringLiteral("Rechnung")));
}

TEST(DocumentSearch, KeptFoldedTextFollowsChanges)
{
    KalventoDocument document;
    document.setTitle(QStringLiteral("Miete Januar"));
    // This search has to come before the change: text folded and kept here would be out of date
    // once the title is set, and "januar" would still be found.
    EXPECT_TRUE(found(document, QStringLiteral("januar")));
    document.setTitle(QStringLiteral("Miete Februar"));
    EXPECT_FALSE(found(document, QStringLiteral("januar")));
    EXPECT_TRUE(found(document, QStringLiteral("februar")));
    document.setTags({QStringLiteral("Wohnung")});
    EXPECT_TRUE(found(document, QStringLiteral("wohnung")));
}

TEST(DocumentSearch, AllFiltersOffAndNoTextShowsEveryDocument)
{
    const QList<std::shared_ptr<KalventoDocument>> all = {
        documentWith(&KalventoDocument::setTitle, QStringLiteral("a")),
        documentWith(&KalventoDocument::setTitle, QStringLiteral("b"))};
    DocumentSearch::Criteria criteria;
    criteria.text = QStringLiteral("  ");
    criteria.fileKind = QStringLiteral("PDF"); // chosen but not switched on
    EXPECT_FALSE(DocumentSearch::predicateFor(criteria));
    // The lists compare their shared pointers, so the very same documents must come back in the
    // same order.
    EXPECT_EQ(DocumentSearch::filter(all, DocumentSearch::predicateFor(criteria)), all);
}

TEST(DocumentSearch, KindFilterAloneKeepsTheKindLikeTheChosenOne)
{
    const auto pdf = documentWith(&KalventoDocument::setFileKind, QStringLiteral("PDF document"));
    const auto image = documentWith(&KalventoDocument::setFileKind, QStringLiteral("JPEG image"));
    // Must not pass the filter: unlike the text search, the kind comparison respects case.
    const auto lowerPdf = documentWith(&KalventoDocument::setFileKind, QStringLiteral("pdf document"));
    DocumentSearch::Criteria criteria;
    criteria.filterKind = true;
    criteria.fileKind = QStringLiteral("PDF document");
    const std::optional<DocumentSearch::Predicate> predicate = DocumentSearch::predicateFor(criteria);
    ASSERT_TRUE(predicate);
    EXPECT_TRUE(predicate->words.isEmpty());
    EXPECT_FALSE(predicate->period);
    EXPECT_EQ(DocumentSearch::filter({pdf, image, lowerPdf}, predicate),
              (QList<std::shared_ptr<KalventoDocument>>{pdf}));
}

// A question mark stands for one character, a star for any number including none, and a backslash
// makes the next star literal. The pattern has to cover the whole text, so "PDF" alone does not
// match "PDF document".
TEST(DocumentSearch, LikeHasWildcardsAndMatchesWhole)
{
    EXPECT_TRUE(DocumentSearch::isLike(QStringLiteral("PDF document"), QStringLiteral("PDF*")));
    EXPECT_TRUE(DocumentSearch::isLike(QStringLiteral("PDF document"), QStringLiteral("P?F document")));
    EXPECT_TRUE(DocumentSearch::isLike(QStringLiteral("a*b"), QStringLiteral("a\\*b")));
    EXPECT_FALSE(DocumentSearch::isLike(QStringLiteral("axb"), QStringLiteral("a\\*b")));
    EXPECT_FALSE(DocumentSearch::isLike(QStringLiteral("PDF document"), QStringLiteral("PDF")));
    EXPECT_TRUE(DocumentSearch::isLike(QString(), QString()));
    EXPECT_TRUE(DocumentSearch::isLike(QString(), QStringLiteral("*")));
    // Many stars on a long text stay quick.
    EXPECT_FALSE(DocumentSearch::isLike(QString(4000, QLatin1Char('a')), QStringLiteral("*a*a*a*a*a*a*a*b")));
}

TEST(DocumentSearch, PeriodOfOneDayTakesTheWholeDay)
{
    auto at = [](const QDateTime &date) {
        auto document = std::make_shared<KalventoDocument>();
        document->setFileDate(date);
        return document;
    };
    // The four dates sit on the edges of 3 March: its first and last second, and the seconds just
    // outside on either side.
    const auto first = at(local(3, 3, 0, 0, 0));
    const auto last = at(local(3, 3, 23, 59, 59));
    const auto before = at(local(3, 2, 23, 59, 59));
    const auto after = at(local(3, 4, 0, 0, 0));
    DocumentSearch::Criteria criteria;
    criteria.filterPeriod = true;
    // The start is later in the day than the end. Taken as exact times, 15:30 to 9:00 would be an
    // empty period; the times must be dropped so that it runs from the start of 3 March to its
    // end.
    criteria.startDate = local(3, 3, 15, 30, 0);
    criteria.endDate = local(3, 3, 9, 0, 0);
    EXPECT_EQ(DocumentSearch::filter({before, first, last, after}, DocumentSearch::predicateFor(criteria)),
              (QList<std::shared_ptr<KalventoDocument>>{first, last}));

    // The period narrows a text search further.
    first->setTitle(QStringLiteral("Kassenbon"));
    // This one matches the text but lies outside the period, while "last" lies inside it without
    // the text. Only "first" meets both conditions.
    after->setTitle(QStringLiteral("Kassenbon"));
    criteria.text = QStringLiteral("kassenbon");
    EXPECT_EQ(DocumentSearch::filter({before, first, last, after}, DocumentSearch::predicateFor(criteria)),
              (QList<std::shared_ptr<KalventoDocument>>{first}));
}
