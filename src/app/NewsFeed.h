#pragma once

#include "platform/archive/PlistValue.h"

#include <QByteArray>
#include <QUrl>
#include <optional>

// The product web site's news: the property list "newsplist.plist" with its
// "newsUpdateNumber", and the page "newstext.html". The site's address is the user default
// "newsSiteURL"; without it nothing is requested. Reads are synchronous and bounded.
class NewsFeed
{
public:
    static constexpr const char *siteKey = "newsSiteURL";
    static constexpr int timeoutMs = 5000;
    // Larger answers are not news; they are refused unread.
    static constexpr qint64 maximumBytes = 1024 * 1024;

    // The site's folder address, ending in "/"; empty when unset or not http(s) or file.
    static QUrl siteUrl();
    static QUrl newsListUrl();
    static QUrl newsPageUrl();

    // The bytes at `url` (http, https or file), read within `timeout`; nothing on any failure.
    static std::optional<QByteArray> fetch(const QUrl &url, int timeout = timeoutMs);
    // The news list as a dictionary; nothing when it cannot be read as one.
    static std::optional<PlistDictionary> readNewsList();
};
