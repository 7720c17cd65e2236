// Keyed-archive speed, each against a baseline measured in the same run:
// (a) decoding a database of 20,000 documents into model objects, against libplist's
//     plist_from_bin of the same bytes (target: at most 1.5x);
//     and, for information, the time to write that archive;
// (b) a seal pass over a 300 MB record (locate its "data" in the file, decode the rest, MD5 the
//     data in pieces as the seal test does), against an MD5 of the same bytes read from a plain
//     file (target: at most 1.1x).
#include "BenchTiming.h"
#include "platform/archive/Archivable.h"
#include "platform/archive/KeyedArchiveFile.h"
#include "platform/archive/KeyedArchiver.h"
#include "platform/archive/KeyedUnarchiver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <openssl/evp.h>
#include <plist/plist.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {
// Keep this a multiple of GroupCount: databaseModel gives each group DocumentCount / GroupCount
// documents in integer division. 20000 / 20 makes 1000 per group; with 30 groups it would be 666
// each, 19,980 in all, and databaseBenchmark would report failure because it expects exactly
// DocumentCount.
constexpr int DocumentCount = 20000;
constexpr int GroupCount = 20;
// 314,572,800 bytes. It has to stay divisible by 4, because sealBenchmark fills the buffer in
// whole 32-bit words.
constexpr qint64 RecordSize = 300LL * 1024 * 1024;
// Used for both sides of the database comparison, so that each has the same number of chances at a
// best time. The archiving time and the seal pass use three rounds.
constexpr int Rounds = 5;

// Shaped like the archive's document: 23 keys of texts, dates, numbers, a tags array, a
// properties dictionary and about 4 KB of extracted text.
class BenchDocument : public Archivable
{
public:
    // Runs from the most derived name to the root. The two base names exist only as strings here;
    // the C++ class derives directly from Archivable.
    QStringList archiveClassChain() const override
    {
        return {QStringLiteral("BenchDocument"), QStringLiteral("KalventoDatabaseObject"), QStringLiteral("NSObject")};
    }

    // The keys must match those in initWithCoder one for one. Two differ from their field names:
    // seal is stored under "string" and colorTag under "documentColorTag".
    void encodeWithCoder(KeyedArchiver &coder) const override
    {
        coder.encodeObject(uniqueID, QStringLiteral("uniqueID"));
        coder.encodeObject(creationDate, QStringLiteral("creationDate"));
        coder.encodeObject(fileDate, QStringLiteral("fileDate"));
        coder.encodeObject(modificationDate, QStringLiteral("modificationDate"));
        coder.encodeObject(seal, QStringLiteral("string"));
        coder.encodeObject(path, QStringLiteral("path"));
        coder.encodeObject(iconPath, QStringLiteral("iconPath"));
        coder.encodeObject(name, QStringLiteral("name"));
        coder.encodeObject(title, QStringLiteral("title"));
        coder.encodeObject(extension, QStringLiteral("extension"));
        coder.encodeObject(fileKind, QStringLiteral("fileKind"));
        coder.encodeObject(fileType, QStringLiteral("fileType"));
        coder.encodeObject(slipNumber, QStringLiteral("slipNumber"));
        coder.encodeObject(contentString, QStringLiteral("contentString"));
        coder.encodeObject(fileSize, QStringLiteral("fileSize"));
        coder.encodeObject(comment, QStringLiteral("comment"));
        coder.encodeObject(note, QStringLiteral("note"));
        coder.encodeObject(dateAdded, QStringLiteral("dateAdded"));
        // Widened to a 64-bit integer for the coder; initWithCoder narrows it back to int. The
        // model's values run from 0 to 7, so nothing is lost.
        coder.encodeObject(qint64(colorTag), QStringLiteral("documentColorTag"));
        coder.encodeObject(isLocked, QStringLiteral("isLocked"));
        PlistArray tagValues;
        for (const QString &tag : tags)
            tagValues.append(PlistValue(tag));
        coder.encodeObject(PlistValue(tagValues, true), QStringLiteral("tags"));
        coder.encodeObject(fileID, QStringLiteral("fileID"));
        coder.encodeObject(PlistValue(properties, true), QStringLiteral("properties"));
    }

