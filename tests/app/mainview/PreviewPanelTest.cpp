/*
 * Checks which view the preview panel picks for a file, how it draws text, pictures and type
 * icons, and where a preview is placed beside a window. The panel tests write real files into a
 * temporary directory, hand one path at a time to the shared panel through a data source, call
 * reloadData and then look at what the panel shows. The data sources live on the stack while the
 * panel lives on, so each loop over files ends by setting the source back to null. The placement
 * test needs no panel: it compares computed rectangles with expected ones.
 */
#include "app/mainview/PreviewPlacement.h"
#include "app/mainview/QXPreviewPanel.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One file of each kind the preview tells apart.
class PreviewPanelTest : public ::testing::Test
{
protected:
    // The path comes back even if the file could not be opened; a failure is not reported here.
    // The QFile is closed on return, so the bytes are on disk before the caller hands the path on.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.path() + QLatin1Char('/') + name;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }

    // Removed with its content when the fixture goes. Each test gets a fixture of its own, so file
    // names cannot clash between tests.
    QTemporaryDir dir;
};

// An empty path counts as no items at all, which is how a test asks for an empty preview. The
// object must outlive its time as the panel's data source.
class OneItem : public QXPreviewPanelDataSource
{
public:
    explicit OneItem(QString path) : m_path(std::move(path)) {}
    int numberOfPreviewItemsInPreviewPanel(QXPreviewPanel *) override { return m_path.isEmpty() ? 0 : 1; }
    QString previewPanelPreviewItemPathAtIndex(QXPreviewPanel *, int) override { return m_path; }

private:
    QString m_path;
};

TEST_F(PreviewPanelTest, EachKindOfFileGetsItsView)
{
    const QString pdf = dir.path() + QStringLiteral("/scan.pdf");
    {
        // Locals go in reverse order: at the closing brace the painter ends first and the writer
        // after it. Only then is the PDF complete for the checks below.
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("Invoice"));
    }
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString png = dir.path() + QStringLiteral("/photo.png");
    image.save(png);
    const QString text = write(QStringLiteral("note.txt"), "Paid on 3 March");
    // The length is given because the first byte is zero; built from the pointer alone, the array
    // would end there and be empty.
    const QString other = write(QStringLiteral("sheet.xyz"), QByteArray("\x00\x01\x02", 3));

    EXPECT_EQ(QXPreviewPanel::kindOfFile(pdf), QXPreviewPanel::Kind::Pdf);
    EXPECT_EQ(QXPreviewPanel::kindOfFile(png), QXPreviewPanel::Kind::Image);
    EXPECT_EQ(QXPreviewPanel::kindOfFile(text), QXPreviewPanel::Kind::Text);
    EXPECT_EQ(QXPreviewPanel::kindOfFile(other), QXPreviewPanel::Kind::Other);
    // The ending alone does not decide: a .pdf path with no file behind it is None, not Pdf.
    EXPECT_EQ(QXPreviewPanel::kindOfFile(dir.path() + QStringLiteral("/missing.pdf")), QXPreviewPanel::Kind::None);

    QXPreviewPanel *panel = QXPreviewPanel::sharedPreviewPanel();
    // The empty path at the end makes the source report zero items; the panel must then show the
    // kind that kindOfFile gives for an empty path.
    for (const QString &path : {pdf, png, text, other, QString()}) {
        OneItem source(path);
        panel->setDataSource(&source);
        panel->reloadData();
        EXPECT_EQ(panel->shownKind(), QXPreviewPanel::kindOfFile(path)) << path.toStdString();
        panel->setDataSource(nullptr);
    }
}

