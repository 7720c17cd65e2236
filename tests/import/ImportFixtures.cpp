/*
 * Builds the sample files that the import tests read, each written into the fixture's temporary
 * folder. Text, scripts, PNG headers and Word 97 files are put together byte by byte and go
 * through write(), while PDF, zip and HEIC files are written by their libraries straight to
 * path(). The helpers at the top supply checksums, byte orders and compound-file entries for the
 * hand-made formats. A scanned PDF is a textImage() placed on a page, and a docx is two XML parts
 * handed to zip(). The builders that check for failure report it as an empty path, so a test
 * should check that before relying on the file.
 */
#include "import/ImportFixtures.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringEncoder>
#include <libheif/heif.h>
#include <zip.h>

namespace {

// The CRC-32 that PNG chunks carry, worked out bit by bit: it starts with all bits set and is
// inverted at the end.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        // The cast matters where char is signed: a byte such as 0x89 would otherwise be extended
        // with ones and spoil the upper 24 bits.
        crc ^= quint8(c);
        // Subtracting the lowest bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is applied only when the bit shifted out was 1.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Highest byte first, as PNG stores numbers: 13 becomes 00 00 00 0D.
QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int index = 0; index < 4; ++index)
        bytes[index] = char((value >> (24 - 8 * index)) & 0xFF);
    return bytes;
}

// Lowest byte first, as compound files store numbers. Bits beyond the asked width are dropped:
// 0xFFFE in two bytes becomes FE FF.
QByteArray littleEndian(quint32 value, int bytes = 4)
{
    QByteArray result(bytes, '\0');
    for (int index = 0; index < bytes; ++index)
        result[index] = char((value >> (8 * index)) & 0xFF);
    return result;
}

// Overwrites bytes in place. The whole range must lie inside the array, or the array grows and
// everything appended later moves to a wrong offset.
void put(QByteArray &bytes, qsizetype offset, const QByteArray &value)
{
    bytes.replace(offset, value.size(), value);
}

// Builds one 128-byte entry of a compound file's directory. The child is the index of another
// entry, or noStream for none. A name may have at most 31 characters: with its closing zero it
// then fills the 64 bytes before the length field at 0x40.
QByteArray directoryEntry(const QString &name, quint8 type, quint32 start, quint32 size, quint32 child)
{
    constexpr quint32 noStream = 0xFFFFFFFFu;
    QByteArray entry(128, '\0');
    QByteArray utf16;
    for (const QChar c : name + QChar(0))
        utf16 += littleEndian(c.unicode(), 2);
    put(entry, 0, utf16);
    // The length is in bytes and counts the closing zero: "Root Entry" has 10 characters, so 22 is
    // stored.
    put(entry, 0x40, littleEndian(quint32(utf16.size()), 2));
    entry[0x42] = char(type);
    entry[0x43] = 1; // black
    // Left sibling, right sibling and child, in this order. No entry here has siblings, because
    // the root holds a single stream.
    put(entry, 0x44, littleEndian(noStream) + littleEndian(noStream) + littleEndian(child));
    put(entry, 0x74, littleEndian(start) + littleEndian(size));
    return entry;
}

QFont fixtureFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(48);
    return font;
}

} // namespace

ImportFixtures::ImportFixtures() = default;

QString ImportFixtures::path(const QString &name) const
{
    return m_dir.filePath(name);
}

