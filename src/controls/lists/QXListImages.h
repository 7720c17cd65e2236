#pragma once

#include <QImage>
#include <QString>

class QColor;

// The list rows' bundle images (colour dots, "LockBigImage"), read once and kept, since rows
// ask for them at every repaint. Main thread only.
class QXListImages
{
public:
    // images/<name>.png of the bundle; a null image when there is none.
    static QImage imageNamed(const QString &name);
    // The image tinted with `color`, kept per colour.
    static QImage tintedImageNamed(const QString &name, const QColor &color);
};
