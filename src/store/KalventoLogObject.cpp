/*
 * Supplies the field table, defaults and archive registration of a log entry, whose values all
 * live in the base class.
 */
#include "store/KalventoLogObject.h"

namespace {
const bool registered = [] {
    ArchiveClassRegistry::registerClass(QStringLiteral("KalventoLogObject"),
                                        [] { return KalventoLogObject::createForDecoding(); });
    return true;
}();
} // namespace

const std::vector<KalventoDatabaseObject::Field> &KalventoLogObject::fieldTable()
{
    // Positions count from 0 and are used as bare numbers by the constructor and accessors: 2 is
    // "logKind", 3 "objectUniqueID", 4 "logText".
    static const std::vector<Field> table = {
        {"uniqueID", FieldKind::Text},       {"creationDate", FieldKind::Date}, {"logKind", FieldKind::Integer},
        {"objectUniqueID", FieldKind::Text}, {"logText", FieldKind::Text},      {"properties", FieldKind::Dictionary},
    };
    return table;
}

KalventoLogObject::KalventoLogObject() : KalventoLogObject(Start::New)
{
    // Only a new entry gets these defaults; one made by createForDecoding skips this constructor.
    // Kind 0 means added, so a deletion has to set its kind.
    setInitialValue(2, qint64(0));
    setInitialValue(3, QString(""));
    setInitialValue(4, QString(""));
}

KalventoLogObject::KalventoLogObject(Start start) : KalventoDatabaseObject(fieldTable(), start)
{
    (void)registered;
}

std::shared_ptr<KalventoLogObject> KalventoLogObject::createForDecoding()
{
    return std::shared_ptr<KalventoLogObject>(new KalventoLogObject(Start::ForDecoding));
}

QStringList KalventoLogObject::archiveClassChain() const
{
    return {QStringLiteral("KalventoLogObject"), QStringLiteral("KalventoDatabaseObject"), QStringLiteral("NSObject")};
}
