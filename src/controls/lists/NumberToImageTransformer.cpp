/*
 * Turns a numeric colour tag into a dot image in two steps: the tag selects a name, and the name
 * selects the image.
 */
#include "controls/lists/NumberToImageTransformer.h"

#include "controls/lists/QXListImages.h"

#include <QImage>

QMetaType NumberToImageTransformer::transformedValueClass() const
{
    return QMetaType::fromType<QImage>();
}

QVariant NumberToImageTransformer::transformedValue(const QVariant &value) const
{
    return QXListImages::imageNamed(imageNameForColorTag(value));
}

QString NumberToImageTransformer::imageNameForColorTag(const QVariant &value)
{
    static const char *const names[] = {"redDot",  "orangeDot", "yellowDot", "greenDot",
                                        "blueDot", "purpleDot", "grayDot"};
    bool ok = false;
    // An invalid value leaves ok false and so ends as "noDot", as does text that is no number. Tag
    // 2 gives "yellowDot".
    const qlonglong tag = value.isValid() ? value.toLongLong(&ok) : -1;
    if (!ok || tag < 0 || tag >= qlonglong(std::size(names)))
        return QStringLiteral("noDot");
    return QString::fromLatin1(names[tag]);
}
