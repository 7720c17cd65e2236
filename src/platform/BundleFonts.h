#pragma once

#include <QFont>
#include <QStringList>

// The fonts of the bundle ("Fonts/DovurErov-Regular.otf", "Fonts/DovurErov-Bold.otf",
// "Fonts/zEZazAZa.ttf"). Once registered, the families "DovurErov-Regular" and
// "DovurErov-Bold" resolve to them through font substitution. The system font is the
// application font.
class BundleFonts
{
public:
    static QStringList fontFileNames();
    // Adds the bundle's font files to the font database and maps the family names; runs
    // once, later calls answer the first result. False when a file is missing or unusable.
    static bool registerBundleFonts();
    // A font of one of the bundle's families at `pointSize`. Substitution maps only the
    // family name, so the weight and slant of the family's file come from here: ask for
    // "DovurErov-Bold" through this, and it comes out bold.
    static QFont font(const QString &family, double pointSize);
    // The application font at `pointSize`.
    static QFont systemFont(double pointSize, bool bold = false);
    // Copies the font files that are missing into the user's font folder
    // (~/.local/share/fonts); false when one could not be copied.
    static bool copyBundleFontsToUserFontFolder();
};
