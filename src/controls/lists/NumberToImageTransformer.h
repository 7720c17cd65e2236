#pragma once

#include "controls/lists/QXValueTransformer.h"

// A colour tag (0 red ... 6 gray, 7 none) to its dot image.
class NumberToImageTransformer : public QXValueTransformer
{
public:
    QMetaType transformedValueClass() const override;
    // A QImage: "redDot" ... "grayDot"; "noDot" for no value, 7 and any other number.
    QVariant transformedValue(const QVariant &value) const override;

    static QString imageNameForColorTag(const QVariant &value);
};
