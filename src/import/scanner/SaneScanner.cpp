/*
 * Drives scanners through the SANE library: it lists devices, reads what one can do, and scans
 * pages into images. Both capabilities() and scan() open the device for the length of the call
 * through OpenDevice, which finds options by name and converts their values. scan() sets the
 * options first, then starts and reads page after page with readPage(). A CancelSwitch shared with
 * the caller can stop this: its flag is polled between steps, and the handle it holds during the
 * scan lets it interrupt SANE itself.
 */
#include "import/scanner/SaneScanner.h"

#include <QByteArray>
#include <cstring>
#include <sane/sane.h>
#include <sane/saneopts.h>

namespace {

QString statusText(SANE_Status status)
{
    return QString::fromUtf8(sane_strstatus(status));
}

// An open device; closed when it goes.
class OpenDevice
{
public:
    explicit OpenDevice(const QString &name) { m_status = sane_open(name.toUtf8().constData(), &m_handle); }
    ~OpenDevice()
    {
        // After a failed open the handle is still null and there is nothing to close.
        if (m_handle)
            sane_close(m_handle);
    }
    OpenDevice(const OpenDevice &) = delete;
    OpenDevice &operator=(const OpenDevice &) = delete;

    bool isOpen() const { return m_status == SANE_STATUS_GOOD && m_handle; }
    SANE_Status status() const { return m_status; }
    SANE_Handle handle() const { return m_handle; }

    // Searches the options by name, since their numbers differ between devices. Option 0 only
    // holds the option count, so the search starts at 1 and ends at the first missing descriptor.
    // An inactive option gives -1 just like an absent one, so callers treat both as not available.
    int optionIndex(const char *name) const
    {
        for (int index = 1;; ++index) {
            const SANE_Option_Descriptor *option = sane_get_option_descriptor(m_handle, index);
            if (!option)
                return -1;
            if (option->name && std::strcmp(option->name, name) == 0)
                return SANE_OPTION_IS_ACTIVE(option->cap) ? index : -1;
        }
    }
    const SANE_Option_Descriptor *descriptor(int index) const { return sane_get_option_descriptor(m_handle, index); }

