// Damaged and hostile files give no text or a fallback image, never a crash, a hang or an
// unbounded allocation.
#include "import/FileIngest.h"
#include "import/ImportFixtures.h"

#include <QFile>
#include <QImage>
#include <QUrl>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The helpers pass local files to the three entry points of the import. QImage::fromData gives a
// null image for bytes it cannot decode, so a non-null result or a size of 256 x 256 proves that a
// readable picture came back.
class HostileInput : public ::testing::Test
{
protected:
    QString text(const QString &path, const QString &extension) const
    {
        return ingest.contenStringFromURL(QUrl::fromLocalFile(path), extension);
    }
    QImage thumbnail(const QString &path) const
    {
        return QImage::fromData(ingest.quickLookFromURL(QUrl::fromLocalFile(path)));
    }
    QImage icon(const QString &path) const
    {
        return QImage::fromData(ingest.fileIconFromURL(QUrl::fromLocalFile(path)));
    }

    ImportFixtures fixtures;
    FileIngest ingest;
};

TEST_F(HostileInput, TruncatedPdfStillGivesTextAndImages)
{
    const QString whole = fixtures.textPdf(QStringLiteral("whole.pdf"), {QStringLiteral("Rechnung 4711")});
    QFile file(whole);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Nine bytes hold little more than the PDF's header line. The other cuts lose the end of the
    // file, where a PDF keeps the pointer to its cross-reference table, so a reader has to rebuild
    // the table or give up.
    for (const qsizetype length : {qsizetype(9), bytes.size() / 3, bytes.size() / 2, bytes.size() - 40}) {
        const QString path = fixtures.write(QStringLiteral("cut.pdf"), bytes.left(length));
        const QString extracted = text(path, QStringLiteral("pdf"));
        // Both outcomes are right: no text, or text with the whole number. Text without the number
        // fails.
        EXPECT_TRUE(extracted.isEmpty() || extracted.contains(QStringLiteral("4711"))) << extracted.toStdString();
        EXPECT_FALSE(thumbnail(path).isNull());
        EXPECT_EQ(icon(path).size(), QSize(256, 256));
    }
}

TEST_F(HostileInput, GarbageWithPdfExtensionGivesNoText)
{
    // Only the extension speaks for a PDF here; the content is one byte repeated 4096 times.
    const QString path = fixtures.write(QStringLiteral("fake.pdf"), QByteArray(4096, '\x7f'));
    EXPECT_EQ(text(path, QStringLiteral("pdf")), QString());
    EXPECT_EQ(thumbnail(path).size(), QSize(256, 256)); // the type icon
}

TEST_F(HostileInput, ZipBombDocxIsNotInflated)
{
    // 100 MB of one repeated byte shrinks to about 100 kB.
    const QByteArray document = "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                                "<w:body><w:p><w:r><w:t>" +
                                QByteArray(100 * 1024 * 1024, 'A') + "</w:t></w:r></w:p></w:body></w:document>";
    const QString path = fixtures.zip(QStringLiteral("bomb.docx"), {{"word/document.xml", document}});
    // The builder returns an empty path when it fails, and an empty path would give no text
    // either, so the test would pass without a bomb.
    ASSERT_FALSE(path.isEmpty());
    // The archive stays below 2 MB, so its size on disk does not betray the 100 MB inside. The
    // refusal has to come from looking at the unpacked size.
    ASSERT_LT(QFile(path).size(), 2 * 1024 * 1024);
    EXPECT_EQ(text(path, QStringLiteral("docx")), QString());
}

TEST_F(HostileInput, ImageClaimingHugeDimensionsIsNotDecoded)
{
    // At four bytes a pixel, 100000 x 100000 would need 40 GB. The header's checksum is correct,
    // so a reader gets as far as the claimed size.
    const QString path = fixtures.pngHeaderOnly(QStringLiteral("huge.png"), 100000, 100000);
    EXPECT_EQ(QImage(path).isNull(), true);
    EXPECT_EQ(text(path, QStringLiteral("png")), QString());
    EXPECT_EQ(thumbnail(path).size(), QSize(256, 256)); // the type icon
}

