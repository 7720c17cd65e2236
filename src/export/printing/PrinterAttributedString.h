#pragma once

#include <QColor>
#include <QMetaType>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QVector>

class QFont;

// Styled text for the printing engine: a sequence of runs, each with its character format
// (font, size, weight, colour, kern as letter spacing) and the paragraph format (alignment,
// tab stops) of the paragraphs that start inside it. "\n" separates paragraphs.
class PrinterAttributedString
{
public:
    struct Run
    {
        QString text;
        QTextCharFormat charFormat;
        QTextBlockFormat blockFormat;
        bool operator==(const Run &other) const = default;
    };

    PrinterAttributedString() = default;
    explicit PrinterAttributedString(const QString &text, const QTextCharFormat &charFormat = QTextCharFormat(),
                                     const QTextBlockFormat &blockFormat = QTextBlockFormat());

    // A character format of one font and one text colour, the usual attributes of a run.
    static QTextCharFormat charFormat(const QFont &font, const QColor &color = QColor(Qt::black));

    void append(const QString &text, const QTextCharFormat &charFormat = QTextCharFormat(),
                const QTextBlockFormat &blockFormat = QTextBlockFormat());
    void append(const PrinterAttributedString &other);

    QString string() const;
    int length() const { return m_length; }
    bool isEmpty() const { return m_length == 0; }
    const QVector<Run> &runs() const { return m_runs; }

    // The run that holds the character at `position` (0 <= position < length()).
    const Run &runAt(int position) const;
    // The characters [position, position + length) with their attributes.
    PrinterAttributedString mid(int position, int length = -1) const;
    // Replaces [position, position + length) by `text`, which takes the attributes of the
    // first replaced character.
    void replace(int position, int length, const QString &text);
    // Replaces [position, position + length) by `other`, keeping its attributes.
    void replace(int position, int length, const PrinterAttributedString &other);

    bool operator==(const PrinterAttributedString &other) const { return m_runs == other.m_runs; }

private:
    int runIndexAt(int position) const;

    QVector<Run> m_runs;
    int m_length = 0;
};

Q_DECLARE_METATYPE(PrinterAttributedString)