    QStringList stringList(int index) const
    {
        QStringList list;
        const SANE_Option_Descriptor *option = descriptor(index);
        // The union member is only valid for this kind of constraint; the list ends with a null
        // pointer.
        if (option && option->constraint_type == SANE_CONSTRAINT_STRING_LIST)
            for (const SANE_String_Const *item = option->constraint.string_list; *item; ++item)
                list << QString::fromUtf8(*item);
        return list;
    }
    QString stringValue(int index) const
    {
        const SANE_Option_Descriptor *option = descriptor(index);
        if (!option || option->type != SANE_TYPE_STRING || option->size <= 0)
            return QString();
        // The option's size is the most bytes the device writes; the extra zero byte keeps the
        // text terminated even if all of them are used.
        QByteArray value(option->size + 1, '\0');
        if (sane_control_option(m_handle, index, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD)
            return QString();
        return QString::fromUtf8(value.constData());
    }
    double numberValue(int index) const
    {
        const SANE_Option_Descriptor *option = descriptor(index);
        SANE_Word word = 0;
        // The device writes as many bytes as the option's size says, so only options of exactly
        // one word may be read into `word`. Arrays and failed reads give 0.
        if (!option || option->size != sizeof(SANE_Word) ||
            sane_control_option(m_handle, index, SANE_ACTION_GET_VALUE, &word, nullptr) != SANE_STATUS_GOOD)
            return 0;
        return option->type == SANE_TYPE_FIXED ? SANE_UNFIX(word) : double(word);
    }
    // The largest value the option takes.
    double maximum(int index) const
    {
        const SANE_Option_Descriptor *option = descriptor(index);
        if (!option)
            return 0;
        const auto number = [option](SANE_Word word) {
            return option->type == SANE_TYPE_FIXED ? SANE_UNFIX(word) : double(word);
        };
        if (option->constraint_type == SANE_CONSTRAINT_RANGE)
            return number(option->constraint.range->max);
        if (option->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
            double largest = 0;
            // Element 0 of a word list is its length: {3, 100, 200, 300} holds three values, and
            // 300 is returned.
            for (int i = 1; i <= option->constraint.word_list[0]; ++i)
                largest = qMax(largest, number(option->constraint.word_list[i]));
            return largest;
        }
        // Without a constraint that names a limit, the current value stands in for the largest.
        return numberValue(index);
    }

    // Takes the value as text and converts it to the option's own type: string, switch or number.
    // An option that is missing or inactive gives SANE_STATUS_UNSUPPORTED.
    SANE_Status setText(const char *name, const QString &text)
    {
        const int index = optionIndex(name);
        if (index < 0)
            return SANE_STATUS_UNSUPPORTED;
        const SANE_Option_Descriptor *option = descriptor(index);
        if (option->type == SANE_TYPE_STRING) {
            QByteArray value = text.toUtf8();
            // SANE may write the value it really set back into this buffer, so it must be at least
            // as large as the option. "Gray" for an option of 32 bytes is padded with zeros to 32;
            // a longer text gets its own length plus a terminator.
            value.resize(qMax(qsizetype(option->size), value.size() + 1), '\0');
            return sane_control_option(m_handle, index, SANE_ACTION_SET_VALUE, value.data(), nullptr);
        }
        if (option->type == SANE_TYPE_BOOL) {
            const QString lower = text.toLower();
            // Any other text, such as "no" or "0", switches the option off.
            SANE_Word word = (lower == QLatin1String("yes") || lower == QLatin1String("true") || lower == "1");
            return sane_control_option(m_handle, index, SANE_ACTION_SET_VALUE, &word, nullptr);
        }
        bool ok = false;
        const double number = text.toDouble(&ok);
        // "300" goes on as the number 300, while a text that is no number is rejected before it
        // reaches the device.
        return ok ? setNumber(name, number) : SANE_STATUS_INVAL;
    }
    SANE_Status setNumber(const char *name, double value)
    {
        const int index = optionIndex(name);
        if (index < 0)
            return SANE_STATUS_UNSUPPORTED;
        const SANE_Option_Descriptor *option = descriptor(index);
        if (option->size != sizeof(SANE_Word))
            return SANE_STATUS_UNSUPPORTED;
        // Fixed-point words hold the value times 65536, so 210.5 is sent as 13795328. Integer
        // options get the nearest whole number, so 299.6 is sent as 300.
        SANE_Word word = option->type == SANE_TYPE_FIXED ? SANE_FIX(value) : SANE_Word(qRound(value));
        return sane_control_option(m_handle, index, SANE_ACTION_SET_VALUE, &word, nullptr);
    }

private:
    SANE_Handle m_handle = nullptr;
    SANE_Status m_status = SANE_STATUS_INVAL;
};

// Gives the resolutions to offer for an option: a word list as it stands, a range as the usual
// values inside it. An option with neither constraint gives an empty list.
QList<int> resolutionsOf(const OpenDevice &device, int index)
{
    QList<int> list;
    const SANE_Option_Descriptor *option = device.descriptor(index);
    if (!option)
        return list;
    const auto number = [option](SANE_Word word) {
        return option->type == SANE_TYPE_FIXED ? int(SANE_UNFIX(word)) : int(word);
    };
    if (option->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        for (int i = 1; i <= option->constraint.word_list[0]; ++i)
            list << number(option->constraint.word_list[i]);
    } else if (option->constraint_type == SANE_CONSTRAINT_RANGE) {
        const int low = number(option->constraint.range->min);
        const int high = number(option->constraint.range->max);
        // A range from 100 to 400 gives 100, 150, 200 and 300.
        for (int usual : {75, 100, 150, 200, 300, 600, 1200})
            if (usual >= low && usual <= high)
                list << usual;
        // A range that holds none of the usual values, such as 2400 to 4800, still offers its
        // upper end.
        if (list.isEmpty())
            list << high;
    }
    return list;
}

// The millimetres of a coordinate option, whatever unit the device uses.
double millimetres(const OpenDevice &device, const char *name, double value)
{
    const int index = device.optionIndex(name);
    const SANE_Option_Descriptor *option = index >= 0 ? device.descriptor(index) : nullptr;
    if (option && option->unit == SANE_UNIT_PIXEL) {
        const int resolution = device.optionIndex(SANE_NAME_SCAN_RESOLUTION);
        const double dpi = resolution >= 0 ? device.numberValue(resolution) : 0;
        // At 300 dpi, 2550 pixels are 2550 * 25.4 / 300 = 215.9 mm. The resolution is the one set
        // on the device at this moment; if it can't be read, the result is 0.
        return dpi > 0 ? value * 25.4 / dpi : 0;
    }
    return value;
}

// Reads one page, frame by frame (three frames on three-pass colour scanners).
bool readPage(OpenDevice &device, SaneScanner::CancelSwitch &cancel, int pageNumber,
              const std::function<void(int, double)> &progress, QImage *page, SANE_Status *failure)
{
    // Kept across the frames of a page, since each colour frame adds its channel to the same
    // image.
    QImage image;
    bool lastFrame = false;
    bool firstFrame = true;
    while (!lastFrame) {
        // The caller has already started the first frame; only the following ones are started
        // here.
        if (!firstFrame) {
            const SANE_Status started = sane_start(device.handle());
            if (started != SANE_STATUS_GOOD) {
                *failure = started;
                return false;
            }
        }
        SANE_Parameters parameters{};
        SANE_Status status = sane_get_parameters(device.handle(), &parameters);
        // The line size is a divisor further down and the width sizes the image, so zero or
        // negative values end the page. SANE reported success in that case, hence the substitute
        // status.
        if (status != SANE_STATUS_GOOD || parameters.bytes_per_line <= 0 || parameters.pixels_per_line <= 0) {
            *failure = status == SANE_STATUS_GOOD ? SANE_STATUS_INVAL : status;
            return false;
        }
        lastFrame = parameters.last_frame;
        const int width = parameters.pixels_per_line;
        const qsizetype bytesPerLine = parameters.bytes_per_line;
        // A device that doesn't know the page height in advance reports no positive line count.
        // Then `expected` is 0, no progress is reported, and the array grows as data arrives.
        const qsizetype expected = parameters.lines > 0 ? bytesPerLine * parameters.lines : 0;
        QByteArray data;
        data.reserve(expected > 0 ? expected : bytesPerLine * 64);
        QByteArray buffer(64 * 1024, Qt::Uninitialized);
        for (;;) {
            // Asked before each read, so a cancel takes effect after one block of at most 64 KB
            // rather than at the end of the page.
            if (cancel.isRequested()) {
                *failure = SANE_STATUS_CANCELLED;
                return false;
            }
            SANE_Int got = 0;
            status =
                sane_read(device.handle(), reinterpret_cast<SANE_Byte *>(buffer.data()), SANE_Int(buffer.size()), &got);
            // The end of the frame, not an error; the loop leaves with what has been gathered.
            if (status == SANE_STATUS_EOF)
                break;
            if (status != SANE_STATUS_GOOD) {
                *failure = status;
                return false;
            }
            data.append(buffer.constData(), got);
            if (expected > 0)
                progress(pageNumber, qMin(1.0, double(data.size()) / double(expected)));
        }
        // The height comes from the bytes received, not from the announced line count. An
        // incomplete last line is dropped: 2500 bytes at 1000 per line make 2 lines.
        const int lines = int(data.size() / bytesPerLine);
        if (lines <= 0) {
            *failure = SANE_STATUS_IO_ERROR;
            return false;
        }
        const bool colourFrame = parameters.format == SANE_FRAME_RGB;
        const bool channelFrame = parameters.format == SANE_FRAME_RED || parameters.format == SANE_FRAME_GREEN ||
                                  parameters.format == SANE_FRAME_BLUE;
        // The first frame fixes the image's size and format; later frames are drawn into it, and
        // lines beyond its height are ignored.
        if (firstFrame)
            image =
                QImage(width, lines, colourFrame || channelFrame ? QImage::Format_RGB32 : QImage::Format_Grayscale8);
        if (image.isNull()) {
            *failure = SANE_STATUS_NO_MEM;
            return false;
        }
        const int depth = parameters.depth;
        const int channels = colourFrame ? 3 : 1;
        // Brings one sample of a line to the range 0 to 255, whatever the depth.
        const auto sample = [&](const uchar *line, int index) -> int {
            if (depth == 16) {
                quint16 value = 0;
                std::memcpy(&value, line + index * 2, 2);
                // Keeps the high byte of a 16-bit sample: 0xABCD becomes 0xAB.
                return value >> 8;
            }
            if (depth == 1) // 1 is black
                return (line[index / 8] & (0x80 >> (index % 8))) ? 0 : 255;
            return line[index];
        };
        for (int y = 0; y < qMin(lines, image.height()); ++y) {
            const uchar *line = reinterpret_cast<const uchar *>(data.constData()) + y * bytesPerLine;
            if (!colourFrame && !channelFrame) {
                uchar *out = image.scanLine(y);
                for (int x = 0; x < width; ++x)
                    out[x] = uchar(sample(line, x));
                continue;
            }
            auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                if (colourFrame) {
                    // The three channels lie side by side, so pixel 2 uses the samples 6, 7 and 8.
                    out[x] = qRgb(sample(line, x * channels), sample(line, x * channels + 1),
                                  sample(line, x * channels + 2));
                } else {
                    const int value = sample(line, x);
                    // A new QImage has undefined contents, so the first frame starts from black.
                    // Later frames keep the channels already there and replace only their own.
                    const QRgb old = firstFrame ? qRgb(0, 0, 0) : out[x];
                    out[x] = parameters.format == SANE_FRAME_RED     ? qRgb(value, qGreen(old), qBlue(old))
                             : parameters.format == SANE_FRAME_GREEN ? qRgb(qRed(old), value, qBlue(old))
                                                                     : qRgb(qRed(old), qGreen(old), value);
                }
            }
        }
        firstFrame = false;
    }
    *page = image;
    return true;
}

} // namespace

