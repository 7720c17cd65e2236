/*
 * Makes one-line text of a value, character for character, so "a\n\nb" keeps two blanks.
 */
#include "controls/lists/QXStringLineBreakTransformer.h"

QMetaType QXStringLineBreakTransformer::transformedValueClass() const
{
    return QMetaType::fromType<QString>();
}

QVariant QXStringLineBreakTransformer::transformedValue(const QVariant &value) const
{
    // Ends as a null QString, so the result still has the type transformedValueClass() promises.
    if (!value.isValid() || value.isNull())
        return QString();
    return oneLine(value.toString());
}

QString QXStringLineBreakTransformer::oneLine(const QString &text)
{
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}
