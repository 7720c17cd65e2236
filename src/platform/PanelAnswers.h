#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Answers given in advance to the alerts, sheets and open/save panels that the program would
// show, so tests can walk every road offscreen. The code that shows such a dialog first takes
// an answer from here and shows nothing when there is one. Answers are used in the order given.
class PanelAnswers
{
public:
    // The index of the button an alert (or alert sheet) answers with: 0 the first button.
    static void setNextAlertAnswer(int buttonIndex);
    static std::optional<int> takeAlertAnswer();

    // The paths an open panel answers with; an empty list answers Cancel.
    static void setNextOpenPanelPaths(const QStringList &paths);
    static std::optional<QStringList> takeOpenPanelPaths();

    // The path a save panel answers with; a null text answers Cancel.
    static void setNextSavePanelPath(const QString &path);
    static std::optional<QString> takeSavePanelPath();

    // True when no answer is waiting (a test's check that the road asked what it expected).
    static bool isEmpty();
    static void clear();
};
