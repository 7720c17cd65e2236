#pragma once

#include "platform/archive/PlistValue.h"

// The help-text table of the bundle's resource "HelpInfos.plist", read once; empty when the
// resource is missing or unreadable.
class QXHelpInfos
{
public:
    static QXHelpInfos *sharedHelpInfos();

    PlistDictionary infoDictionary() const { return m_infoDictionary; }
    void setInfoDictionary(const PlistDictionary &dictionary) { m_infoDictionary = dictionary; }
    static QString resourcePath();

private:
    QXHelpInfos();
    PlistDictionary m_infoDictionary;
};
