#pragma once

#include <QString>
#include <QUrl>

class Document;
class QWidget;

// The panel that names an untitled archive. An answer waiting in PanelAnswers is taken first.
class SavePanel
{
public:
    // The place chosen, with the archive extension; empty when cancelled.
    static QUrl runForDocument(Document *document, QWidget *parent = nullptr);
    // The file name the panel proposes: the container's title, usable as one file name.
    static QString proposedFileName(const Document *document);
    // `path` with the ".kvtdoc" extension, added when missing.
    static QString withArchiveExtension(const QString &path);
};