TEST_F(HostileInput, HeicClaimingHugeDimensionsIsNotDecoded)
{
    // A real file is encoded first and only its dimensions are changed, so the rest of its
    // structure still holds when the claimed size is read.
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QString small = fixtures.heic(QStringLiteral("small.heic"), image);
    if (small.isEmpty())
        GTEST_SKIP() << "no HEVC encoder";
    QFile file(small);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    // The image spatial extent box: size, "ispe", version and flags, width, height.
    const qsizetype box = bytes.indexOf("ispe");
    // The box's size field comes before its name, so a match can't be at 0; -1 would mean that the
    // name was not found.
    ASSERT_GT(box, 0);
    // Counted from the name, version and flags take bytes 4 to 7, the width 8 to 11 and the height
    // 12 to 15. Four bytes replace four, so no box length or file offset changes.
    for (const qsizetype offset : {box + 8, box + 12})
        bytes.replace(offset, 4, QByteArray::fromHex("000186A0")); // 100000
    const QString path = fixtures.write(QStringLiteral("huge.heic"), bytes);
    EXPECT_EQ(text(path, QStringLiteral("heic")), QString());
    EXPECT_EQ(thumbnail(path).size(), QSize(256, 256)); // the type icon
}

TEST_F(HostileInput, GarbageHeicGivesNoTextAndAnIcon)
{
    // The first 16 bytes start a file type box that names the brand heic, so the file passes for
    // HEIC at first sight; the filler after them is no valid box.
    const QString path =
        fixtures.write(QStringLiteral("broken.heic"),
                       QByteArray::fromHex("00000018667479706865696300000000") + QByteArray(512, '\x33'));
    EXPECT_EQ(text(path, QStringLiteral("heic")), QString());
    EXPECT_FALSE(thumbnail(path).isNull());
}

TEST_F(HostileInput, HtmlCannotMakeUsReadOtherFiles)
{
    // A pipe without a writer blocks whoever opens it: if the page's links were followed,
    // the extraction would never end.
    const QString pipe = fixtures.path(QStringLiteral("pipe"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The same pipe is linked as a stylesheet, a picture and a table background, since each of
    // these may be loaded by its own route.
    const QByteArray url = QUrl::fromLocalFile(pipe).toEncoded();
    const QString path =
        fixtures.write(QStringLiteral("page.html"), "<html><head><link rel=\"stylesheet\" href=\"" + url +
                                                        "\"></head><body>"
                                                        "<p>Beleg</p><img src=\"" +
                                                        url +
                                                        "\" width=\"10\" height=\"10\">"
                                                        "<table background=\"" +
                                                        url + "\"><tr><td>Ende</td></tr></table></body></html>");
    // The extraction runs on its own thread so that this one can give up waiting after 20 seconds.
    auto result = std::async(std::launch::async, [&] { return text(path, QStringLiteral("html")); });
    if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Free the blocked reader so that the test can end.
        const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        // A non-blocking open for writing succeeds only while a reader has the pipe open. Closing
        // it again gives that reader an end of file. Without this, the future's destructor would
        // wait for the task without end once FAIL leaves the test.
        if (writer >= 0)
            ::close(writer);
        FAIL() << "the extraction opened a file that the page links to";
    }
    // One word stands before the picture and one inside the table, so unreachable links must not
    // cost any of the page's text.
    const QString extracted = result.get();
    EXPECT_TRUE(extracted.contains(QStringLiteral("Beleg")));
    EXPECT_TRUE(extracted.contains(QStringLiteral("Ende")));
}

TEST_F(HostileInput, NonLocalUrlGivesNoText)
{
    // The domain ending is reserved and never resolves, so the address names no real file.
    EXPECT_EQ(ingest.contenStringFromURL(QUrl(QStringLiteral("https://example.invalid/a.pdf")), QStringLiteral("pdf")),
              QString());
}

} // namespace
