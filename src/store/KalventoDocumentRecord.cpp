/*
 * Answers questions about the file behind a document by going from its package-relative path to
 * the record on disk. Most of the work starts in packageFilePath(), which needs the owning
 * Document for the package location; without one, the callers return an empty result, the error
 * image or "corrupted". Validity is tested against two strings, the document's and the owner's. No
 * state is kept between calls except two bundled images, so results follow the files as they are
 * at that moment.
 */
#include "store/KalventoDocumentRecord.h"

#include "localisation/QXLocalizationDictionary.h"
#include "platform/AtomicFile.h"
#include "platform/Bundle.h"
#include "platform/Dispatch.h"
#include "platform/ExtendedAttributes.h"
#include "platform/RegularFile.h"
#include "store/CopiesFolder.h"
#include "store/Document.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"
#include "store/KalventoPreferences.h"
#include "store/PackagePath.h"
#include "store/StoredFileRecord.h"
#include "store/helpers/StringParse.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtDebug>

namespace {
// A missing or unreadable resource gives a null image, not an error.
QImage bundleImage(const QString &name)
{
    return QImage(Bundle::resourcePath(QStringLiteral("images/%1.png").arg(name)));
}

// Only a regular file: a FIFO planted in a package would block the reader.
QImage imageFromFile(const std::optional<QString> &path)
{
    QFile file;
    if (!path || !RegularFile::open(file, *path))
        return QImage();
    // Reads through the handle opened above, so the path is not looked up a second time.
    QImageReader reader(&file);
    return reader.read();
}

// True only when a regular file at `path` has exactly these bytes. Empty `bytes` match an existing
// empty file without entering the loop, but not a missing one.
bool fileHolds(const QString &path, const QByteArray &bytes)
{
    // A differing size settles most cases without opening the file. It is compared again on the
    // open handle because the file may have changed in between.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() != bytes.size())
        return false;
    QFile file;
    if (!RegularFile::open(file, path) || file.size() != bytes.size())
        return false;
    // Compared piecewise, so a big copy is never held whole.
    constexpr qint64 chunk = 1 << 20;
    // With 2,500,000 bytes the offsets are 0, 1,048,576 and 2,097,152, and the last piece has
    // 402,848 bytes. An empty piece means that reading failed or the file ended early, which
    // counts as different.
    for (qint64 offset = 0; offset < bytes.size(); offset += chunk) {
        const QByteArray piece = file.read(chunk);
        if (piece.isEmpty() || QByteArrayView(piece) != QByteArrayView(bytes).sliced(offset, piece.size()))
            return false;
    }
    return true;
}

// Both arguments are captured by value, since the caller has returned by the time this runs. A
// failure can therefore only be logged.
void writeFinderTagsLater(const QString &path, const QStringList &tags)
{
    dispatchAfter(0.18, [path, tags] {
        QString error;
        if (ExtendedAttributes::setFinderTags(path, tags, &error))
            return;
        // The detailed line appears only when there is a reason to give; the general one follows
        // on every failure.
        if (!error.isEmpty())
            qWarning().noquote() << QStringLiteral("NSURLTagNamesKey.Error: %1").arg(error);
        qWarning().noquote() << QStringLiteral("ERRORwritingTags!");
    });
}
} // namespace

// Empty when the document is not attached to a Document, when that Document has no local file
// path, or when the relative path is not resolved within the package.
std::optional<QString> KalventoDocumentRecord::packageFilePath(const KalventoDocument &document,
                                                               const QString &relativePath)
{
    const Document *owner = document.document();
    if (!owner)
        return std::nullopt;
    // toLocalFile() is empty for a URL that is not a local file, so the next check covers both
    // that and a Document without a URL.
    const QString package = owner->fileURL().toLocalFile();
    if (package.isEmpty())
        return std::nullopt;
    return PackagePath::resolve(package, relativePath);
}

QUrl KalventoDocumentRecord::fileURL(const KalventoDocument &document)
{
    const std::optional<QString> path = packageFilePath(document, document.path());
    return path ? QUrl::fromLocalFile(*path) : QUrl();
}

QUrl KalventoDocumentRecord::imageURL(const KalventoDocument &document)
{
    const std::optional<QString> path = packageFilePath(document, document.iconPath());
    return path ? QUrl::fromLocalFile(*path) : QUrl();
}

// Without an owner there is no second string to test against, so the answer is true.
bool KalventoDocumentRecord::isFileCorrupted(const KalventoDocument &document)
{
    const Document *owner = document.document();
    if (!owner)
        return true;
    // Every state other than Valid counts as corrupted. An unresolved path is passed on as an
    // empty optional and judged by the test itself.
    return StoredFileRecord::test(packageFilePath(document, document.path()), document.string(), owner->string()) !=
           StoredFileRecord::State::Valid;
}

// Only the path goes to the record, not the two strings; comparing those is the task of
// isFileCorrupted().
std::optional<QByteArray> KalventoDocumentRecord::fileData(const KalventoDocument &document)
{
    const std::optional<QString> path = packageFilePath(document, document.path());
    return path ? StoredFileRecord::dataOf(*path) : std::nullopt;
}

QImage KalventoDocumentRecord::quickLook(const KalventoDocument &document)
{
    // The record is tested first although the picture comes from a separate file, so a good
    // thumbnail never hides a bad record.
    if (isFileCorrupted(document))
        return errorImage();
    const QImage image = imageFromFile(packageFilePath(document, document.iconPath()));
    return image.isNull() ? defaultFileIcon() : image;
}

