/*
 * Keeps a group's document list and tells views about changes to it. Scalar fields are reached
 * through the base class by their position in fieldTable, while the documents live in m_documents
 * and pass to and from the archive through objectsValue and setObjectsValue. A change to the list
 * sends its about-to signals first, then alters m_documents, then sends the matching after-signal,
 * so listeners can compare the old and new state. Row and range checks come before the first
 * signal, so a refused call is silent.
 */
#include "store/KalventoGroup.h"

#include "localisation/QXLocalizationDictionary.h"
#include "store/KalventoDocument.h"

namespace {
// Position of "documents" in fieldTable, counted from 0. The two must move together, because
// fieldChanged recognises the list by this number.
enum { Documents = 4 };

// Runs during static initialisation and hands the registry a factory under the archive's class
// name.
const bool registered = [] {
    ArchiveClassRegistry::registerClass(QStringLiteral("KalventoGroup"),
                                        [] { return KalventoGroup::createForDecoding(); });
    return true;
}();
} // namespace

const std::vector<KalventoDatabaseObject::Field> &KalventoGroup::fieldTable()
{
    // The order is a contract: the constructor and the header's accessors use bare positions, so
    // setInitialValue(5, ...) means "groupColorTag". A field inserted in the middle shifts every
    // later number.
    static const std::vector<Field> table = {
        {"uniqueID", FieldKind::Text},     {"creationDate", FieldKind::Date},
        {"groupTitle", FieldKind::Text},   {"groupDescription", FieldKind::Text},
        {"documents", FieldKind::Objects}, {"groupColorTag", FieldKind::Integer},
        {"isLocked", FieldKind::Flag},     {"hasMonitoredFolder", FieldKind::Flag},
        {"folderPath", FieldKind::Text},   {"properties", FieldKind::Dictionary},
    };
    return table;
}

KalventoGroup::KalventoGroup() : KalventoGroup(Start::New)
{
    setInitialValue(2, localizedString(QStringLiteral("NEW_GROUP_TITLE")));
    setInitialValue(3, QString(""));
    setInitialValue(5, qint64(7));
    setInitialValue(6, false);
    setInitialValue(7, false);
    setInitialValue(8, QString(""));
    // The delegated constructor has just marked the list nil, so this must come after it: a new
    // group has an empty list, not a missing one.
    m_documents.isNil = false;
}

KalventoGroup::KalventoGroup(Start start) : KalventoDatabaseObject(fieldTable(), start)
{
    m_documents.isNil = true;
    (void)registered;
}

std::shared_ptr<KalventoGroup> KalventoGroup::createForDecoding()
{
    // The constructor is protected, so std::make_shared could not call it.
    return std::shared_ptr<KalventoGroup>(new KalventoGroup(Start::ForDecoding));
}

QStringList KalventoGroup::archiveClassChain() const
{
    return {QStringLiteral("KalventoGroup"), QStringLiteral("KalventoDatabaseObject"), QStringLiteral("NSObject")};
}

int KalventoGroup::indexOfDocument(const KalventoDocument *document) const
{
    // Compares addresses, so another object with the same contents is not found.
    for (int row = 0; row < m_documents.items.size(); ++row)
        if (m_documents.items[row].get() == document)
            return row;
    return -1;
}

void KalventoGroup::setDocuments(const QList<std::shared_ptr<KalventoDocument>> &documents)
{
    emit documentCountAboutToChange();
    emit documentsAboutToBeReset();
    m_documents.set(documents);
    emit documentsReset();
    emitFieldSignals(Documents);
}

bool KalventoGroup::insertDocuments(int row, const QList<std::shared_ptr<KalventoDocument>> &documents)
{
    // Checked before the empty case, so even an empty insertion fails at a row outside the list.
    if (!m_documents.canInsertAt(row))
        return false;
    if (documents.isEmpty())
        return true;
    // Inclusive: three documents inserted at row 2 take rows 2 to 4. An empty list would give a
    // last row before the first, hence the early return.
    const int last = row + int(documents.size()) - 1;
    emit documentCountAboutToChange();
    emit documentsAboutToBeInserted(row, last);
    m_documents.insert(row, documents);
    emit documentsInserted(row, last);
    emitFieldSignals(Documents);
    return true;
}

bool KalventoGroup::removeDocuments(int row, int count)
{
    if (!m_documents.canRemove(row, count))
        return false;
    const int last = row + count - 1;
    emit documentCountAboutToChange();
    emit documentsAboutToBeRemoved(row, last);
    // Kept alive until every listener has seen the rows go.
    const QList<std::shared_ptr<KalventoDocument>> removed = m_documents.items.mid(row, count);
    m_documents.remove(row, count);
    emit documentsRemoved(row, last);
    emitFieldSignals(Documents);
    return true;
}

void KalventoGroup::announceDocumentCount()
{
    emit documentCountAboutToChange();
    emit documentCountChanged();
}

QStringList KalventoGroup::folderFileIDs() const
{
    QStringList result;
    for (const auto &document : m_documents.items) {
        const QString fileID = document->fileID();
        if (!fileID.isEmpty())
            result.append(fileID);
    }
    return result;
}

bool KalventoGroup::isGraphWellFormed() const
{
    if (!KalventoDatabaseObject::isGraphWellFormed())
        return false;
    for (const auto &document : m_documents.items)
        if (!document->isGraphWellFormed())
            return false;
    return true;
}

PlistValue KalventoGroup::objectsValue(int) const
{
    return m_documents.toValue();
}

bool KalventoGroup::setObjectsValue(int, const PlistValue &value)
{
    // Decoding works on a copy, so a rejected value leaves the current list in place and no signal
    // is sent.
    KalventoObjectList<KalventoDocument> decoded = m_documents;
    if (!decoded.assign(value))
        return false;
    emit documentCountAboutToChange();
    emit documentsAboutToBeReset();
    m_documents = std::move(decoded);
    emit documentsReset();
    return true;
}

void KalventoGroup::fieldChanged(int index)
{
    // documentCount has no entry in the table; it is derived from the list, so its change signal
    // has to be sent along with that of "documents".
    if (index == Documents) {
        emit documentsChanged();
        emit documentCountChanged();
    }
}
