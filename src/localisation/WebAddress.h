#pragma once

#include <QString>
#include <QUrl>

// The program's web addresses point outside, so a firm sets them: each is the user default of
// its key, else the table's text of the key (empty as shipped). Only web pages are opened.
namespace WebAddress {

// The http or https address of `key` ("KALVENTO_MANUAL_URL", "VELTO_SUPPORT_URL"); empty
// when none is set or it is anything else (a file, a script, a program).
QUrl forKey(const QString &key);

// The localised "HELP_INFO_LINK" that follows every help text, its "%1" filled with the
// manual's address; empty while no manual address is set, so no help shows a dead link.
QString helpInfoLink();

} // namespace WebAddress