    void initWithCoder(KeyedUnarchiver &coder) override
    {
        uniqueID = coder.decodeObject(QStringLiteral("uniqueID")).toString();
        creationDate = coder.decodeObject(QStringLiteral("creationDate")).toDate();
        fileDate = coder.decodeObject(QStringLiteral("fileDate")).toDate();
        modificationDate = coder.decodeObject(QStringLiteral("modificationDate")).toDate();
        seal = coder.decodeObject(QStringLiteral("string")).toString();
        path = coder.decodeObject(QStringLiteral("path")).toString();
        iconPath = coder.decodeObject(QStringLiteral("iconPath")).toString();
        name = coder.decodeObject(QStringLiteral("name")).toString();
        title = coder.decodeObject(QStringLiteral("title")).toString();
        extension = coder.decodeObject(QStringLiteral("extension")).toString();
        fileKind = coder.decodeObject(QStringLiteral("fileKind")).toString();
        fileType = coder.decodeObject(QStringLiteral("fileType")).toString();
        slipNumber = coder.decodeObject(QStringLiteral("slipNumber")).toString();
        contentString = coder.decodeObject(QStringLiteral("contentString")).toString();
        fileSize = coder.decodeObject(QStringLiteral("fileSize")).toReal();
        comment = coder.decodeObject(QStringLiteral("comment")).toString();
        note = coder.decodeObject(QStringLiteral("note")).toString();
        dateAdded = coder.decodeObject(QStringLiteral("dateAdded")).toDate();
        colorTag = int(coder.decodeObject(QStringLiteral("documentColorTag")).toInteger());
        isLocked = coder.decodeObject(QStringLiteral("isLocked")).toBool();
        // The loop below appends, while the other fields are assigned, so the list has to start
        // out empty.
        tags.clear();
        for (const PlistValue &tag : coder.decodeObject(QStringLiteral("tags")).toArray())
            tags.append(tag.toString());
        fileID = coder.decodeObject(QStringLiteral("fileID")).toString();
        properties = coder.decodeObject(QStringLiteral("properties")).toDictionary();
    }

    QString uniqueID, seal, path, iconPath, name, title, extension, fileKind, fileType, slipNumber, contentString,
        comment, note, fileID;
    QDateTime creationDate, fileDate, modificationDate, dateAdded;
    double fileSize = 0.0;
    int colorTag = 7;
    bool isLocked = false;
    QStringList tags;
    // databaseModel leaves this empty, so each document carries an empty dictionary through the
    // archive.
    PlistDictionary properties;
};

// Holds its documents by shared pointer, so a group placed in the archive brings its whole list of
// documents with it. Decoding the groups is therefore what rebuilds the complete model.
class BenchGroup : public Archivable
{
public:
    QStringList archiveClassChain() const override
    {
        return {QStringLiteral("BenchGroup"), QStringLiteral("KalventoDatabaseObject"), QStringLiteral("NSObject")};
    }
    // The colour tag and the lock are written as constants equal to the field defaults; the fields
    // themselves are not read. The title goes under "groupTitle", not "title".
    void encodeWithCoder(KeyedArchiver &coder) const override
    {
        coder.encodeObject(uniqueID, QStringLiteral("uniqueID"));
        coder.encodeObject(title, QStringLiteral("groupTitle"));
        PlistArray items;
        for (const auto &document : documents)
            items.append(PlistValue(document));
        coder.encodeObject(PlistValue(items, true), QStringLiteral("documents"));
        coder.encodeObject(qint64(7), QStringLiteral("groupColorTag"));
        coder.encodeObject(false, QStringLiteral("isLocked"));
    }
    void initWithCoder(KeyedUnarchiver &coder) override
    {
        uniqueID = coder.decodeObject(QStringLiteral("uniqueID")).toString();
        title = coder.decodeObject(QStringLiteral("groupTitle")).toString();
        for (const PlistValue &item : coder.decodeObject(QStringLiteral("documents")).toArray()) {
            // An item that does not come back as a BenchDocument is left out of the list. The
            // group then ends up short, and the count in databaseBenchmark shows it.
            if (auto document = item.toObject<BenchDocument>())
                documents.push_back(std::move(document));
        }
        colorTag = int(coder.decodeObject(QStringLiteral("groupColorTag")).toInteger());
        isLocked = coder.decodeObject(QStringLiteral("isLocked")).toBool();
    }