// A text preview shows the receipt's words whatever its encoding, as the ingest reads it.
TEST_F(PreviewPanelTest, TextIsShownInTheEncodingItWasWrittenIn)
{
    // The same name in three encodings. The letter ü is C3 BC in UTF-8 but the single byte FC in
    // Windows-1252, and FC never occurs in valid UTF-8, so the bytes themselves tell the two
    // apart. The third file starts with the byte order mark EF BB BF.
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"utf8.txt", QByteArray("M\xc3\xbcller & S\xc3\xb6hne GmbH\n")},
        {"windows1252.txt", QByteArray("M\xfcller & S\xf6hne GmbH\n")},
        {"utf8-bom.txt", QByteArray("\xef\xbb\xbfM\xc3\xbcller & S\xc3\xb6hne GmbH\n")},
    };
    QXPreviewPanel *panel = QXPreviewPanel::sharedPreviewPanel();
    for (const auto &each : cases) {
        OneItem source(write(QString::fromLatin1(each.name), each.bytes));
        panel->setDataSource(&source);
        panel->reloadData();
        auto *view = panel->findChild<QPlainTextEdit *>();
        ASSERT_NE(view, nullptr);
        // Trimming drops the final line break but not a byte order mark, which is no white space;
        // one left in the text would fail here.
        EXPECT_EQ(view->toPlainText().trimmed(), QStringLiteral("M\u00fcller & S\u00f6hne GmbH")) << each.name;
        panel->setDataSource(nullptr);
    }
}

// The bounding box of the clearly red pixels of `image`.
QRect redArea(const QImage &image)
{
    // Starts as a null rectangle, which a union ignores, so the first red pixel sets the area.
    // Without one the result stays null. Limits instead of exact equality let through the small
    // colour shifts of JPEG and scaling.
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60)
                area |= QRect(x, y, 1, 1);
        }
    return area;
}

