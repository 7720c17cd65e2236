#pragma once

#include <QString>

// Makes the program known to the desktop for the user: the desktop entry and the archive's
// MIME type, so that archives open from the file manager. Offered once at start, and only
// when the desktop does not know the program yet.
class DesktopIntegration
{
public:
    // User default: YES once the offer has been made (whatever the answer).
    static constexpr const char *offeredKey = "desktopIntegrationOffered";

    // True when a desktop entry "kalvento.desktop" is installed (for the user or system-wide).
    static bool isInstalled();
    // Asks once, without holding up the start; installs when the user agrees. Answers whether
    // the question was asked.
    static bool offerInstallationIfNeeded();
    // Installs for the user under ~/.local/share, with `executable` as the program to start.
    // On failure `error` says why; what was written is left for the next try to replace.
    static bool install(const QString &executable, QString *error = nullptr);

    // The bundle's desktop entry with its Exec line pointing at `executable`.
    static QByteArray desktopEntryFor(const QByteArray &entry, const QString &executable);
};
