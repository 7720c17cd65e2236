/*
 * Loads the help table when the shared instance is first asked for; a value that is not a
 * dictionary leaves the table empty. Callers share that one instance and must not delete it.
 */
#include "controls/QXHelpInfos.h"

#include "platform/Bundle.h"
#include "platform/archive/PropertyList.h"

QXHelpInfos::QXHelpInfos()
{
    const PlistValue table = PropertyList::fromFile(resourcePath());
    if (table.isDictionary())
        m_infoDictionary = table.toDictionary();
}

QXHelpInfos *QXHelpInfos::sharedHelpInfos()
{
    // Made once, thread-safely, on first use.
    static QXHelpInfos instance;
    return &instance;
}

QString QXHelpInfos::resourcePath()
{
    return Bundle::resourcePath(QStringLiteral("HelpInfos.plist"));
}
