#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

// Looks into a PDF with poppler's command-line tools, as a reader of the file would.
class PdfProbe
{
public:
    struct Word
    {
        int page = 0; // 1-based
        QString text;
        QRectF box; // points, origin at the page's top-left corner
    };

    explicit PdfProbe(const QByteArray &pdf);

    QString path() const { return m_path; }
    // pdfinfo's "Pages:" and "Page size:" lines ("595 x 842 pts"); -1 / empty when it fails.
    int pageCount() const;
    QString pageSize() const;
    // The text of one page (1-based), or of all pages for 0.
    QString text(int page = 0) const;
    QVector<Word> words() const;
    // The first word that equals `text` (on `page` when given).
    Word word(const QString &text, int page = 0) const;
    QStringList fontNames() const;
    // pdfimages -list: one "width x height" per image.
    QStringList images() const;
    // The page rendered as a PNG at `dpi`, written beside the PDF; its path.
    QString renderPng(int page, int dpi) const;

    static QString run(const QString &program, const QStringList &arguments, int *exitCode = nullptr);

private:
    QString info(const QString &field) const;

    QTemporaryDir m_dir;
    QString m_path;
};
