/*
 * Holds both ends of reading PDFs in a separate process. text() and thumbnail() run the worker
 * program through ExternalConverter and decode what it prints; main() is the worker's side, which
 * reads the PDF and writes one encoded answer to standard output. An answer is a tag byte followed
 * by UTF-8 text, by an image header with raw pixels, or by nothing. When the worker cannot be
 * executed, the same reading code runs in the calling process.
 */
#include "import/extract/PdfWorker.h"

#include "import/extract/ConverterOptions.h"
#include "import/extract/ExternalConverter.h"
#include "import/extract/PdfFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QThread>
#include <QtDebug>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The first byte of an answer says what follows it; the encode functions and decode() must agree
// on these.
constexpr char kText = 'T';
constexpr char kImage = 'I';
constexpr char kNoText = 'N';
// Width, height, bytes per line, format and the two resolutions, as qint32 in the machine's own
// byte order. With the tag, pixels start at byte 25, and both ends must run on the same kind of
// machine.
constexpr int kImageHeaderInts = 6;

// A configured program wins over the one beside the application. Without an application object
// that folder is unknown, and the empty answer makes workerAvailable() return false.
QString workerProgram(const ConverterOptions &options)
{
    if (!options.pdfWorkerProgram.isEmpty())
        return options.pdfWorkerProgram;
    if (!QCoreApplication::instance())
        return QString();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/kalvento-pdf");
}

// Without the worker program (an incomplete installation) the PDF is read here, without limits.
bool workerAvailable(const QString &program)
{
    if (!program.isEmpty() && QFileInfo(program).isExecutable())
        return true;
    // A static is initialised once, so the warning is logged a single time per process, however
    // many PDFs follow.
    static const bool warned = [&program] {
        qWarning().noquote() << QStringLiteral("PDF worker missing (%1): PDFs are read without limits").arg(program);
        return true;
    }();
    (void)warned;
    return false;
}

