// How items land on pages: the fit rule at the bottom margin, rounding of tops, page breaks,
// the header and footer copies, items too tall for any page, and the one-time layout.
#include "PrintingFixtures.h"

#include "export/printing/PrinterImageView.h"

#include <gtest/gtest.h>

using namespace printing_fixtures;

namespace {

// Equal items, 10 pt wide, each with `top` points of space above it.
std::vector<std::unique_ptr<PrinterItem>> images(int count, double height, double top = 0)
{
    std::vector<std::unique_ptr<PrinterItem>> list;
    for (int i = 0; i < count; ++i)
        list.push_back(imageItem(10, height, 1, top));
    return list;
}

// Counts items only: a page that carries nothing but a header or footer gives 0.
std::vector<size_t> itemsPerPage(const PrinterDocument &doc)
{
    std::vector<size_t> counts;
    for (const auto &page : doc.pages())
        counts.push_back(itemViews(*page, doc).size());
    return counts;
}

} // namespace

TEST(PrinterPagination, NoItemsGiveNoPages)
{
    // The footer is set on purpose: it must not bring a page into being by itself.
    auto doc = document({});
    doc->setFooterView(footerView());
    doc->layout();
    EXPECT_TRUE(doc->layouted());
    EXPECT_TRUE(doc->pages().empty());
}

// One row of the fit table; `pages` is the expected number of items on each page.
struct FitCase
{
    const char *name;
    int paper;
    double height; // of one image item, in points
    double devicePixelRatio;
    std::vector<size_t> pages;
};

// Found by GoogleTest through argument-dependent lookup, so a failure shows the case's name
// instead of raw bytes.
void PrintTo(const FitCase &c, std::ostream *os)
{
    *os << c.name;
}

class PrinterFit : public ::testing::TestWithParam<FitCase>
{};

// A4 leaves 842 - 72 - 60 = 710 pt for items, Letter 792 - 72 - 60 = 660 pt.
TEST_P(PrinterFit, ItemEndingOnTheLimitFitsOnePointMoreMoves)
{
    const FitCase &c = GetParam();
    std::vector<std::unique_ptr<PrinterItem>> list;
    list.push_back(imageItem(10, c.height, c.devicePixelRatio));
    // The 1-pt item tests the room left over. After 709 pt on A4 it ends at 72 + 709 + 1 = 782,
    // just on the limit; after 710 pt it would end at 783 and opens a second page.
    list.push_back(imageItem(10, 1));
    auto doc = document(std::move(list), c.paper);
    doc->layout();
    EXPECT_EQ(itemsPerPage(*doc), c.pages);
}

