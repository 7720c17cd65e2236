/*
 * Maps an exact, case-sensitive name to one shared instance. Both instances are built at the first
 * lookup and last until the program ends, so callers must not delete what they get.
 */
#include "controls/lists/QXValueTransformer.h"

#include "controls/lists/NumberToImageTransformer.h"
#include "controls/lists/QXStringLineBreakTransformer.h"

const QXValueTransformer *QXValueTransformer::valueTransformerForName(const QString &name)
{
    static const NumberToImageTransformer numberToImage;
    static const QXStringLineBreakTransformer lineBreak;
    if (name == QLatin1String("NumberToImageTransformer"))
        return &numberToImage;
    if (name == QLatin1String("QXStringLineBreakTransformer"))
        return &lineBreak;
    return nullptr;
}