// The worker runs in a scratch folder, where a relative path would point to something else.
QString absolute(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

int timeoutFor(const QString &path, const ConverterOptions &options)
{
    // Counts whole megabytes only: with a base of 60000 ms and 500 ms per megabyte, a file of 10.5
    // MB gets 65000 ms. The sum is capped at one hour.
    const qint64 megabytes = QFileInfo(path).size() / (1024 * 1024);
    return int(qBound(qint64(0), options.timeoutMs + megabytes * options.pdfTimeoutMsPerMegabyte, qint64(3600) * 1000));
}

// Recognition works on grey pixels; transparency goes on white first, as a page is printed.
QImage forRecognition(const QImage &page)
{
    if (page.isNull())
        return page;
    QImage opaque = page;
    if (page.hasAlphaChannel()) {
        opaque = QImage(page.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, page);
        // Painting must be finished before the image is changed or converted further.
        painter.end();
        // The new image does not take over the page's resolution by itself, so it is copied
        // across.
        opaque.setDotsPerMeterX(page.dotsPerMeterX());
        opaque.setDotsPerMeterY(page.dotsPerMeterY());
    }
    return opaque.convertToFormat(QImage::Format_Grayscale8);
}

// Long PDFs are read a range of pages per thread, each thread with a document of its own, as
// a poppler document is not to be shared between threads. Only in the worker process: should
// the library not bear it, only the worker falls.
constexpr int kPagesPerThread = 16;
constexpr int kMaximumThreads = 4;

// Reads the whole text, in one go or in ranges that are joined in page order. A file that did not
// open counts 0 pages and gives nothing, which differs from a PDF whose pages hold an empty text.
std::optional<QString> allText(const PdfFile &pdf, const QString &path, bool parallel)
{
    const int pages = pdf.pageCount();
    if (pages <= 0)
        return std::nullopt;
    // Given enough cores, 40 pages make 40 / 16 = 2 threads and 200 pages stop at the maximum of
    // 4; below 32 pages one thread does it all.
    const int threads =
        parallel ? std::clamp(std::min(QThread::idealThreadCount(), pages / kPagesPerThread), 1, kMaximumThreads) : 1;
    if (threads == 1)
        return pdf.textOfPages(0, pages);
    // Each range ends where the next begins, so no page is lost or read twice: 50 pages on 3
    // threads split at 0, 16, 33 and 50.
    const auto firstPage = [&](int part) { return int(qint64(pages) * part / threads); };
    // Sized before any thread starts and not resized later; each thread writes only its own
    // element, so no lock is needed.
    std::vector<QString> parts(static_cast<size_t>(threads));
    std::vector<std::thread> readers;
    for (int part = 1; part < threads; ++part) {
        readers.emplace_back([&, part] {
            const PdfFile own(path);
            parts[size_t(part)] = own.textOfPages(firstPage(part), firstPage(part + 1));
        });
    }
    // The calling thread reads the first range itself, with the document it already has open.
    parts[0] = pdf.textOfPages(0, firstPage(1));
    // The parts may be read only after all threads have ended, and a std::thread must be joined
    // before it is destroyed.
    for (std::thread &reader : readers)
        reader.join();
    qsizetype size = 0;
    for (const QString &part : parts)
        size += part.size();
    QString text;
    text.reserve(size);
    for (const QString &part : parts)
        text += part;
    return text;
}

// Builds the answer in whichever process it runs in. Without pages the default answer stands;
// otherwise it carries the text or, when that has no letter, mark or digit, a grey picture of the
// first page for recognition.
PdfWorker::TextAnswer textHere(const QString &path, double dpi, qint64 maxPixels, bool parallel)
{
    PdfWorker::TextAnswer answer;
    const PdfFile pdf(path);
    std::optional<QString> text = allText(pdf, path, parallel);
    if (!text)
        return answer;
    answer.noText = false;
    if (PdfWorker::hasAlphanumeric(*text))
        answer.text = std::move(text);
    else
        answer.page = forRecognition(pdf.renderFirstPage(dpi, maxPixels));
    return answer;
}

// write() may take only part of the bytes, as a pipe does when it is nearly full, so the rest is
// sent in further calls. An interrupted call is repeated; any other failure ends the attempt.
bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// The number comes from another process, so decode() converts it to QImage::Format only if it is
// one of these.
bool allowedFormat(int format)
{
    return format == QImage::Format_Grayscale8 || format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

namespace PdfWorker {

bool hasAlphanumeric(const QString &text)
{
    const qsizetype size = text.size();
    for (qsizetype index = 0; index < size; ++index) {
        char32_t codePoint = text.at(index).unicode();
        // Characters beyond U+FFFF take two code units, and neither half counts as a letter alone:
        // U+1D400 is stored as D835 DC00 and must be joined before the test. An unpaired half is
        // tested as it is and does not count.
        if (QChar::isHighSurrogate(codePoint) && index + 1 < size && text.at(index + 1).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text.at(index), text.at(index + 1));
            ++index;
        }
        if (QChar::isLetterOrNumber(codePoint) || QChar::isMark(codePoint))
            return true;
    }
    return false;
}

TextAnswer text(const QString &path, double dpi, qint64 maxPixels, const ConverterOptions &options)
{
    const QString program = workerProgram(options);
    // Threads are left off here, because a crash in the library would take the calling process
    // down with it.
    if (!workerAvailable(program))
        return textHere(path, dpi, maxPixels, false);
    const ExternalConverter worker(program, timeoutFor(path, options), options.maxOutputBytes);
    // The argument order must match what main() expects. Seventeen significant digits bring the
    // double through the text form unchanged.
    const std::optional<QByteArray> output =
        worker.run({QStringLiteral("text"), QString::number(dpi, 'g', 17), QString::number(maxPixels), absolute(path)});
    // A worker that failed, ran out of time or was cancelled gives the default answer, as does
    // output that decode() rejects.
    if (!output)
        return TextAnswer();
    return decode(*output).value_or(TextAnswer());
}

QImage thumbnail(const QString &path, int maxSide, const ConverterOptions &options)
{
    const QString program = workerProgram(options);
    if (!workerAvailable(program))
        return PdfFile(path).renderFirstPageFitting(maxSide);
    const ExternalConverter worker(program, timeoutFor(path, options), options.maxOutputBytes);
    const std::optional<QByteArray> output =
        worker.run({QStringLiteral("thumbnail"), QString::number(maxSide), absolute(path)});
    if (!output)
        return QImage();
    const std::optional<TextAnswer> answer = decode(*output);
    // An answer of another kind has no page, so it ends as a null image too.
    return answer ? answer->page : QImage();
}

QByteArray encodeText(const QString &text)
{
    return kText + text.toUtf8();
}

QByteArray encodeNoText()
{
    return QByteArray(1, kNoText);
}

QByteArray encodeImage(const QImage &image)
{
    const qint32 header[kImageHeaderInts] = {image.width(),  image.height(),        qint32(image.bytesPerLine()),
                                             image.format(), image.dotsPerMeterX(), image.dotsPerMeterY()};
    QByteArray bytes(1, kImage);
    bytes.append(reinterpret_cast<const char *>(header), sizeof header);
    // A null image is sent as a header with zero width and height and no pixels, which decode()
    // accepts as a valid answer without a picture.
    if (!image.isNull())
        bytes.append(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
    return bytes;
}

// Checks every size against the bytes received before using it. Nothing means the answer is
// malformed, unlike a decoded answer that says there is no text.
std::optional<TextAnswer> decode(const QByteArray &answer)
{
    if (answer.isEmpty())
        return std::nullopt;
    TextAnswer decoded;
    switch (answer.at(0)) {
    case kNoText:
        return answer.size() == 1 ? std::optional(decoded) : std::nullopt;
    case kText:
        decoded.noText = false;
        decoded.text = QString::fromUtf8(answer.constData() + 1, answer.size() - 1);
        return decoded;
    case kImage:
        break;
    default:
        return std::nullopt;
    }
    qint32 header[kImageHeaderInts];
    if (answer.size() < qsizetype(1 + sizeof header))
        return std::nullopt;
    // The header starts at byte 1, which is not aligned for qint32, so it is copied out instead of
    // read in place.
    std::memcpy(header, answer.constData() + 1, sizeof header);
    const auto [width, height, bytesPerLine, format, dpmX, dpmY] = header;
    const qsizetype pixels = answer.size() - qsizetype(1 + sizeof header);
    decoded.noText = false;
    if (width == 0 && height == 0 && pixels == 0)
        return decoded;
    // The pixels must fill the rows exactly: 50 rows of 100 bytes need 5000 bytes, no more and no
    // fewer. The product is taken in 64 bits so that large values cannot wrap round to a match.
    if (width <= 0 || height <= 0 || !allowedFormat(format) || bytesPerLine < width ||
        qint64(bytesPerLine) * height != pixels)
        return std::nullopt;
    const QImage view(reinterpret_cast<const uchar *>(answer.constData() + 1 + sizeof header), width, height,
                      bytesPerLine, QImage::Format(format));
    // The check above only ensures one byte per pixel. A 32-bit image 100 wide with 100 bytes per
    // line passes it, but QImage refuses so short a row and becomes null, with 0 bytes per line.
    if (view.bytesPerLine() != bytesPerLine)
        return std::nullopt;
    // The view borrows the bytes of the answer, so the page needs a copy of its own to outlive
    // them.
    decoded.page = view.copy();
    decoded.page.setDotsPerMeterX(dpmX);
    decoded.page.setDotsPerMeterY(dpmY);
    return decoded;
}

// Exit code 0 means the answer was written in full, even if it says there is no text; 1 means
// writing failed and 2 a wrong command line. ExternalConverter::run() discards the output for any
// code but 0, so a cut-off answer does not reach decode().
int main(int argc, char **argv)
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    QByteArray answer;
    if (mode == "text" && argc == 5) {
        const TextAnswer found = textHere(QFile::decodeName(argv[4]), std::strtod(argv[2], nullptr),
                                          std::strtoll(argv[3], nullptr, 10), true);
        // Text is looked at first, then the no-text flag; what remains is the picture, which may
        // be null if the page could not be drawn.
        answer = found.text ? encodeText(*found.text) : found.noText ? encodeNoText() : encodeImage(found.page);
    } else if (mode == "thumbnail" && argc == 4) {
        answer = encodeImage(PdfFile(QFile::decodeName(argv[3])).renderFirstPageFitting(std::atoi(argv[2])));
    } else {
        static const char usage[] = "usage: kalvento-pdf text <dpi> <maxPixels> <path> | thumbnail <maxSide> <path>\n";
        (void)!::write(2, usage, sizeof usage - 1);
        return 2;
    }
    return writeAll(1, answer) ? 0 : 1;
}

} // namespace PdfWorker
