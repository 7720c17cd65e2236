/*
 * Finds one entry by name with libzip and unpacks it in pieces of up to 64 KiB, giving up with
 * nullopt on a failure or once the result would exceed maxBytes. An empty entry gives an empty
 * array, not nullopt.
 */
#include "import/extract/ZipEntryReader.h"

#include <QFile>
#include <zip.h>

namespace {

struct ZipCloser
{
    // The archive is only read, so it is discarded, which closes it without writing anything back.
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct ZipFileCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

} // namespace

std::optional<QByteArray> ZipEntryReader::read(const QString &zipPath, const char *entryName, qint64 maxBytes)
{
    int error = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &error));
    if (!archive)
        return std::nullopt;
    const zip_int64_t index = zip_name_locate(archive.get(), entryName, 0);
    if (index < 0)
        return std::nullopt;
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Refuses by the declared size before anything is unpacked; the loop below still counts the
    // real bytes, because this figure may be absent or false.
    if (zip_stat_index(archive.get(), zip_uint64_t(index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
        stat.size > zip_uint64_t(maxBytes))
        return std::nullopt;

    std::unique_ptr<zip_file_t, ZipFileCloser> entry(zip_fopen_index(archive.get(), zip_uint64_t(index), 0));
    if (!entry)
        return std::nullopt;
    QByteArray bytes;
    char buffer[64 * 1024];
    while (true) {
        const zip_int64_t count = zip_fread(entry.get(), buffer, sizeof buffer);
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            break;
        if (bytes.size() + count > maxBytes)
            return std::nullopt;
        bytes.append(buffer, qsizetype(count));
    }
    return bytes;
}
