#pragma once

#include <QString>

// The software-update layer: its settings live in the user's defaults under the keys below.
// Automatic checks and updates are switched off at every start; the background check that an
// archive window asks for does nothing unless a feed address is configured.
class Updater
{
public:
    static constexpr const char *automaticChecksKey = "updateAutomaticChecks";
    static constexpr const char *automaticUpdatesKey = "updateAutomaticDownloads";
    static constexpr const char *skippedVersionKey = "updateSkippedVersion";
    static constexpr const char *feedKey = "updateFeedURL";

    // Switches off automatic checks and updates and forgets a version the user chose to skip.
    static void switchOffAutomaticUpdates();
    static bool isFeedConfigured();
    // Reads the feed (a property list with "version" and "downloadURL") and, when it names a
    // newer version than ours that the user has not skipped, says so once in the log and
    // offers the download. Nothing happens without a feed.
    static void checkForUpdatesInBackground();
    // True when `candidate` is a newer version text than `current` ("1.10" > "1.9").
    static bool isNewerVersion(const QString &candidate, const QString &current);
    static QString currentVersion();
};
