#pragma once

#include <QString>
#include <QVariant>

// A one-way conversion of a model value for display, named by class name so that list
// columns and layouts can ask for it by that name.
class QXValueTransformer
{
public:
    virtual ~QXValueTransformer() = default;

    // The meta type of what transformedValue() answers.
    virtual QMetaType transformedValueClass() const = 0;
    virtual bool allowsReverseTransformation() const { return false; }
    virtual QVariant transformedValue(const QVariant &value) const = 0;

    // "NumberToImageTransformer", "QXStringLineBreakTransformer"; nullptr for any other name.
    static const QXValueTransformer *valueTransformerForName(const QString &name);
};
