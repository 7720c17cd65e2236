/*
 * Turns a document name into a free PDF path and draws scanned images into that file, one to a
 * page. freePath() cleans the name with fileNameFor() before it looks for a free number. write()
 * passes a drawing callback to AtomicFile::write(), and the resolution links image pixels to page
 * millimetres.
 */
#include "import/scanner/ScanPdf.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

// The length limit counts UTF-8 bytes, not characters: 130 letters "ä" take 260 bytes and are cut
// to 120.
QString ScanPdf::fileNameFor(const QString &documentName)
{
    QString name = documentName.trimmed();
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.remove(QChar(0));
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    // Room for " 999.pdf" within the 255 bytes a file name may have.
    while (name.toUtf8().size() > 240)
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("Scan") : name;
}

QString ScanPdf::freePath(const QString &folder, const QString &documentName)
{
    const QString base = QDir(folder).filePath(fileNameFor(documentName));
    QString path = base + QStringLiteral(".pdf");
    for (int number = 2; QFileInfo::exists(path); ++number)
        path = QStringLiteral("%1 %2.pdf").arg(base).arg(number);
    return path;
}

bool ScanPdf::write(const QList<QImage> &pages, int resolution, const QString &path, QString *error)
{
    if (pages.isEmpty()) {
        *error = QStringLiteral("no pages");
        return false;
    }
    // The fallback also keeps the page size below from dividing by zero.
    const int dpi = resolution > 0 ? resolution : 300;
    // Tells a painter that did not start from a file error, so that the caller gets the fitting
    // message.
    bool started = true;
    const auto render = [&](QIODevice &file) {
        QPdfWriter writer(&file);
        writer.setResolution(dpi);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(QStringLiteral("Kalvento"));
        const auto pageSizeOf = [dpi](const QImage &page) {
            // At 300 dpi, 2480 pixels are 2480 * 25.4 / 300, about 210 mm.
            return QPageSize(QSizeF(page.width() * 25.4 / dpi, page.height() * 25.4 / dpi), QPageSize::Millimeter);
        };
        writer.setPageSize(pageSizeOf(pages.first()));
        QPainter painter;
        if (!painter.begin(&writer)) {
            started = false;
            return false;
        }
        for (int index = 0; index < pages.size(); ++index) {
            if (index > 0) {
                // A new size applies from the next page on, so it is set before newPage().
                writer.setPageSize(pageSizeOf(pages[index]));
                writer.newPage();
            }
            painter.drawImage(QRect(0, 0, pages[index].width(), pages[index].height()), pages[index]);
        }
        painter.end();
        return true;
    };
    if (!AtomicFile::write(path, render, error)) {
        if (!started)
            *error = QStringLiteral("the PDF could not be started");
        return false;
    }
    return true;
}