// Meant to be called while scan() runs in another thread. The flag is set before waiting for the
// lock, so the read loop can see it at once. sane_cancel() runs under the lock, which keeps scan()
// from withdrawing the handle in the middle of the call.
void SaneScanner::CancelSwitch::cancel()
{
    m_requested = true;
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_handle)
        sane_cancel(m_handle);
}

// Waits for a cancel() in progress. Once null has been set, later cancels only raise the flag and
// no longer touch the device, which may then be closed.
void SaneScanner::CancelSwitch::setHandle(void *handle)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_handle = handle;
}

QList<ScannerDevice> SaneScanner::devices()
{
    QList<ScannerDevice> list;
    const SANE_Device **found = nullptr;
    // Local and network devices alike.
    if (sane_get_devices(&found, SANE_FALSE) != SANE_STATUS_GOOD || !found)
        return list;
    // The array ends with a null pointer and belongs to SANE, so the texts are copied into the
    // caller's list.
    for (int i = 0; found[i]; ++i) {
        ScannerDevice device;
        device.name = QString::fromUtf8(found[i]->name);
        device.vendor = QString::fromUtf8(found[i]->vendor);
        device.model = QString::fromUtf8(found[i]->model);
        device.type = QString::fromUtf8(found[i]->type);
        list << device;
    }
    return list;
}

