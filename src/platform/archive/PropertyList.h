#pragma once

#include "platform/archive/PlistValue.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Plain property lists (no keyed archiving): the binary "bplist00" form and the XML form.
// Readers answer nil for anything malformed. In plain property lists, UIDs are only
// meaningful inside keyed archives; the binary reader hands them to the unarchiver.
namespace PropertyList {

PlistValue fromBinary(const QByteArray &bytes);
QByteArray toBinary(const PlistValue &root);

PlistValue fromXml(const QByteArray &bytes);
QByteArray toXml(const PlistValue &root);

// Either form, told apart by its first bytes.
PlistValue fromData(const QByteArray &bytes);
PlistValue fromFile(const QString &path);

} // namespace PropertyList
