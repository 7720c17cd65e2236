#pragma once

#include "platform/archive/Archivable.h"

#include <QList>
#include <QStringList>

// An archived instance this program has no class for (an object of a class it does not know,
// or a dictionary it cannot hold, such as one with keys that are not texts). It is kept as it
// was read, entry by entry, and written back the same way, so that saving an archive never
// drops what a newer or other program put into it. The model never looks inside.
class ForeignArchivedObject : public Archivable
{
public:
    // How an entry's value was stored in the instance.
    enum class Form {
        Reference,      // a reference to an archived value ("$null" for nil)
        Inline,         // a number, text or data stored in the instance itself
        ReferenceArray, // a list of references stored in the instance (a dictionary's keys)
    };
    struct Entry
    {
        QString key; // as the coder sees it: the archive's "$" escape removed
        PlistValue value;
        Form form = Form::Reference;
    };

    ForeignArchivedObject(const QStringList &classChain, const QList<Entry> &entries)
        : m_classChain(classChain), m_entries(entries)
    {}

    QStringList archiveClassChain() const override { return m_classChain; }
    void encodeWithCoder(KeyedArchiver &coder) const override;
    void initWithCoder(KeyedUnarchiver &) override {}

    const QList<Entry> &entries() const { return m_entries; }
    static bool isForeign(const PlistValue &value);

private:
    QStringList m_classChain;
    QList<Entry> m_entries;
};
