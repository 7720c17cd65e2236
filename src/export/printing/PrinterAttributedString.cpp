/*
 * Builds and edits styled text as a list of runs. Additions end up in the append that takes one
 * text, which drops empty text, merges equal neighbours and counts the length. The constructor,
 * mid and both replace methods go through it, so no run is empty and neighbouring runs differ in a
 * format. That is why comparing the run lists is enough for equality.
 */
#include "export/printing/PrinterAttributedString.h"

#include <QFont>

PrinterAttributedString::PrinterAttributedString(const QString &text, const QTextCharFormat &charFormat,
                                                 const QTextBlockFormat &blockFormat)
{
    append(text, charFormat, blockFormat);
}

QTextCharFormat PrinterAttributedString::charFormat(const QFont &font, const QColor &color)
{
    QTextCharFormat format;
    // Family, size, weight and slant always, so a run never inherits them by accident.
    format.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    format.setFontFamilies(font.families());
    // pointSizeF() is -1 for a font sized in pixels; the size that setFont took over then stays.
    if (font.pointSizeF() > 0)
        format.setFontPointSize(font.pointSizeF());
    format.setFontWeight(font.weight());
    format.setFontItalic(font.italic());
    if (color.isValid())
        format.setForeground(color);
    return format;
}

void PrinterAttributedString::append(const QString &text, const QTextCharFormat &charFormat,
                                     const QTextBlockFormat &blockFormat)
{
    if (text.isEmpty())
        return;
    // Both formats must match: "ab" and then "cd" in equal formats become one run "abcd".
    if (!m_runs.isEmpty() && m_runs.last().charFormat == charFormat && m_runs.last().blockFormat == blockFormat)
        m_runs.last().text += text;
    else
        m_runs.append(Run{text, charFormat, blockFormat});
    m_length += int(text.size());
}

void PrinterAttributedString::append(const PrinterAttributedString &other)
{
    // Appending run by run lets the first run of `other` merge with the last run here.
    for (const Run &run : other.m_runs)
        append(run.text, run.charFormat, run.blockFormat);
}

QString PrinterAttributedString::string() const
{
    QString text;
    text.reserve(m_length);
    for (const Run &run : m_runs)
        text += run.text;
    return text;
}

// With runs "ab" and "cde", position 2 gives index 1, because a run's end is exclusive. A position
// past the end gives the last run, an empty list -1.
int PrinterAttributedString::runIndexAt(int position) const
{
    int start = 0;
    for (int i = 0; i < m_runs.size(); ++i) {
        const int end = start + int(m_runs[i].text.size());
        if (position < end)
            return i;
        start = end;
    }
    return int(m_runs.size()) - 1;
}

const PrinterAttributedString::Run &PrinterAttributedString::runAt(int position) const
{
    Q_ASSERT(!m_runs.isEmpty());
    return m_runs[runIndexAt(position)];
}

PrinterAttributedString PrinterAttributedString::mid(int position, int length) const
{
    position = qBound(0, position, m_length);
    // A negative length means up to the end. In "abcde", mid(3, 10) stops at 5 and gives "de".
    const int end = length < 0 ? m_length : qMin(m_length, position + length);
    PrinterAttributedString result;
    int start = 0;
    for (const Run &run : m_runs) {
        const int runEnd = start + int(run.text.size());
        // The part of this run inside the range: for runs "abc" and "def", mid(2, 3) takes "c" and
        // then "de".
        const int from = qMax(start, position);
        const int to = qMin(runEnd, end);
        if (from < to)
            result.append(run.text.mid(from - start, to - from), run.charFormat, run.blockFormat);
        start = runEnd;
        if (start >= end)
            break;
    }
    return result;
}

void PrinterAttributedString::replace(int position, int length, const QString &text)
{
    position = qBound(0, position, m_length);
    // Without runs there is no format to take over, so the text gets the default formats.
    if (m_runs.isEmpty()) {
        append(text);
        return;
    }
    // At the very end there is no replaced character; the text continues the last run.
    const Run &model = runAt(qMin(position, m_length - 1));
    // The temporary copies the formats of `model` before the other replace exchanges the runs that
    // `model` refers to.
    replace(position, length, PrinterAttributedString(text, model.charFormat, model.blockFormat));
}

void PrinterAttributedString::replace(int position, int length, const PrinterAttributedString &other)
{
    position = qBound(0, position, m_length);
    length = qBound(0, length, m_length - position);
    // The result is put together apart from this object, so `other` may be this very string.
    PrinterAttributedString result = mid(0, position);
    result.append(other);
    result.append(mid(position + length));
    *this = std::move(result);
}
