/*
 * Writes the given PDF bytes to a file in a temporary directory, then answers each question by
 * starting a poppler tool on that file. The queries funnel through run, and most of them parse the
 * text it returns. Nothing is cached, so asking twice starts two processes. The directory is a
 * member, so the PDF and the rendered pages vanish with the probe.
 */
#include "PdfProbe.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

// m_path is built from m_dir, which works because the header declares m_dir first.
PdfProbe::PdfProbe(const QByteArray &pdf) : m_path(m_dir.filePath(QStringLiteral("probe.pdf")))
{
    // The file is local so that it is closed, and its bytes flushed, before a tool opens the path.
    QFile file(m_path);
    if (file.open(QIODevice::WriteOnly))
        file.write(pdf);
}

// Blocks for up to 60 seconds. A program that cannot be started yields an empty string, and a
// crashed one reports -1 through exitCode.
QString PdfProbe::run(const QString &program, const QStringList &arguments, int *exitCode)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString PdfProbe::info(const QString &field) const
{
    const QString output = run(QStringLiteral("pdfinfo"), {m_path});
    // Multiline mode lets ^ and $ match at each line, so "Pages: 3" is found anywhere in the
    // output and gives "3".
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(QRegularExpression::escape(field)),
                                  QRegularExpression::MultilineOption);
    const auto match = line.match(output);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

int PdfProbe::pageCount() const
{
    bool ok = false;
    // An empty answer from info does not convert, which turns a failed pdfinfo into -1.
    const int count = info(QStringLiteral("Pages")).toInt(&ok);
    return ok ? count : -1;
}

QString PdfProbe::pageSize() const
{
    // "595 x 842 pts (A4)": the numbers and unit only.
    const QString size = info(QStringLiteral("Page size"));
    return size.section(QStringLiteral(" pts"), 0, 0) + QStringLiteral(" pts");
}

QString PdfProbe::text(int page) const
{
    QStringList arguments;
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    // The dash sends the text to standard output, where run collects it.
    arguments << m_path << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), arguments);
}

QVector<PdfProbe::Word> PdfProbe::words() const
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), m_path, QStringLiteral("-")});
    // One pattern matches both page tags and words, so a single pass in document order can count
    // pages as it goes.
    static const QRegularExpression token(
        QStringLiteral("<page |<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" "
                       "yMax=\"([-\\d.]+)\">([^<]*)</word>"));
    QVector<Word> result;
    int page = 0;
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        if (match.captured(0) == QLatin1String("<page ")) {
            ++page;
            continue;
        }
        const double x0 = match.captured(1).toDouble();
        const double y0 = match.captured(2).toDouble();
        QString text = match.captured(5);
        // The ampersand comes last: "&amp;lt;" must end as "&lt;", not as "<".
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        result.append(Word{
            page, text, QRectF(QPointF(x0, y0), QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()))});
    }
    return result;
}

PdfProbe::Word PdfProbe::word(const QString &text, int page) const
{
    for (const Word &word : words()) {
        if (word.text == text && (page == 0 || word.page == page))
            return word;
    }
    // No match gives a Word with page 0 and an empty box.
    return Word{};
}

QStringList PdfProbe::fontNames() const
{
    // Skip the two header lines; the name is the first column, without the subset prefix.
    const QStringList lines = run(QStringLiteral("pdffonts"), {m_path}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList names;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        QString name = lines[i].section(QLatin1Char(' '), 0, 0);
        // "ABCDEF+Name" becomes "Name"; a name without a plus stays whole.
        names.append(name.section(QLatin1Char('+'), -1));
    }
    return names;
}

QStringList PdfProbe::images() const
{
    const QStringList lines = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), m_path})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList sizes;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        // Collapsing the padding first keeps the column indexes stable: 3 is the width, 4 the
        // height.
        const QStringList columns = lines[i].simplified().split(QLatin1Char(' '));
        if (columns.size() > 4)
            sizes.append(columns[3] + QStringLiteral(" x ") + columns[4]);
    }
    return sizes;
}

QString PdfProbe::renderPng(int page, int dpi) const
{
    const QString prefix = m_dir.filePath(QStringLiteral("page%1").arg(page));
    // With -singlefile the tool adds no page number to the name, so the returned path is exact.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                     QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                     QString::number(page), QStringLiteral("-singlefile"), m_path, prefix});
    return prefix + QStringLiteral(".png");
}
