/*
 * Holds the root object of an archive. Its plain fields live in the base class by field number,
 * while groups and logs are typed lists that the base reaches through objectsValue and
 * setObjectsValue. Changes to the groups are announced before and after they happen, so that a
 * view working with rows can follow them. A factory registered during static initialisation lets
 * an archive create the class by name.
 */
#include "store/KalventoContainer.h"

#include "localisation/QXLocalizationDictionary.h"
#include "store/KalventoGroup.h"
#include "store/KalventoLogObject.h"

#include <QtDebug>

namespace {
// Positions of "groups" and "logs" in fieldTable(); they must move together with the table.
enum { Groups = 4, Logs = 5 };

const bool registered = [] {
    ArchiveClassRegistry::registerClass(QStringLiteral("KalventoContainer"),
                                        [] { return KalventoContainer::createForDecoding(); });
    return true;
}();
} // namespace

// The order matters: the base fills fields 0 and 1, the title and description accessors use 2 and
// 3, and encoding follows the table. It is static because the base keeps its address.
const std::vector<KalventoDatabaseObject::Field> &KalventoContainer::fieldTable()
{
    static const std::vector<Field> table = {
        {"uniqueID", FieldKind::Text},         {"creationDate", FieldKind::Date},
        {"containerTitle", FieldKind::Text},   {"containerDescription", FieldKind::Text},
        {"groups", FieldKind::Objects},        {"logs", FieldKind::Objects},
        {"properties", FieldKind::Dictionary},
    };
    return table;
}

// The base has already set the identifier, the date and the properties. The lists are marked as
// present but empty, whereas a container made for decoding starts with both nil.
KalventoContainer::KalventoContainer() : KalventoContainer(Start::New)
{
    setInitialValue(2, localizedString(QStringLiteral("NEW_CONTAINER_TITLE")));
    setInitialValue(3, QString(""));
    m_groups.isNil = false;
    m_logs.isNil = false;
}

KalventoContainer::KalventoContainer(Start start) : KalventoDatabaseObject(fieldTable(), start)
{
    m_groups.isNil = true;
    m_logs.isNil = true;
    (void)registered;
}

std::shared_ptr<KalventoContainer> KalventoContainer::createForDecoding()
{
    return std::shared_ptr<KalventoContainer>(new KalventoContainer(Start::ForDecoding));
}

QStringList KalventoContainer::archiveClassChain() const
{
    return {QStringLiteral("KalventoContainer"), QStringLiteral("KalventoDatabaseObject"), QStringLiteral("NSObject")};
}

// Compares addresses, so another object with equal contents is not found.
int KalventoContainer::indexOfGroup(const KalventoGroup *group) const
{
    for (int row = 0; row < m_groups.items.size(); ++row)
        if (m_groups.items[row].get() == group)
            return row;
    return -1;
}

void KalventoContainer::setGroups(const QList<std::shared_ptr<KalventoGroup>> &groups)
{
    emit groupsAboutToBeReset();
    m_groups.set(groups);
    emit groupsReset();
    emitFieldSignals(Groups);
}

bool KalventoContainer::insertGroups(int row, const QList<std::shared_ptr<KalventoGroup>> &groups)
{
    if (!m_groups.canInsertAt(row))
        return false;
    // The row has been checked by now: an empty list succeeds without signals at a valid row and
    // fails at an invalid one.
    if (groups.isEmpty())
        return true;
    // Signal ranges are inclusive: 2 groups inserted at row 3 are announced as rows 3 to 4.
    const int last = row + int(groups.size()) - 1;
    emit groupsAboutToBeInserted(row, last);
    m_groups.insert(row, groups);
    emit groupsInserted(row, last);
    emitFieldSignals(Groups);
    return true;
}

bool KalventoContainer::removeGroups(int row, int count)
{
    if (!m_groups.canRemove(row, count))
        return false;
    const int last = row + count - 1;
    emit groupsAboutToBeRemoved(row, last);
    // Kept alive until every listener has seen the rows go.
    const QList<std::shared_ptr<KalventoGroup>> removed = m_groups.items.mid(row, count);
    m_groups.remove(row, count);
    emit groupsRemoved(row, last);
    emitFieldSignals(Groups);
    return true;
}

void KalventoContainer::setLogs(const QList<std::shared_ptr<KalventoLogObject>> &logs)
{
    m_logs.set(logs);
    emitFieldSignals(Logs);
}

KalventoGroup *KalventoContainer::group() const
{
    qWarning("Idiot!");
    return nullptr;
}

QList<std::shared_ptr<KalventoGroup>> KalventoContainer::folderGroupsArray() const
{
    QList<std::shared_ptr<KalventoGroup>> result;
    for (const auto &group : m_groups.items)
        if (group->hasMonitoredFolder())
            result.append(group);
    return result;
}

bool KalventoContainer::isGraphWellFormed() const
{
    if (!KalventoDatabaseObject::isGraphWellFormed())
        return false;
    for (const auto &group : m_groups.items)
        if (!group->isGraphWellFormed())
            return false;
    for (const auto &log : m_logs.items)
        if (!log->isGraphWellFormed())
            return false;
    return true;
}

PlistValue KalventoContainer::objectsValue(int index) const
{
    return index == Groups ? m_groups.toValue() : m_logs.toValue();
}

// Groups are decoded into a copy, so a value that does not fit leaves the list untouched and sends
// no reset. The field signals are left to the caller: setStoredValue sends them, initWithCoder
// does not.
bool KalventoContainer::setObjectsValue(int index, const PlistValue &value)
{
    if (index != Groups)
        return m_logs.assign(value);
    KalventoObjectList<KalventoGroup> decoded = m_groups;
    if (!decoded.assign(value))
        return false;
    emit groupsAboutToBeReset();
    m_groups = std::move(decoded);
    emit groupsReset();
    return true;
}

// Groups and logs are not declared as properties here, so their signals are sent by hand. Other
// indexes, among them the -1 of a parent change, need nothing.
void KalventoContainer::fieldChanged(int index)
{
    if (index == Groups)
        emit groupsChanged();
    else if (index == Logs)
        emit logsChanged();
}
