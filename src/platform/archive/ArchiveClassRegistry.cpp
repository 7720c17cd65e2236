/*
 * Maps class names to factories in one mutex-guarded table, built on first use so that
 * registrations made during static initialisation find it ready.
 */
#include "platform/archive/Archivable.h"

#include <QHash>
#include <QMutex>

namespace {
struct Registry
{
    QMutex mutex;
    QHash<QString, ArchivableFactory> factories;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}
} // namespace

void ArchiveClassRegistry::registerClass(const QString &className, ArchivableFactory factory)
{
    QMutexLocker lock(&registry().mutex);
    registry().factories.insert(className, std::move(factory));
}

ArchivableFactory ArchiveClassRegistry::factoryForClass(const QString &className)
{
    QMutexLocker lock(&registry().mutex);
    // An unknown name gives an empty function, to be tested before it is called.
    return registry().factories.value(className);
}
