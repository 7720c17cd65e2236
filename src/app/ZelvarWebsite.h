#pragma once

#include <QUrl>

// The sibling product's web site. Its address is the user default "zelvarSiteURL", unset by
// default; without an http or https address there is nothing to open and no link is offered.
namespace ZelvarWebsite {
inline constexpr const char *siteKey = "zelvarSiteURL";

QUrl url();
bool isAvailable();
// Opens the site in the default browser; false, and nothing opened, without an address.
bool open();
} // namespace ZelvarWebsite
