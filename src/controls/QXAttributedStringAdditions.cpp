/*
 * Clones a styled document and rewrites the character format of every text run with a new family
 * and colour. The three public variants differ only in the colour they pass to replacingFont, each
 * at the same alpha. The caller owns the returned copy.
 */
#include "controls/QXAttributedStringAdditions.h"

#include "controls/Appearance.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

namespace QXAttributedStringAdditions {

namespace {
constexpr float kTextAlpha = 0.725f;

// Replaces the colour's own alpha rather than multiplying it.
QColor withAlpha(QColor color)
{
    color.setAlphaF(kTextAlpha);
    return color;
}
} // namespace

std::unique_ptr<QTextDocument> replacingFont(const QTextDocument &text, const QFont &font, const QColor &color)
{
    std::unique_ptr<QTextDocument> copy(text.clone());
    const QFont base = text.defaultFont();

    struct Run
    {
        int start;
        int length;
        QTextCharFormat format;
    };
    // Runs are read from the source, because reformatting the copy can merge or split its
    // fragments. Format changes move no text, so the positions hold for both documents.
    std::vector<Run> runs;
    for (QTextBlock block = text.begin(); block != text.end(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                runs.push_back({fragment.position(), fragment.length(), fragment.charFormat()});
        }
    }

    QTextCursor cursor(copy.get());
    for (const Run &run : runs) {
        QTextCharFormat format = run.format;
        // Size and traits come from the run, or from the document's font where the run has none.
        if (!format.hasProperty(QTextFormat::FontPointSize) && !format.hasProperty(QTextFormat::FontPixelSize))
            format.setFontPointSize(base.pointSizeF());
        if (!format.hasProperty(QTextFormat::FontWeight))
            format.setFontWeight(base.weight());
        if (!format.hasProperty(QTextFormat::FontItalic))
            format.setFontItalic(base.italic());
        // The old single-family property is removed so that only the new family list names a font.
        format.clearProperty(QTextFormat::FontFamily);
        format.setFontFamilies(QStringList{font.family()});
        format.setForeground(color);
        cursor.setPosition(run.start);
        cursor.setPosition(run.start + run.length, QTextCursor::KeepAnchor);
        // Replaces the whole format, as a merge would leave the cleared family in place. Other
        // properties survive because `format` began as the run's own.
        cursor.setCharFormat(format);
    }
    return copy;
}

std::unique_ptr<QTextDocument> attributedStringByReplacingFont(const QTextDocument &text, const QFont &font)
{
    // The label colour is read now; the copy does not follow a later palette change.
    return replacingFont(text, font, withAlpha(Appearance::labelColor()));
}

std::unique_ptr<QTextDocument> attributedStringByReplacingDarkFont(const QTextDocument &text, const QFont &font)
{
    return replacingFont(text, font, withAlpha(Qt::white));
}

std::unique_ptr<QTextDocument> attributedStringByReplacingLightFont(const QTextDocument &text, const QFont &font)
{
    return replacingFont(text, font, withAlpha(Qt::black));
}

} // namespace QXAttributedStringAdditions
