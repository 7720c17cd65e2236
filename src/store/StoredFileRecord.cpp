#include "store/StoredFileRecord.h"

#include "platform/archive/KeyedArchiveFile.h"
#include "platform/archive/KeyedUnarchiver.h"
#include "store/Seal.h"

#include <QFileInfo>

std::optional<StoredFileRecord> StoredFileRecord::read(const QString &path)
{
    const PlistValue root = KeyedUnarchiver::unarchiveObjectWithFile(path);
    if (!root.isDictionary())
        return std::nullopt;
    return StoredFileRecord(root);
}

PlistValue StoredFileRecord::rootObject(const QByteArray &data, const QByteArray &quickLook, const QByteArray &fileIcon)
{
    return PlistValue(PlistDictionary{{dataKey(), PlistValue(data)},
                                      {quickLookKey(), PlistValue(quickLook)},
                                      {fileIconKey(), PlistValue(fileIcon)}},
                      false);
}

std::optional<QByteArray> StoredFileRecord::data() const
{
    const PlistValue value = m_root[dataKey()];
    if (!value.isData())
        return std::nullopt;
    return value.data();
}

QByteArray StoredFileRecord::quickLookData() const
{
    return m_root[quickLookKey()].data();
}

QByteArray StoredFileRecord::fileIconData() const
{
    return m_root[fileIconKey()].data();
}

StoredFileRecord::State StoredFileRecord::test(const QString &storedSeal, const QString &integrityText) const
{
    const std::optional<QString> seal = storedSeal.isEmpty() ? std::nullopt : std::optional<QString>(storedSeal);
    return Seal::dataMatchesSeal(data(), seal, integrityText) ? State::Valid : State::Altered;
}

StoredFileRecord::State StoredFileRecord::test(const std::optional<QString> &path, const QString &storedSeal,
                                               const QString &integrityText)
{
    if (!path || !QFileInfo::exists(*path))
        return State::Missing;
    KeyedArchiveFile file;
    switch (file.open(*path, QLatin1StringView("data"))) {
    case KeyedArchiveFile::Status::Unreadable:
        return State::Unreadable;
    case KeyedArchiveFile::Status::Ready: {
        Md5Digest digest;
        if (!file.readData([&digest](const char *bytes, qsizetype size) { digest.add(bytes, size); }))
            return State::Unreadable; // the file shrank, grew or failed while it was read
        const std::optional<QString> seal = Seal::sealOfDigest(digest.hexText(), integrityText);
        return !storedSeal.isEmpty() && seal && *seal == storedSeal ? State::Valid : State::Altered;
    }
    case KeyedArchiveFile::Status::NotInPlace:
        break;
    }
    const std::optional<StoredFileRecord> record = read(*path);
    if (!record)
        return State::Unreadable;
    return record->test(storedSeal, integrityText);
}