// Opening for writing empties an existing file, so a test may reuse a name. The file is closed
// when the function returns, so the bytes are on disk before the caller passes the path on.
QString ImportFixtures::write(const QString &name, const QByteArray &bytes) const
{
    QFile file(path(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return file.fileName();
}

QString ImportFixtures::script(const QString &name, const QByteArray &body) const
{
    const QString file = write(name, "#!/bin/sh\n" + body + "\n");
    // A newly created file has no execute permission, and without it the script could not be
    // started as a program.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return file;
}

QImage ImportFixtures::textImage(const QStringList &lines)
{
    const QFont font = fixtureFont();
    const QFontMetrics metrics(font);
    int width = 0;
    for (const QString &line : lines)
        width = qMax(width, metrics.horizontalAdvance(line));
    // Lines are set two font heights apart, which leaves a clear gap between them for the
    // recognition.
    const int lineHeight = metrics.height() * 2;
    // The image is as wide as the longest line plus 80 pixels on each side, and has 60 pixels
    // above and below the lines. An empty list gives a blank image of 160 x 120.
    QImage image(width + 160, lineHeight * int(lines.size()) + 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // drawText takes the baseline, so the ascent is added to keep the top of the first line at 60.
    for (int index = 0; index < lines.size(); ++index)
        painter.drawText(80, 60 + metrics.ascent() + index * lineHeight, lines.at(index));
    painter.end();
    return image;
}

QString ImportFixtures::textPdf(const QString &name, const QStringList &lines) const
{
    QPdfWriter writer(path(name));
    writer.setPageSize(QPageSize(QPageSize::A4));
    // Coordinates are now 1/300 inch, so the step of 120 between lines is 0.4 inch or 28.8 pt,
    // about twice the 14 pt font. No page break is made: a list much longer than 25 lines runs off
    // the page.
    writer.setResolution(300);
    QPainter painter(&writer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(14);
    painter.setFont(font);
    for (int index = 0; index < lines.size(); ++index)
        painter.drawText(200, 300 + index * 120, lines.at(index));
    // Ending the painter completes the PDF; before that the file cannot be read.
    painter.end();
    return path(name);
}

QString ImportFixtures::scannedPdf(const QString &name, const QStringList &lines, const QString &decoration) const
{
    QPdfWriter writer(path(name));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    QPainter painter(&writer);
    const QImage scan = textImage(lines);
    // The picture's text at about 14 pt: 48 px drawn at 300 dpi on a 2480 px wide page.
    painter.drawImage(QRect(QPoint(150, 400), scan.size()), scan);
    // The decoration is drawn near the foot of the page as real text. It gives a scanned page a
    // little text of its own while the lines stay a mere picture.
    if (!decoration.isEmpty()) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(8);
        painter.setFont(font);
        painter.drawText(150, 3300, decoration);
    }
    painter.end();
    return path(name);
}

QString ImportFixtures::zip(const QString &name, const QList<std::pair<QByteArray, QByteArray>> &entries) const
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path(name)).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return QString();
    for (const auto &[entryName, bytes] : entries) {
        // libzip reads the buffers when the archive is closed; these copies live until then.
        void *copy = malloc(size_t(qMax<qsizetype>(bytes.size(), 1)));
        // At least one byte is allocated above, so an empty entry still has a valid pointer even
        // though nothing is copied.
        memcpy(copy, bytes.constData(), size_t(bytes.size()));
        // The last argument hands the copy to libzip, which frees it together with the source.
        zip_source_t *source = zip_source_buffer(archive, copy, zip_uint64_t(bytes.size()), 1);
        // A source belongs to the archive only once it has been added. After a failed add it must
        // be freed here, before the archive is discarded.
        if (!source || zip_file_add(archive, entryName.constData(), source, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return QString();
        }
    }
    // The file is written only now. A failed close leaves the archive open, so it still has to be
    // discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return QString();
    }
    return path(name);
}

QString ImportFixtures::docx(const QString &name, const QStringList &paragraphs) const
{
    QByteArray body;
    for (const QString &paragraph : paragraphs) {
        // Without the preserve attribute, blanks at the start or end of a paragraph could be lost.
        // The escaping below keeps characters such as & and < from breaking the XML.
        body += "<w:p><w:r><w:t xml:space=\"preserve\">";
        body += paragraph.toHtmlEscaped().toUtf8();
        body += "</w:t></w:r></w:p>";
    }
    const QByteArray document = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                                "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                                "<w:body>" +
                                body + "</w:body></w:document>";
    const QByteArray types = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                             "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                             "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
                             "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
    return zip(name, {{"[Content_Types].xml", types}, {"word/document.xml", document}});
}

// Lays out a 512-byte header and ten sectors of 512 bytes: sector 0 is the allocation table, 1 the
// directory and 2 to 9 the stream, 5632 bytes in all. The sector numbers in the header, table and
// directory depend on this order, so moving a part means changing all three.
QString ImportFixtures::wordDocument(const QString &name, const QString &text) const
{
    constexpr quint32 freeSector = 0xFFFFFFFFu;
    constexpr quint32 endOfChain = 0xFFFFFFFEu;
    constexpr quint32 fatSector = 0xFFFFFFFDu;
    constexpr quint32 noStream = 0xFFFFFFFFu;
    constexpr quint32 textStart = 0x200;

    // The stream is 4096 bytes, the smallest size kept in ordinary sectors: 2 to 9.
    const QByteArray encoded = QStringEncoder("windows-1252").encode(text);
    QByteArray stream(4096, '\0');
    put(stream, 0, littleEndian(0xA5EC, 2) + littleEndian(0x00C1, 2)); // Word 97
    // The offsets of the text's start and end within the stream: 22 bytes of text give 512 and
    // 534. The text has 4096 - 512 = 3584 bytes of room.
    put(stream, 24, littleEndian(textStart) + littleEndian(textStart + quint32(encoded.size())));
    put(stream, textStart, encoded.left(4096 - textStart));

    QByteArray header(512, '\0');
    put(header, 0, QByteArray::fromHex("D0CF11E0A1B11AE1"));
    // Minor and major version, the byte order mark, and the sector sizes as powers of two: 9
    // stands for 512 bytes, 6 for the 64 bytes of a small sector.
    put(header, 0x18,
        littleEndian(0x3E, 2) + littleEndian(3, 2) + littleEndian(0xFFFE, 2) + littleEndian(9, 2) + littleEndian(6, 2));
    // One table sector, the directory at sector 1, and 4096 as the size below which streams go to
    // small sectors. Neither a small-sector table nor a further list of table sectors exists, so
    // both chains end at once.
    put(header, 0x2C,
        littleEndian(1) + littleEndian(1) + littleEndian(0) + littleEndian(4096) + littleEndian(endOfChain) +
            littleEndian(0) + littleEndian(endOfChain) + littleEndian(0));
    // The list of table sectors has 109 places, which fill the header to its end at 512. Only the
    // first is used and names sector 0.
    put(header, 0x4C, littleEndian(0));
    for (int index = 1; index < 109; ++index)
        put(header, 0x4C + 4 * index, littleEndian(freeSector));

    QByteArray fat;
    // Entry n names the sector that follows sector n. Entry 0 marks the table itself and entry 1
    // ends the directory; the loop then fills entries 2 to 8 with 3 to 9, and entry 9 ends the
    // stream.
    fat += littleEndian(fatSector) + littleEndian(endOfChain);
    for (quint32 sector = 3; sector <= 9; ++sector)
        fat += littleEndian(sector);
    fat += littleEndian(endOfChain);
    while (fat.size() < 512)
        fat += littleEndian(freeSector);

    // The root has type 5 and points to entry 1 as its child. The stream has type 2, starts at
    // sector 2 and is 4096 bytes long, which must agree with the chain in the table.
    QByteArray directory = directoryEntry(QStringLiteral("Root Entry"), 5, endOfChain, 0, 1) +
                           directoryEntry(QStringLiteral("WordDocument"), 2, 2, 4096, noStream);
    directory += QByteArray(512 - directory.size(), '\0');
    return write(name, header + fat + directory + stream);
}

QString ImportFixtures::heic(const QString &name, const QImage &image) const
{
    if (!heif_have_encoder_for_format(heif_compression_HEVC))
        return QString();
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    heif_context *context = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    heif_image *heifImage = nullptr;
    bool written = false;
    // The chain stops at the first step that fails. The pointers start as null, so the clean-up
    // below releases just what was created.
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok &&
        heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &heifImage)
                .code == heif_error_Ok &&
        heif_image_add_plane(heifImage, heif_channel_interleaved, rgb.width(), rgb.height(), 8).code == heif_error_Ok) {
        int stride = 0;
        uint8_t *pixels = heif_image_get_plane(heifImage, heif_channel_interleaved, &stride);
        // Rows are copied one at a time because QImage and libheif may pad them to different
        // lengths.
        for (int y = 0; y < rgb.height(); ++y)
            memcpy(pixels + y * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
        heif_encoder_set_lossy_quality(encoder, 90);
        written = heif_context_encode_image(context, heifImage, encoder, nullptr, nullptr).code == heif_error_Ok &&
                  heif_context_write_to_file(context, QFile::encodeName(path(name)).constData()).code == heif_error_Ok;
    }
    if (heifImage)
        heif_image_release(heifImage);
    if (encoder)
        heif_encoder_release(encoder);
    heif_context_free(context);
    return written ? path(name) : QString();
}

QString ImportFixtures::pngHeaderOnly(const QString &name, quint32 width, quint32 height) const
{
    // The checksum covers the chunk's type and data but not its length. The 13 counts the data
    // alone: four bytes each for width and height and five for the format.
    QByteArray header = "IHDR" + bigEndian(width) + bigEndian(height);
    header += QByteArray::fromHex("0806000000"); // 8-bit RGBA, no interlace
    QByteArray png = QByteArray::fromHex("89504E470D0A1A0A");
    png += bigEndian(13) + header + bigEndian(crc32(header));
    return write(name, png);
}
