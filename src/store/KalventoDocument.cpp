/*
 * Builds documents, either with starting values or empty for decoding, and passes questions about
 * the stored file on to KalventoDocumentRecord. A decoder is registered under the archive class
 * name during static initialisation, and objects it creates begin with nil fields for the coder to
 * fill. Later changes arrive in fieldChanged(), which drops the cached search text and signals
 * values derived from the changed field.
 */
#include "store/KalventoDocument.h"

#include "platform/Clock.h"
#include "store/KalventoDocumentRecord.h"
#include "store/KalventoGroup.h"

namespace {
// Rows of fieldTable() that other values depend on, so the numbers must follow the table.
// ParentLink is no row: -1 lies outside the table and cannot be mistaken for a field.
enum { FileDate = 2, Path = 5, IsLocked = 19, ParentLink = -1 };

const bool registered = [] {
    ArchiveClassRegistry::registerClass(QStringLiteral("KalventoDocument"),
                                        [] { return KalventoDocument::createForDecoding(); });
    return true;
}();
} // namespace

// The position of a row is its index in the accessors, the enum above and the constructor.
// "properties" must stay last because propertiesIndex() takes size - 1: with 23 rows that is 22.
const std::vector<KalventoDatabaseObject::Field> &KalventoDocument::fieldTable()
{
    // The base keeps only a pointer to this table, so it has to outlive every document.
    static const std::vector<Field> table = {
        {"uniqueID", FieldKind::Text},
        {"creationDate", FieldKind::Date},
        {"fileDate", FieldKind::Date},
        {"modificationDate", FieldKind::Date},
        {"string", FieldKind::Text},
        {"path", FieldKind::Text},
        {"iconPath", FieldKind::Text},
        {"name", FieldKind::Text},
        {"title", FieldKind::Text},
        {"extension", FieldKind::Text},
        {"fileKind", FieldKind::Text},
        {"fileType", FieldKind::Text},
        {"slipNumber", FieldKind::Text},
        {"contentString", FieldKind::Text},
        {"fileSize", FieldKind::Real},
        {"comment", FieldKind::Text},
        {"note", FieldKind::Text},
        {"dateAdded", FieldKind::Date},
        {"documentColorTag", FieldKind::Integer},
        {"isLocked", FieldKind::Flag},
        {"tags", FieldKind::Texts},
        {"fileID", FieldKind::Text},
        {"properties", FieldKind::Dictionary},
    };
    return table;
}

KalventoDocument::KalventoDocument() : KalventoDocument(Start::New)
{
    // The delegated constructor has already set creationDate, so fileDate, modificationDate and
    // dateAdded (2, 3, 17) get the very same instant.
    const QDateTime now = creationDate();
    for (int index : {2, 3, 17})
        setInitialValue(index, now);
    // Empty text rather than nil, so a new document writes these fields as present.
    for (int index : {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 21})
        setInitialValue(index, QString(""));
    setInitialValue(14, 0.0);
    setInitialValue(18, qint64(7));
    setInitialValue(19, false);
    setInitialValue(20, PlistValue(PlistArray(), true));
}

KalventoDocument::KalventoDocument(Start start) : KalventoDatabaseObject(fieldTable(), start)
{
    (void)registered;
}

std::shared_ptr<KalventoDocument> KalventoDocument::createForDecoding()
{
    // std::make_shared cannot reach the protected constructor, hence the plain new.
    return std::shared_ptr<KalventoDocument>(new KalventoDocument(Start::ForDecoding));
}

QStringList KalventoDocument::archiveClassChain() const
{
    return {QStringLiteral("KalventoDocument"), QStringLiteral("KalventoDatabaseObject"), QStringLiteral("NSObject")};
}

// Null without an owner and also for an owner of another class, so callers must check.
KalventoGroup *KalventoDocument::group() const
{
    return dynamic_cast<KalventoGroup *>(parent());
}

bool KalventoDocument::isFileLocked() const
{
    // The group's lock is read on each call and never copied here: an unlocked document in a
    // locked group gives true.
    const KalventoGroup *owner = group();
    return isLocked() || (owner && owner->isLocked());
}

void KalventoDocument::fieldChanged(int index)
{
    // Dropped for any index, so no list of searched fields has to be kept in step here.
    m_foldedSearchText.reset();
    switch (index) {
    case Path:
        emit nameChanged();
        break;
    case FileDate:
        emit shortFileDateChanged();
        break;
    // isFileLocked() combines the own flag with the group's, so a new owner can change it as much
    // as the flag can.
    case IsLocked:
    case ParentLink:
        emit isFileLockedChanged();
        break;
    default:
        break;
    }
}

QUrl KalventoDocument::fileURL() const
{
    return KalventoDocumentRecord::fileURL(*this);
}

QUrl KalventoDocument::imageURL() const
{
    return KalventoDocumentRecord::imageURL(*this);
}

bool KalventoDocument::isFileCorrupted() const
{
    return KalventoDocumentRecord::isFileCorrupted(*this);
}

std::optional<QByteArray> KalventoDocument::fileData() const
{
    return KalventoDocumentRecord::fileData(*this);
}

QImage KalventoDocument::quickLook() const
{
    return KalventoDocumentRecord::quickLook(*this);
}

QImage KalventoDocument::fileIcon() const
{
    return KalventoDocumentRecord::fileIcon(*this);
}

QUrl KalventoDocument::previewItemURL() const
{
    return KalventoDocumentRecord::previewItemURL(*this);
}

QString KalventoDocument::fileRepresentationPath() const
{
    return KalventoDocumentRecord::fileRepresentationPath(*this);
}

QString KalventoDocument::extensionUppercase() const
{
    return KalventoDocumentRecord::extensionUppercase(*this);
}

QString KalventoDocument::tagsAsString() const
{
    return KalventoDocumentRecord::tagsAsString(*this);
}

QString KalventoDocument::parentID() const
{
    return KalventoDocumentRecord::parentID(*this);
}

QString KalventoDocument::shortFileDate() const
{
    return KalventoDocumentRecord::shortFileDate(*this);
}

DateFormatter KalventoDocument::shortDateFormatter()
{
    return KalventoDocumentRecord::shortDateFormatter();
}

QString KalventoDocument::logText() const
{
    return KalventoDocumentRecord::logText(*this);
}

QString KalventoDocument::logTextNew() const
{
    return KalventoDocumentRecord::logTextNew(*this);
}