    QString uniqueID, title;
    std::vector<std::shared_ptr<BenchDocument>> documents;
    int colorTag = 7;
    bool isLocked = false;
};

KALVENTO_REGISTER_ARCHIVABLE(BenchDocument)
KALVENTO_REGISTER_ARCHIVABLE(BenchGroup)

QString contentText(QRandomGenerator &random, bool german)
{
    // Static, so the lists are built once and not for each of the 20,000 texts. These words are
    // pure ASCII, which a binary property list stores at one byte per character; a text with an
    // umlaut is stored as UTF-16. Both string forms therefore occur among the contents.
    static const QStringList plain = {"Rechnung", "Betrag", "Summe", "Datum", "Kunde", "Lieferung",
                                      "Netto",    "Steuer", "Konto", "Bank",  "Seite", "Nummer"};
    static const QStringList umlauts = {"Grüße", "Gebühr", "Zahlungsfrist", "Köln", "Straße", "Überweisung"};
    QString text;
    // Enough to avoid a reallocation: the loop last runs at 3999 characters at most, then adds a
    // word of up to 13 and a separator of up to 2, giving 4014.
    text.reserve(4200);
    while (text.size() < 4000) {
        // The generator is asked only for German texts, because && stops early. The sequence of
        // draws thus depends on the flag, but stays the same from run to run.
        const bool umlaut = german && random.bounded(6) == 0;
        text += umlaut ? umlauts[random.bounded(umlauts.size())] : plain[random.bounded(plain.size())];
        text += random.bounded(10) == 0 ? QStringLiteral(".\n") : QStringLiteral(" ");
    }
    return text;
}

PlistValue databaseModel()
{
    // A fixed seed, so each run measures the same archive. The seal, the text and the file size
    // draw from this one generator in that order; reordering them changes the content.
    QRandomGenerator random(20240611);
    // A fixed moment in UTC keeps the clock and the local time zone out of the data.
    const QDateTime base = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);
    static const QStringList tagNames = {"Rechnung", "Steuer", "Bank", "Versicherung", "Miete", "Strom"};
    PlistArray groups;
    for (int g = 0; g < GroupCount; ++g) {
        auto group = std::make_shared<BenchGroup>();
        group->uniqueID = QStringLiteral("GROUP-%1").arg(g);
        group->title = QStringLiteral("Gruppe %1").arg(g);
        for (int d = 0; d < DocumentCount / GroupCount; ++d) {
            // Numbers the documents across all groups: g = 3 and d = 5 give 3005. IDs, names and
            // dates derive from it, which keeps the IDs distinct.
            const int n = g * (DocumentCount / GroupCount) + d;
            auto doc = std::make_shared<BenchDocument>();
            // Pads the number to twelve digits, the length of a UUID's last part: 3005 becomes
            // 000000003005.
            doc->uniqueID = QStringLiteral("8F0C2A6B-1D3E-4F5A-9B7C-%1").arg(n, 12, 10, QLatin1Char('0'));
            // The steps of 60 to 63 seconds spread a document's four dates apart: for n = 100 they
            // lie 6000, 6100, 6200 and 6300 seconds after the base. Only for n = 0 do they
            // coincide.
            doc->creationDate = base.addSecs(n * 60);
            doc->fileDate = base.addSecs(n * 61);
            doc->modificationDate = base.addSecs(n * 62);
            doc->dateAdded = base.addSecs(n * 63);
            // A 64-bit number has at most 16 hex digits, so padding to 32 gives the length of an
            // MD5 in hex with at least 16 leading zeros.
            doc->seal = QStringLiteral("%1").arg(quint64(random.generate64()), 32, 16, QLatin1Char('0'));
            doc->name = QStringLiteral("Scan_%1").arg(n);
            doc->path = QStringLiteral("Files/%1/%2").arg(doc->uniqueID, doc->name);
            doc->iconPath = doc->path + QStringLiteral(".png");
            doc->title = QStringLiteral("Beleg %1").arg(n);
            doc->extension = QStringLiteral("pdf");
            doc->fileKind = QStringLiteral("PDF-Dokument");
            doc->fileType = QString();
            doc->slipNumber = QStringLiteral("RE-%1").arg(n);
            // Even numbers get the German text with umlauts, odd ones the plain words, so each
            // kind makes up half of the documents.
            doc->contentString = contentText(random, n % 2 == 0);
            doc->fileSize = double(100000 + random.bounded(5000000));
            doc->comment = n % 3 == 0 ? QStringLiteral("Bitte prüfen") : QString("");
            doc->note = QString("");
            doc->colorTag = n % 8;
            doc->isLocked = n % 2 == 0;
            // Both tags come from the same six names. n = 50 gives index 2 and index 1, "Bank" and
            // "Steuer"; n = 0 gives "Rechnung" twice.
            doc->tags = {tagNames[n % tagNames.size()], tagNames[(n / 7) % tagNames.size()]};
            doc->fileID = QString::number(1000000 + n);
            group->documents.push_back(std::move(doc));
        }
        groups.append(PlistValue(group));
    }
    // databaseBenchmark looks the groups up under this key after decoding.
    return PlistValue(PlistDictionary{{QStringLiteral("groups"), PlistValue(groups, true)}}, true);
}

