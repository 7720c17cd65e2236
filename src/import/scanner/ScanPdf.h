#pragma once

#include <QImage>
#include <QList>
#include <QString>

// Scanned pages written as one PDF, each page the size of its scan.
class ScanPdf
{
public:
    // A file name from the document name: no folders, no leading dot, never empty.
    static QString fileNameFor(const QString &documentName);
    // `folder`/`name`.pdf, or "name 2.pdf" and so on when that is taken.
    static QString freePath(const QString &folder, const QString &documentName);
    // Writes the whole file or nothing: an error leaves no file behind.
    static bool write(const QList<QImage> &pages, int resolution, const QString &path, QString *error);
};
