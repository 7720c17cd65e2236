/*
 * Shows one group's documents as single-column rows whose values are read from the document at
 * each data() call. The group's insertions, removals and resets reach the base class's handlers as
 * before-and-after pairs, while a document's lock change or a finished row image refreshes just
 * its row. Thumbnails and the corruption state come from the row image cache; without the cache
 * those roles are empty.
 */
#include "app/mainview/DocumentsListModel.h"

#include "app/mainview/DocumentRowImageCache.h"
#include "app/mainview/ListRoles.h"
#include "localisation/QXLocalizationDictionary.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"

#include <QLocale>

DocumentsListModel::DocumentsListModel(DocumentRowImageCache *images, QObject *parent)
    : ObjectListModel(parent), m_images(images)
{
    if (m_images) {
        // The signal names a document, not a row, so the row is looked up on arrival; the list may
        // have changed since the image was asked for.
        connect(m_images, &DocumentRowImageCache::rowImageReady, this,
                [this](const KalventoDocument *document) { refreshRow(rowOfObject(document)); });
    }
}

DocumentsListModel::~DocumentsListModel() = default;

void DocumentsListModel::setGroup(const std::shared_ptr<KalventoGroup> &group)
{
    // Setting the same group again leaves the rows and connections as they are.
    if (group == m_group)
        return;
    // Disconnected before m_group is replaced, as the assignment may release the last reference. A
    // group kept alive elsewhere would otherwise go on driving this list.
    if (m_group)
        disconnect(m_group.get(), nullptr, this, nullptr);
    m_group = group;
    if (KalventoGroup *source = m_group.get()) {
        // Both halves of each pair are needed: a Qt model has to announce a change before its rows
        // differ and again afterwards.
        connect(source, &KalventoGroup::documentsAboutToBeInserted, this, &DocumentsListModel::sourceAboutToInsert);
        connect(source, &KalventoGroup::documentsInserted, this, &DocumentsListModel::sourceInserted);
        connect(source, &KalventoGroup::documentsAboutToBeRemoved, this, &DocumentsListModel::sourceAboutToRemove);
        connect(source, &KalventoGroup::documentsRemoved, this, &DocumentsListModel::sourceRemoved);
        connect(source, &KalventoGroup::documentsAboutToBeReset, this, &DocumentsListModel::sourceAboutToReset);
        connect(source, &KalventoGroup::documentsReset, this, &DocumentsListModel::sourceReset);
        // A group's lock locks every document in it.
        connect(source, &KalventoGroup::isLockedChanged, this, &ObjectListModel::refreshAllRows);
    }
    // Also runs for a null group, where sourceCount() is 0, so the list becomes empty.
    reloadSource();
}

int DocumentsListModel::sourceCount() const
{
    return m_group ? m_group->documentCount() : 0;
}

std::shared_ptr<KalventoDatabaseObject> DocumentsListModel::sourceObjectAt(int row) const
{
    return m_group ? m_group->documentAt(row) : nullptr;
}

KalventoDocument *DocumentsListModel::documentAt(int row) const
{
    if (row < 0 || row >= objects().size())
        return nullptr;
    // The pointer is borrowed from the model's list; a caller that must keep the document beyond a
    // change of rows needs sharedDocumentAt().
    return static_cast<KalventoDocument *>(objects()[row].get());
}

std::shared_ptr<KalventoDocument> DocumentsListModel::sharedDocumentAt(int row) const
{
    if (row < 0 || row >= objects().size())
        return nullptr;
    return std::static_pointer_cast<KalventoDocument>(objects()[row]);
}

void DocumentsListModel::attachObject(KalventoDatabaseObject *object)
{
    ObjectListModel::attachObject(object);
    auto *document = static_cast<KalventoDocument *>(object);
    // The lambda captures the document rather than its row, because a row number would go stale
    // after an insertion or removal above it.
    connect(document, &KalventoDocument::isFileLockedChanged, this,
            [this, document] { refreshRow(rowOfObject(document)); });
}

void DocumentsListModel::objectChanged(KalventoDatabaseObject *object, const QString &key)
{
    // Invalidated before the base class hears of the change, so a repaint that follows does not
    // start from the old image. Other keys leave the image alone.
    if (m_images &&
        (key == QLatin1String("path") || key == QLatin1String("iconPath") || key == QLatin1String("string")))
        m_images->invalidate(static_cast<KalventoDocument *>(object));
    ObjectListModel::objectChanged(object, key);
}

QString DocumentsListModel::fileSizeText(double bytes)
{
    // Zero and negative sizes give an empty text. The traditional format divides by 1024 but
    // writes SI unit names, so 1536 bytes read "1.5 kB" in an English locale.
    return bytes > 0 ? QLocale().formattedDataSize(qint64(bytes), 1, QLocale::DataSizeTraditionalFormat) : QString();
}

QVariant DocumentsListModel::data(const QModelIndex &index, int role) const
{
    KalventoDocument *document = documentAt(index.row());
    // An invalid index has row -1, for which documentAt() gives null, so it ends here too.
    if (!document || index.column() != 0)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case ListRoles::Title:
        return document->title();
    case ListRoles::SlipNumber:
        return document->slipNumber();
    case ListRoles::ShortFileDate:
        return document->shortFileDate();
    case ListRoles::FileKind:
        return document->fileKind();
    case ListRoles::FileSizeText:
        return fileSizeText(document->fileSize());
    case ListRoles::TagsText:
        return document->tags().join(QStringLiteral(", "));
    case ListRoles::Comment:
        return document->comment();
    case Qt::ToolTipRole: {
        // The error mark alone does not say what it means.
        const RowImage *image = m_images ? m_images->rowImage(document) : nullptr;
        // An image that is not there yet counts as no warning. For a corrupted document with the
        // comment "Paid", the tip is the warning, a blank line, then "Paid".
        if (!image || !image->corrupted)
            return document->comment();
        const QString warning = localizedString(QStringLiteral("RECORD_SEAL_BROKEN_TOOLTIP"));
        return document->comment().isEmpty() ? warning : warning + QStringLiteral("\n\n") + document->comment();
    }
    case ListRoles::BadgeText:
        return document->extensionUppercase();
    case ListRoles::ColorTag:
        return document->documentColorTag();
    case ListRoles::IsLocked:
        return document->isFileLocked();
    case ListRoles::Thumbnail:
    case ListRoles::IsCorrupted: {
        const RowImage *image = m_images ? m_images->rowImage(document) : nullptr;
        // Without an image the answer is an empty variant, which keeps an unknown state apart from
        // false.
        if (role == ListRoles::IsCorrupted)
            return image ? QVariant(image->corrupted) : QVariant();
        return image ? QVariant(image->thumbnail) : QVariant();
    }
    case ListRoles::Object:
        // The variant carries a plain pointer and does not keep the document alive.
        return QVariant::fromValue(static_cast<QObject *>(document));
    default:
        return QVariant();
    }
}