using BenchTiming::bestMillisecondsOf;

void md5(EVP_MD_CTX *context, const char *bytes, qsizetype size)
{
    EVP_DigestUpdate(context, bytes, size_t(size));
}

// The callback may add bytes in as many pieces as it likes; the digest depends only on their
// sequence, not on where they are cut. If it returns early, the result covers what was added until
// then, which differs from the digest of a side that read everything.
QByteArray md5Hex(const std::function<void(EVP_MD_CTX *)> &feed)
{
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(context, EVP_md5(), nullptr);
    feed(context);
    // Sized for the longest digest OpenSSL offers. MD5 fills 16 bytes and sets length to 16, so
    // the hex text has 32 characters.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context, digest, &length);
    EVP_MD_CTX_free(context);
    return QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex();
}

// The result tells only whether every document came back. The ratio is printed but does not decide
// success, since timings vary with the machine.
bool databaseBenchmark()
{
    const PlistValue model = databaseModel();
    QByteArray bytes;
    // Each round replaces the archive, and the last one is what both readers below decode.
    const double archiving = bestMillisecondsOf(3, [&] { bytes = KeyedArchiver::archivedDataWithRootObject(model); });
    std::printf("database: %d documents, %.1f MB archive\n", DocumentCount, double(bytes.size()) / 1e6);

    int decodedDocuments = 0;
    const double ours = bestMillisecondsOf(Rounds, [&] {
        const PlistValue root = KeyedUnarchiver::unarchiveObjectWithData(bytes);
        // Reset in each round, so that the count is that of one decoding; summed over five rounds
        // it would be 100,000.
        decodedDocuments = 0;
        for (const PlistValue &group : root[QStringLiteral("groups")].toArray())
            decodedDocuments += int(group.toObject<BenchGroup>()->documents.size());
    });
    const double libplist = bestMillisecondsOf(Rounds, [&] {
        plist_t plist = nullptr;
        // The length parameter is 32 bits wide, which suffices for an archive of this size,
        // somewhat over 100 MB.
        plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &plist);
        if (!plist)
            std::printf("libplist could not read the archive\n");
        // Freed inside the timed part because the root on the other side is also destroyed there,
        // at the end of its lambda.
        plist_free(plist);
    });
    std::printf("  keyed unarchiver, model built (+ free):%8.1f ms (%d documents)\n", ours, decodedDocuments);
    std::printf("  libplist plist_from_bin (+ free):     %8.1f ms\n", libplist);
    std::printf("  ratio: %.2fx (target <= 1.5x)\n", ours / libplist);

    std::printf("  keyed archiver, from the model:       %8.1f ms (for information)\n", archiving);
    return decodedDocuments == DocumentCount;
}

