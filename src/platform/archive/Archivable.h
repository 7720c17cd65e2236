#pragma once

#include "platform/archive/PlistValue.h"

#include <QStringList>
#include <functional>

class KeyedArchiver;
class KeyedUnarchiver;

// An object that a keyed archive records under its class name and rebuilds from it.
// Model classes implement the two coder methods with encodeObject/decodeObject only.
class Archivable
{
public:
    virtual ~Archivable() = default;

    // The class chain as archived in "$classes", most derived first, e.g.
    // {"KalventoGroup", "KalventoDatabaseObject", "NSObject"}. The first entry is the
    // name under which the class is registered.
    virtual QStringList archiveClassChain() const = 0;
    virtual void encodeWithCoder(KeyedArchiver &coder) const = 0;
    virtual void initWithCoder(KeyedUnarchiver &coder) = 0;

    QString archiveClassName() const { return archiveClassChain().value(0); }
};

using ArchivableFactory = std::function<ArchivablePtr()>;

// Process-wide table of class name -> factory that the unarchiver consults.
class ArchiveClassRegistry
{
public:
    static void registerClass(const QString &className, ArchivableFactory factory);
    static ArchivableFactory factoryForClass(const QString &className);
};

// Registers a class at static-initialisation time:
//   KALVENTO_REGISTER_ARCHIVABLE(KalventoGroup)
#define KALVENTO_REGISTER_ARCHIVABLE(ClassName)                                                                        \
    namespace {                                                                                                        \
    const bool ClassName##_registered = [] {                                                                           \
        ArchiveClassRegistry::registerClass(QStringLiteral(#ClassName), [] { return std::make_shared<ClassName>(); }); \
        return true;                                                                                                   \
    }();                                                                                                               \
    }
