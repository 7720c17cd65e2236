#pragma once

#include <QList>
#include <QString>

class QUrl;

// Hands URLs and files to the desktop: the default browser or application, and the file
// manager with a file selected.
class Workspace
{
public:
    enum class Action { OpenUrl, Reveal };
    struct Call
    {
        Action action;
        QString target; // the URL as text, or the absolute path revealed
        bool operator==(const Call &other) const = default;
    };

    // Opens the URL with its default application. False when nothing could take it.
    static bool openUrl(const QUrl &url);
    // Shows the file's folder in the file manager with the file selected (freedesktop
    // FileManager1.ShowItems over D-Bus); without such a file manager, opens the folder.
    // False when the file does not exist.
    static bool revealInFileManager(const QString &path);

    // Tests: while recording, calls are noted here and nothing is opened.
    static void setRecording(bool recording);
    static QList<Call> recordedCalls();
    static void clearRecordedCalls();
};
