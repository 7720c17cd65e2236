#pragma once

#include <QImage>
#include <QString>
#include <memory>
#include <optional>

namespace Poppler {
class Document;
}

// A PDF opened for reading its text and drawing its first page.
class PdfFile
{
public:
    explicit PdfFile(const QString &path);
    ~PdfFile();
    PdfFile(const PdfFile &) = delete;
    PdfFile &operator=(const PdfFile &) = delete;

    // False for a file that is no PDF, is damaged beyond repair or needs a password.
    bool isOpen() const;
    // The text of every page, pages separated by line breaks; nothing when the document
    // cannot be read or has no pages.
    std::optional<QString> text() const;
    // The same for the pages from `first` up to before `end`, with the line break before each
    // page but the document's first, so that the texts of consecutive ranges add up to text().
    QString textOfPages(int first, int end) const;
    int pageCount() const;
    // The first page at `dpi`, lowered as far as needed to stay within `maxPixels`.
    QImage renderFirstPage(double dpi, qint64 maxPixels) const;
    // The first page scaled so that its longer side is `maxSide` pixels.
    QImage renderFirstPageFitting(int maxSide) const;

private:
    QImage renderFirstPageAt(double dpiOrSide, qint64 maxPixels, bool fitting) const;

    std::unique_ptr<Poppler::Document> m_document;
};