ScannerCapabilities SaneScanner::capabilities(const QString &deviceName, QString *error)
{
    ScannerCapabilities result;
    OpenDevice device(deviceName);
    // On failure the reason goes to `error` and the capabilities stay at their defaults. Options
    // the device lacks are likewise left at their defaults below, without an error.
    if (!device.isOpen()) {
        *error = statusText(device.status());
        return result;
    }
    if (const int source = device.optionIndex(SANE_NAME_SCAN_SOURCE); source >= 0) {
        result.sources = device.stringList(source);
        result.defaultSource = device.stringValue(source);
    }
    if (const int mode = device.optionIndex(SANE_NAME_SCAN_MODE); mode >= 0) {
        result.modes = device.stringList(mode);
        result.defaultMode = device.stringValue(mode);
    }
    if (const int resolution = device.optionIndex(SANE_NAME_SCAN_RESOLUTION); resolution >= 0) {
        result.resolutions = resolutionsOf(device, resolution);
        const int current = int(device.numberValue(resolution));
        // 300 dpi wins if offered, then the device's current value, then the first of the list.
        // With 75, 150 and 600 on offer, a current 150 is kept, while a current 200 leads to 75.
        result.defaultResolution = result.resolutions.contains(300)       ? 300
                                   : result.resolutions.contains(current) ? current
                                   : result.resolutions.isEmpty()         ? 0
                                                                          : result.resolutions.first();
    }
    const int right = device.optionIndex(SANE_NAME_SCAN_BR_X);
    const int bottom = device.optionIndex(SANE_NAME_SCAN_BR_Y);
    // An area needs both edges; with only one of them the size stays unset.
    if (right >= 0 && bottom >= 0)
        result.scanArea = QSizeF(millimetres(device, SANE_NAME_SCAN_BR_X, device.maximum(right)),
                                 millimetres(device, SANE_NAME_SCAN_BR_Y, device.maximum(bottom)));
    return result;
}