// The half-point rows depend on tops being rounded down. After 709.5 pt the cursor is at 781.5,
// the small item's top becomes 781 and it ends at 782, so it still fits. At 710.5 pt the first
// item exceeds the 710 pt of an empty page, yet it is placed and the next item moves on.
INSTANTIATE_TEST_SUITE_P(Limits, PrinterFit,
                         ::testing::Values(FitCase{"A4ExactlyOnLimit", 0, 709, 1, {2}},
                                           FitCase{"A4OnePointOver", 0, 710, 1, {1, 1}},
                                           FitCase{"A4HalfPointUnder", 0, 708.5, 2, {2}},
                                           FitCase{"A4HalfPointOverRoundsDown", 0, 709.5, 2, {2}},
                                           FitCase{"A4TallerThanThePageStandsAlone", 0, 710.5, 2, {1, 1}},
                                           FitCase{"LetterExactlyOnLimit", 1, 659, 1, {2}},
                                           FitCase{"LetterOnePointOver", 1, 660, 1, {1, 1}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PrinterPagination, TextItemEndingOnTheLimitFits)
{
    // The bottom margin is chosen so that the limit falls exactly on the text's bottom.
    const double height = textItem(QStringLiteral("Two lines\nof text"))->viewForWidth(595)->frame().height();
    for (const double over : {0.0, 1.0}) {
        std::vector<std::unique_ptr<PrinterItem>> list;
        list.push_back(textItem(QStringLiteral("Two lines\nof text")));
        auto doc = document(std::move(list));
        // With `over` 0 the limit is 72 + height, the text's own bottom. With 1 it lies a point
        // higher, so no page can hold both lines and a second page is needed.
        doc->setBottomMargin(842 - 72 - height + over);
        doc->layout();
        EXPECT_EQ(doc->pages().size(), over == 0 ? 1u : 2u) << "over " << over;
    }
}

TEST(PrinterPagination, TopsRoundDownWhileTheCursorKeepsFractions)
{
    // 21 pixels at a device pixel ratio of 2 are 10.5 pt.
    std::vector<std::unique_ptr<PrinterItem>> list;
    for (int i = 0; i < 3; ++i)
        list.push_back(imageItem(10, 10.5, 2));
    auto doc = document(std::move(list));
    doc->layout();
    const auto views = itemViews(*doc->pages().front(), *doc);
    ASSERT_EQ(views.size(), 3u);
    // The frame spans the printable width, 72 to 555, although the image is only 10 pt wide.
    EXPECT_EQ(views[0]->frame(), QRectF(72, 72, 483, 10.5));
    EXPECT_EQ(views[1]->frame().top(), 82); // floor(82.5)
    // This is the line that proves the fractions survive: had the cursor continued from the
    // rounded top 82, the third item would start at floor(92.5) = 92.
    EXPECT_EQ(views[2]->frame().top(), 93); // floor(93.0)
}

TEST(PrinterPagination, ItemThatDoesNotFitMovesWholeToTheNextPage)
{
    // 100-pt items with 3 pt above: six end at 687, the seventh would end at 790 > 782.
    auto doc = document(images(13, 100, 3));
    doc->layout();
    EXPECT_EQ(itemsPerPage(*doc), (std::vector<size_t>{6, 6, 1}));
    const auto second = itemViews(*doc->pages()[1], *doc);
    // The 3 pt above an item also count at the head of a page: 72 + 3 = 75.
    EXPECT_EQ(second.front()->frame(), QRectF(72, 75, 483, 100));
}

TEST(PrinterPagination, PageBreakOpensANewPageAndIsConsumed)
{
    auto list = images(3, 10);
    list[0]->setPageBreakBefore(true); // first on its page: that page stays empty
    list[2]->setPageBreakBefore(true);
    // Raw pointers are taken here because the list, and with it the ownership, moves into the
    // document below.
    PrinterItem *first = list[0].get();
    PrinterItem *third = list[2].get();
    auto doc = document(std::move(list));
    doc->setFooterView(footerView());
    doc->layout();
    // The first break closes a page that has no items yet, items 0 and 1 share the second page,
    // and the last break opens the third.
    EXPECT_EQ(itemsPerPage(*doc), (std::vector<size_t>{0, 2, 1}));
    EXPECT_EQ(doc->pages()[0]->view()->subviews().size(), 1u); // the footer alone
    // Layout clears the flags on the items themselves, so they cannot be read back afterwards.
    EXPECT_FALSE(first->pageBreakBefore());
    EXPECT_FALSE(third->pageBreakBefore());
}

TEST(PrinterPagination, EveryPageGetsItsOwnHeaderAndFooterCopy)
{
    auto doc = document(images(13, 100, 3));
    doc->setHeaderView(std::make_unique<PrinterTextView>(QRectF(72, 20, 483, 30), styled(QStringLiteral("Head"))));
    doc->setFooterView(footerView());
    doc->layout();
    ASSERT_EQ(doc->pages().size(), 3u);
    std::vector<PrinterView *> seen;
    for (const auto &page : doc->pages()) {
        const auto &subviews = page->view()->subviews();
        ASSERT_GE(subviews.size(), 2u);
        // Subviews are ordered: the header comes first, then the footer, then the items.
        EXPECT_EQ(subviews[0]->frame(), QRectF(72, 20, 483, 30));
        EXPECT_EQ(subviews[1]->frame(), QRectF(72, 802, 554, 40)); // at the page's bottom edge
        EXPECT_NE(subviews[0].get(), doc->headerView());
        EXPECT_NE(subviews[1].get(), doc->footerView());
        seen.push_back(subviews[1].get());
    }
    EXPECT_NE(seen[0], seen[1]);
    // The document's own footer keeps its placeholders; each copy has its page's numbers.
    EXPECT_EQ(static_cast<PrinterTextView *>(doc->footerView())->attributedString().string(),
              QStringLiteral("<pageNumber/>/<pageCount/>"));
    // The page count is known only once all items are placed, so a correct "2/3" shows that the
    // copies are filled in after pagination.
    EXPECT_EQ(static_cast<PrinterTextView *>(seen[1])->attributedString().string(), QStringLiteral("2/3"));
}

TEST(PrinterPagination, LayoutRunsOnce)
{
    auto doc = document(images(13, 100, 3));
    doc->setFooterView(footerView());
    doc->layout();
    const PrinterView *firstFooter = doc->pages()[0]->view()->subviews()[0].get();
    // Either change would alter the result of a fresh layout: an extra break after the first item,
    // and a top margin that leaves only 482 pt per page. Both must be ignored because the pages
    // already exist.
    doc->printerItems()[1]->setPageBreakBefore(true);
    doc->setTopMargin(300);
    doc->layout();
    doc->substituteVariables({});
    EXPECT_EQ(itemsPerPage(*doc), (std::vector<size_t>{6, 6, 1}));
    // The same pointer means the footer copy was kept, not rebuilt with equal content. Without a
    // header it is subview 0.
    EXPECT_EQ(doc->pages()[0]->view()->subviews()[0].get(), firstFooter);
}

TEST(PrinterPagination, CallerPlaceholdersAreFilledAfterTheLayout)
{
    auto list = images(13, 100, 3);
    auto doc = document(std::move(list));
    doc->setFooterView(footerView(QStringLiteral("<pageNumber/> | <title/>")));
    // No layout() precedes this call, so the substitution has to run it first; the page number in
    // the result comes from that layout.
    doc->substituteVariables({{QStringLiteral("title"), QStringLiteral("Invoices 2024")}});
    ASSERT_TRUE(doc->layouted());
    const auto *footer = static_cast<PrinterTextView *>(doc->pages()[2]->view()->subviews()[0].get());
    EXPECT_EQ(footer->attributedString().string(), QStringLiteral("3 | Invoices 2024"));
}

TEST(PrinterPagination, TextTallerThanAPageIsCutAtLineBoundaries)
{
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines << QStringLiteral("Line %1").arg(i, 3, 10, QLatin1Char('0'));
    std::vector<std::unique_ptr<PrinterItem>> list;
    list.push_back(textItem(QStringLiteral("Before"), 11));
    list.push_back(textItem(lines.join(QLatin1Char('\n')), 11, 72, 10, 20));
    list.push_back(textItem(QStringLiteral("After"), 11));
    auto doc = document(std::move(list));
    doc->layout();

    ASSERT_GE(doc->pages().size(), 3u);
    QString printed;
    for (const auto &page : doc->pages()) {
        for (PrinterView *view : itemViews(*page, *doc)) {
            EXPECT_LE(view->frame().bottom(), 782) << view->frame().top();
            // A cut falls on a newline and drops it, so adding one after each piece restores the
            // original text if no line was lost, repeated or split.
            printed += static_cast<PrinterTextView *>(view)->attributedString().string() + QLatin1Char('\n');
        }
    }
    // Every line once, in order, and the item itself untouched.
    EXPECT_EQ(printed, QStringLiteral("Before\n") + lines.join(QLatin1Char('\n')) + QStringLiteral("\nAfter\n"));
    EXPECT_EQ(doc->printerItems()[1]->attributedString().string(), lines.join(QLatin1Char('\n')));
    // The tall item starts on a page of its own; the pieces after it start at the top margin.
    EXPECT_EQ(itemViews(*doc->pages()[0], *doc).size(), 1u);
    // 82 is the top margin plus the item's 10 pt of space above. That space is spent on the first
    // piece only, so the continuation starts at 72.
    EXPECT_EQ(itemViews(*doc->pages()[1], *doc).front()->frame().top(), 82);
    EXPECT_EQ(itemViews(*doc->pages()[2], *doc).front()->frame().top(), 72);
}

TEST(PrinterPagination, ImageTallerThanAPageIsScaledDownOntoOnePage)
{
    auto doc = document(images(1, 2000));
    doc->layout();
    ASSERT_EQ(doc->pages().size(), 1u);
    const auto *view = static_cast<PrinterImageView *>(itemViews(*doc->pages()[0], *doc).front());
    EXPECT_EQ(view->frame(), QRectF(72, 72, 483, 710));
    EXPECT_EQ(view->imageRect().height(), 710);
    // Height and width shrink by the same factor, 710 / 2000 = 0.355, which makes the image 3.55
    // pt wide while its frame keeps the full 483.
    EXPECT_NEAR(view->imageRect().width(), 10 * 710 / 2000.0, 1e-9);
}

TEST(PrinterPagination, MarginsLargerThanThePageStillEnd)
{
    auto doc = document(images(3, 10));
    // A top margin of 900 lies below the 842-pt page, so no item can ever fit. Each is still
    // placed on a page of its own, which is what keeps the layout from opening pages forever.
    doc->setTopMargin(900);
    doc->layout();
    EXPECT_EQ(itemsPerPage(*doc), (std::vector<size_t>{1, 1, 1}));
}
