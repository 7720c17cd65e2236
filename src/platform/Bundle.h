#pragma once

#include <QString>

// The application bundle: the folder of resources (layouts, images, fonts, the localisation
// document, Info.plist). In the build tree it is share/kalvento beside bin/; installed, it is
// <prefix>/share/kalvento. KALVENTO_BUNDLE_DIR in the environment overrides both (tests).
class Bundle
{
public:
    static QString path();
    // Path of a resource inside the bundle, e.g. resourcePath("images/Error.png").
    // The path is answered whether or not the file exists.
    static QString resourcePath(const QString &relativePath);
};