// Writes the same random bytes twice, inside a keyed archive and as a plain file, then times
// hashing each from disk. Needs a good 600 MB of free space in the folder.
bool sealBenchmark(const QString &folder)
{
    QByteArray data(RecordSize, Qt::Uninitialized);
    QRandomGenerator random(7);
    // The count is in 32-bit words, not bytes: 314,572,800 / 4 = 78,643,200. It covers the whole
    // buffer, which was allocated without initialisation.
    random.fillRange(reinterpret_cast<quint32 *>(data.data()), data.size() / 4);
    const QString recordPath = folder + QStringLiteral("/record");
    const QString plainPath = folder + QStringLiteral("/plain");
    // The two smaller entries give the reader something besides "data" to decode and to tell apart
    // from it.
    const PlistValue record(PlistDictionary{{QStringLiteral("data"), PlistValue(data)},
                                            {QStringLiteral("quickLook"), PlistValue(QByteArray(20000, 'q'))},
                                            {QStringLiteral("fileIcon"), PlistValue(QByteArray(8000, 'i'))}},
                            false);
    QElapsedTimer timer;
    timer.start();
    if (!KeyedArchiver::archiveRootObjectToFile(record, recordPath))
        return false;
    const double writeMs = double(timer.nsecsElapsed()) / 1e6;
    {
        // The enclosing block closes the file, which flushes it, before the timed reading starts.
        QFile plain(plainPath);
        if (!plain.open(QIODevice::WriteOnly) || plain.write(data) != data.size())
            return false;
    }
    data = QByteArray();

    QByteArray ourDigest;
    QByteArray rawDigest;
    // Opening the archive and finding "data" are part of each round, so the ratio includes the
    // cost of the search.
    const double ours = bestMillisecondsOf(3, [&] {
        ourDigest = md5Hex([&](EVP_MD_CTX *context) {
            KeyedArchiveFile file;
            if (file.open(recordPath, QLatin1StringView("data")) != KeyedArchiveFile::Status::Ready)
                return;
            file.readData([&](const char *bytes, qsizetype size) { md5(context, bytes, size); });
        });
    });
    const double raw = bestMillisecondsOf(3, [&] {
        rawDigest = md5Hex([&](EVP_MD_CTX *context) {
            QFile file(plainPath);
            if (!file.open(QIODevice::ReadOnly))
                return;
            // One 1 MB buffer serves the whole file, so the baseline does not hold the record in
            // memory either.
            QByteArray buffer(1 << 20, Qt::Uninitialized);
            qint64 n;
            // Ends at 0, the end of the file, and at -1, a read error. An error leaves a digest of
            // only part of the file, which then fails the comparison.
            while ((n = file.read(buffer.data(), buffer.size())) > 0)
                md5(context, buffer.constData(), n);
        });
    });
    std::printf("seal pass over a %lld MB record (written atomically in %.0f ms):\n", RecordSize >> 20, writeMs);
    std::printf("  find \"data\", MD5 it:  %8.1f ms\n", ours);
    std::printf("  read plain file, MD5:   %8.1f ms\n", raw);
    std::printf("  ratio: %.2fx (target <= 1.1x)%s\n", ours / raw, ourDigest == rawDigest ? "" : "  DIGESTS DIFFER");
    return ourDigest == rawDigest;
}
} // namespace

int main()
{
    QTemporaryDir folder;
    // Stops at the first failure, so the large files are written only after the database part has
    // passed and the temporary folder exists. The folder removes them when main returns.
    const bool ok = databaseBenchmark() && folder.isValid() && sealBenchmark(folder.path());
    return ok ? 0 : 1;
}
