#pragma once

#include "platform/archive/PlistValue.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Plain property lists (no keyed archiving): the binary "bplist00" form and the XML form.
// Readers answer nil for anything malformed. UIDs (meaningful only inside keyed archives)
// read as {"CF$UID": number}, as in the XML form, and such a dictionary writes as a UID.
// Nil elements of arrays and dictionaries are left out; index sets and objects have no
// plain form, so a list holding one is not written (empty bytes).
namespace PropertyList {

PlistValue fromBinary(const QByteArray &bytes);
QByteArray toBinary(const PlistValue &root);

PlistValue fromXml(const QByteArray &bytes);
QByteArray toXml(const PlistValue &root);

// Either form, told apart by its first bytes.
PlistValue fromData(const QByteArray &bytes);
PlistValue fromFile(const QString &path);

} // namespace PropertyList