QImage KalventoDocumentRecord::fileIcon(const KalventoDocument &document)
{
    const Document *owner = document.document();
    const std::optional<QString> path = packageFilePath(document, document.path());
    // The path is dereferenced only after both checks have passed. Reading the record without its
    // data is enough here, as only the icon is wanted.
    const std::optional<StoredFileRecord> record =
        owner && path ? StoredFileRecord::readValidWithoutData(*path, document.string(), owner->string())
                      : std::nullopt;
    if (!record)
        return errorImage();
    // Empty or undecodable icon data gives a null image, which is replaced by the default icon.
    const QImage image = QImage::fromData(record->fileIconData());
    return image.isNull() ? defaultFileIcon() : image;
}

QUrl KalventoDocumentRecord::previewItemURL(const KalventoDocument &document)
{
    const std::optional<QString> recordPath = packageFilePath(document, document.path());
    if (!recordPath)
        return QUrl();
    const std::optional<QByteArray> data = StoredFileRecord::dataOf(*recordPath);
    if (!data)
        return QUrl();
    // The copy is named from the document's name and extension, not from the record's path in the
    // package.
    const QString copy = CopiesFolder::copyPath(document.name(), document.extension());
    if (copy.isEmpty() || !AtomicFile::write(copy, *data))
        return QUrl();
    return QUrl::fromLocalFile(copy);
}

// Unlike previewItemURL(), compares an existing copy with the data first and writes only when they
// differ.
QString KalventoDocumentRecord::fileRepresentationPath(const KalventoDocument &document)
{
    const std::optional<QString> recordPath = packageFilePath(document, document.path());
    if (!recordPath)
        return QString();
    const std::optional<QByteArray> data = StoredFileRecord::dataOf(*recordPath);
    if (!data)
        return QString();
    const QString copy = CopiesFolder::copyPath(document.name(), document.extension());
    if (copy.isEmpty())
        return QString();
    // Written whole or not at all: a torn copy would be handed out again at the next drag.
    if (!fileHolds(copy, *data) && !AtomicFile::write(copy, *data))
        return QString();
    // Missing preferences count as tag writing switched off. When it is on, tags are also renewed
    // on a copy that was reused, and the path is returned before they are written.
    const Document *owner = document.document();
    const KalventoPreferences *preferences = owner ? owner->preferences().get() : nullptr;
    if (preferences && preferences->writeFinderTags())
        writeFinderTagsLater(copy, document.tags());
    return copy;
}

QString KalventoDocumentRecord::extensionUppercase(const KalventoDocument &document)
{
    return extensionUPPERCASEString(document.extension());
}

// Tags "a" and "b" give "a,b", without a space; no tags give an empty string.
QString KalventoDocumentRecord::tagsAsString(const KalventoDocument &document)
{
    return document.tags().join(QLatin1Char(','));
}

// Empty when the owner is not a group, the same as for a document without an owner.
QString KalventoDocumentRecord::parentID(const KalventoDocument &document)
{
    const KalventoGroup *group = document.group();
    return group ? group->uniqueID() : QString();
}

QString KalventoDocumentRecord::shortFileDate(const KalventoDocument &document)
{
    return shortDateFormatter().stringFromDate(document.fileDate());
}

// Shared by shortFileDate() and the log lines, so dates read alike in both. It is built on each
// call and returned by value.
DateFormatter KalventoDocumentRecord::shortDateFormatter()
{
    return DateFormatter(DateFormatter::Style::Short, DateFormatter::Style::None);
}

// `valid` comes from the caller and is not checked here. Each line ends in a newline, the last one
// included, so further text can be appended directly.
QString KalventoDocumentRecord::logLines(const KalventoDocument &document, bool valid)
{
    QString text;
    text += QStringLiteral("\tID:\t\t\t%1\n").arg(document.uniqueID());
    text += QStringLiteral("\t%1:\t\t%2\n")
                .arg(localizedString(QStringLiteral("LOG_ADDED")),
                     shortDateFormatter().stringFromDate(document.dateAdded()));
    text += QStringLiteral("\t%1:\t\t\t%2\n").arg(localizedString(QStringLiteral("LOG_SLIP")), document.slipNumber());
    // All values go into one arg() call, which fills the places in a single pass. With chained
    // calls, a name such as "Invoice %3" would have its own "%3" replaced by the extension.
    text += QStringLiteral("\t%1:\t\t\t%2 (%3)\n")
                .arg(localizedString(QStringLiteral("LOG_FILE")), document.name(), document.extension().toUpper());
    if (valid)
        text += QStringLiteral("\t%1:\t\t\t\u2713 (%2)\n")
                    .arg(localizedString(QStringLiteral("LOG_STATE")), localizedString(QStringLiteral("LOG_VALID")));
    else
        text +=
            QStringLiteral("\t%1:\t\t\t\u2717 (%2)\n")
                .arg(localizedString(QStringLiteral("LOG_STATE")), localizedString(QStringLiteral("LOG_CORRUPTED")));
    return text;
}

QString KalventoDocumentRecord::logText(const KalventoDocument &document)
{
    return logLines(document, !isFileCorrupted(document));
}

// Reports the record as valid without reading it, so it also works before the record can be
// tested.
QString KalventoDocumentRecord::logTextNew(const KalventoDocument &document)
{
    return logLines(document, true);
}

// Loaded at the first call and kept for the life of the program, including a null image if loading
// failed. QImage shares its pixels, so returning it by value is cheap.
QImage KalventoDocumentRecord::errorImage()
{
    static const QImage image = bundleImage(QStringLiteral("Error"));
    return image;
}

// Last fallback of quickLook() and fileIcon(): they return it unchecked, so a null image here
// reaches their callers.
QImage KalventoDocumentRecord::defaultFileIcon()
{
    static const QImage image = bundleImage(QStringLiteral("defaultFileIcon"));
    return image;
}
