#pragma once

#include "controls/lists/QXValueTransformer.h"

// Multi-line texts (comments, descriptions) shown on one list line: every line feed becomes
// one blank.
class QXStringLineBreakTransformer : public QXValueTransformer
{
public:
    QMetaType transformedValueClass() const override;
    // The empty text for no value.
    QVariant transformedValue(const QVariant &value) const override;

    static QString oneLine(const QString &text);
};
