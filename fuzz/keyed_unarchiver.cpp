// libFuzzer target of the keyed unarchiver and the binary property-list reader: any input
// must end without a crash, hang or runaway allocation, and whatever reads must write back
// to bytes that read again to the same bytes.
#include "FuzzArchiveObject.h"

#include "platform/archive/PropertyList.h"

#include <cstdint>
#include <cstdlib>

KALVENTO_REGISTER_ARCHIVABLE(FuzzArchiveObject)

namespace {
// Writing what was read and reading it again must be stable.
void checkKeyedRoundTrip(const PlistValue &value)
{
    const QByteArray first = KeyedArchiver::archivedDataWithRootObject(value);
    if (first.isEmpty())
        std::abort();
    const PlistValue again = KeyedUnarchiver::unarchiveObjectWithData(first);
    if (again.isNil() != value.isNil())
        std::abort();
    if (KeyedArchiver::archivedDataWithRootObject(again) != first)
        std::abort();
}

void checkPlainRoundTrip(const PlistValue &value)
{
    const QByteArray first = PropertyList::toBinary(value);
    if (first.isEmpty())
        std::abort();
    if (PropertyList::toBinary(PropertyList::fromBinary(first)) != first)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // An owned buffer (data values are views into it) and a borrowed one (data is copied).
    const QByteArray owned(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray borrowed = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));

    const PlistValue archived = KeyedUnarchiver::unarchiveObjectWithData(owned);
    if (!archived.isNil())
        checkKeyedRoundTrip(archived);
    KeyedUnarchiver::unarchiveObjectWithData(borrowed);

    const PlistValue plain = PropertyList::fromBinary(borrowed);
    if (!plain.isNil())
        checkPlainRoundTrip(plain);
    return 0;
}