TEST_F(PreviewPanelTest, AnImageIsFittedToTheWindowFromItsFirstShowing)
{
    struct Case
    {
        const char *name;
        const char *format;
        QSize size;
    };
    for (const Case &c : {Case{"scan.jpg", "JPEG", QSize(800, 500)}, Case{"scan.png", "PNG", QSize(800, 500)},
                          Case{"tall.png", "PNG", QSize(300, 2000)}, Case{"stamp.png", "PNG", QSize(100, 60)}}) {
        SCOPED_TRACE(c.name);
        QImage image(c.size, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = dir.path() + QLatin1Char('/') + QString::fromLatin1(c.name);
        ASSERT_TRUE(image.save(path, c.format));

        // A panel on its first showing, as the space bar opens it.
        delete QXPreviewPanel::sharedPreviewPanel();
        QXPreviewPanel *panel = QXPreviewPanel::sharedPreviewPanel();
        OneItem source(path);
        panel->setDataSource(&source);
        panel->makeKeyAndOrderFront();
        panel->reloadData();
        // Lets the pending show, resize and layout events run, so that the size read next is the
        // one the panel is drawn with.
        QApplication::processEvents();

        const QSize room = panel->size();
        // A picture is only ever made smaller. In a panel of 640 by 760, say, 800 by 500 becomes
        // 640 by 400 and 300 by 2000 becomes 114 by 760, while 100 by 60 keeps its size.
        const QRect expected = QRect(QPoint(0, 0), c.size.width() > room.width() || c.size.height() > room.height()
                                                       ? c.size.scaled(room, Qt::KeepAspectRatio)
                                                       : c.size);
        const QRect shown = redArea(panel->grab().toImage());
        // The drawn area may be off by two pixels, because blended edges can miss the limits for
        // red; the rectangle the panel reports must match exactly.
        EXPECT_NEAR(shown.width(), expected.width(), 2);
        EXPECT_NEAR(shown.height(), expected.height(), 2);
        EXPECT_NEAR(shown.center().x(), room.width() / 2, 2) << "centred";
        EXPECT_EQ(panel->shownImageRect().size(), expected.size());
        panel->setDataSource(nullptr);
        panel->orderOut();
    }
}

TEST_F(PreviewPanelTest, EveryOtherKindShowsItsTypesIcon)
{
    // An office letter (by its name the desktop knows it), a type nobody knows, a PDF that
    // cannot be read, an image file that cannot be decoded.
    for (const auto &[name, bytes] : std::initializer_list<std::pair<const char *, QByteArray>>{
             {"letter.docx", QByteArray("PK\x03\x04 not really a document")},
             {"table.ods", QByteArray("PK\x03\x04")},
             {"sheet.xyz", QByteArray("\x00\x01\x02", 3)},
             {"broken.pdf", QByteArray("%PDF-1.4 nothing more")},
             {"broken.png", QByteArray("\x89PNG\r\n\x1a\n truncated")}}) {
        SCOPED_TRACE(name);
        const QString path = write(QString::fromLatin1(name), bytes);
        QXPreviewPanel *panel = QXPreviewPanel::sharedPreviewPanel();
        OneItem source(path);
        panel->setDataSource(&source);
        panel->reloadData();
        // The broken PDF and PNG have the right ending and begin like their formats, yet must fall
        // back to the icon since their content cannot be shown.
        EXPECT_EQ(panel->shownKind(), QXPreviewPanel::Kind::Other);
        const QImage icon = panel->shownIcon().toImage();
        ASSERT_FALSE(icon.isNull());
        EXPECT_GE(icon.width(), 128);
        int drawn = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                drawn += qAlpha(icon.pixel(x, y)) > 0;
        // A fully transparent icon would pass the size check, so the visible pixels are counted:
        // at 128 by 128 there must be more than 1638 of them.
        EXPECT_GT(drawn, icon.width() * icon.height() / 10) << "the icon shows something";
        panel->setDataSource(nullptr);
    }
}

TEST(PreviewPlacementTest, ThePreviewGoesBesideTheArchiveWindowInsideTheScreen)
{
    const QRect screen(0, 0, 1600, 1000);
    const QSize panel(640, 760);
    // Taken from the code under test, so the expected rectangles follow when the gap is changed.
    constexpr int gap = PreviewPlacement::gap;
    struct Case
    {
        const char *what;
        QRect anchor;
        QSize size;
        QRect expected;
    };
    for (const Case &c : {
             Case{"room on the right", QRect(100, 50, 800, 600), panel, QRect(900 + gap, 50, 640, 760)},
             Case{"room only on the left", QRect(800, 100, 800, 600), panel, QRect(800 - gap - 640, 100, 640, 760)},
             Case{"little room beside: narrower on the wider side", QRect(100, 100, 1000, 700), panel,
                  QRect(1100 + gap, 100, 1600 - 1100 - gap, 760)},
             Case{"little room, wider on the left", QRect(500, 100, 1000, 700), panel, QRect(0, 100, 500 - gap, 760)},
             Case{"no useful room beside: at the screen's edge on the wider side", QRect(250, 100, 1000, 700), panel,
                  QRect(960, 100, 640, 760)},
             Case{"no useful room, wider on the left", QRect(340, 100, 1000, 700), panel, QRect(0, 100, 640, 760)},
             Case{"low window: moved up into the screen", QRect(100, 600, 600, 300), panel,
                  QRect(700 + gap, 240, 640, 760)},
             Case{"taller than the screen", QRect(100, 0, 600, 300), QSize(640, 1400), QRect(700 + gap, 0, 640, 1000)},
             Case{"no window: centred", QRect(), panel, QRect(480, 120, 640, 760)},
         }) {
        SCOPED_TRACE(c.what);
        const QRect frame = PreviewPlacement::frameBeside(c.anchor, c.size, screen);
        EXPECT_EQ(frame, c.expected);
        EXPECT_TRUE(screen.contains(frame));
    }
    // A screen that does not start at the origin (a second monitor).
    const QRect right(1600, 0, 1280, 1024);
    // Free room has to be measured from the screen's own edges: 100 pixels on the left and 180 on
    // the right. Counted from zero, the left side would seem to have 1700.
    const QRect frame = PreviewPlacement::frameBeside(QRect(1700, 100, 1000, 700), panel, right);
    EXPECT_TRUE(right.contains(frame));
}

} // namespace
