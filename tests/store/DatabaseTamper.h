#pragma once

// Changes an archive's database the way someone outside the program could: the archive's title
// inside the sealed container data is rewritten and the old seal kept, so the seal no longer
// matches. Shared by the store's and the window's tests of a tampered database.
#include "platform/archive/KeyedArchiver.h"
#include "platform/archive/KeyedUnarchiver.h"
#include "store/KalventoContainer.h"

#include <QString>
#include <gtest/gtest.h>

namespace DatabaseTamper {

inline void changeSealedTitle(const QString &package)
{
    const QString database = package + QStringLiteral("/Kalvento.kvtdb");
    PlistDictionary root = KeyedUnarchiver::unarchiveObjectWithFile(database).toDictionary();
    const PlistValue company = KeyedUnarchiver::unarchiveObjectWithData(root.value("companyData").ownedData());
    const auto container = company[QStringLiteral("container")].toObject<KalventoContainer>();
    ASSERT_TRUE(container);
    container->setContainerTitle(QStringLiteral("Changed outside"));
    root.insert(QStringLiteral("companyData"),
                PlistValue(KeyedArchiver::archivedDataWithRootObject(
                    PlistValue(PlistDictionary{{QStringLiteral("container"), PlistValue(container)}}))));
    ASSERT_TRUE(KeyedArchiver::archiveRootObjectToFile(PlistValue(root), database));
}

} // namespace DatabaseTamper