SaneScanner::ScanResult SaneScanner::scan(const QString &deviceName, const ScanSettings &settings, CancelSwitch &cancel,
                                          const std::function<void(int, double)> &progress)
{
    ScanResult result;
    OpenDevice device(deviceName);
    if (!device.isOpen()) {
        result.error = statusText(device.status());
        return result;
    }
    // Source and mode come first, because setting them can change which other options are active
    // and which values those accept.
    if (!settings.source.isEmpty())
        device.setText(SANE_NAME_SCAN_SOURCE, settings.source);
    if (!settings.mode.isEmpty())
        device.setText(SANE_NAME_SCAN_MODE, settings.mode);
    if (settings.resolution > 0)
        device.setNumber(SANE_NAME_SCAN_RESOLUTION, settings.resolution);
    if (!settings.pageSize.isEmpty()) {
        // With the upper left corner at 0, the lower right corner equals the page's width and
        // height.
        device.setNumber(SANE_NAME_SCAN_TL_X, 0);
        device.setNumber(SANE_NAME_SCAN_TL_Y, 0);
        device.setNumber(SANE_NAME_SCAN_BR_X, settings.pageSize.width());
        device.setNumber(SANE_NAME_SCAN_BR_Y, settings.pageSize.height());
    }
    // Applied last, so a device option given by name overrides the general settings above.
    for (const auto &[name, value] : settings.deviceOptions)
        device.setText(name.toUtf8().constData(), value);
    // Read back from the device, which may have rounded the request to a value it supports.
    if (const int resolution = device.optionIndex(SANE_NAME_SCAN_RESOLUTION); resolution >= 0)
        result.resolution = int(device.numberValue(resolution));

    // From here on cancel() reaches the device. A cancel that came earlier has set the flag, which
    // the loop checks before its first start.
    cancel.setHandle(device.handle());
    for (int pageNumber = 1;; ++pageNumber) {
        if (cancel.isRequested()) {
            result.cancelled = true;
            break;
        }
        // Starts the first frame of the page. An empty feeder on page 1 is not the end of a stack
        // and is reported as an error below.
        const SANE_Status started = sane_start(device.handle());
        // An empty feeder after the first page is the end of the stack.
        if (started == SANE_STATUS_NO_DOCS && pageNumber > 1)
            break;
        // Begins as the start's status, so the branch below handles a failed start and a failed
        // read alike.
        SANE_Status failure = started;
        QImage page;
        if (started != SANE_STATUS_GOOD || !readPage(device, cancel, pageNumber, progress, &page, &failure)) {
            // A cancelled scan can surface as some other error from the device, so the flag is
            // asked too and no error text is shown for it.
            if (failure == SANE_STATUS_CANCELLED || cancel.isRequested())
                result.cancelled = true;
            else
                result.error = statusText(failure);
            break;
        }
        result.pages << page;
        // Other sources would scan the same sheet again, so they stop after one page.
        if (!settings.isFeeder())
            break;
    }
    // Withdrawn first, so that no cancel() can use the handle while the device is being ended and
    // closed.
    cancel.setHandle(nullptr);
    // SANE wants this after a normal scan too: it ends the batch and lets the device return to
    // rest.
    sane_cancel(device.handle());
    // All or nothing: a paper jam on page 5 also discards the four pages before it, so a caller
    // never gets part of a stack.
    if (result.cancelled || !result.error.isEmpty())
        result.pages.clear();
    return result;
}
