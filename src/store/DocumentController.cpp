/*
 * Keeps the list of open documents and the stored list of recent paths. Opening first looks for a
 * document already at the URL; otherwise a new one is made, read, and only after a successful read
 * added to the list and to the recent paths. Listeners follow the list through the added and
 * removed signals, and removal also ends the document's life.
 */
#include "store/DocumentController.h"

#include "platform/UserDefaults.h"
#include "store/BaseDocument.h"
#include "store/Document.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Gives two spellings of one local path the same text, so "/a/b/../c/" becomes "/a/c". Symbolic
// links are not resolved, so a link and its target count as different places.
QString normalised(const QUrl &url)
{
    return url.isLocalFile() ? QDir::cleanPath(QFileInfo(url.toLocalFile()).absoluteFilePath()) : url.toString();
}
} // namespace

DocumentController::DocumentController() = default;

DocumentController *DocumentController::sharedDocumentController()
{
    static DocumentController *controller = new DocumentController;
    return controller;
}

QString DocumentController::defaultType()
{
    return Document::typeName();
}

BaseDocument *DocumentController::documentForURL(const QUrl &url) const
{
    const QString wanted = normalised(url);
    // Untitled documents have an empty URL and are skipped; otherwise an empty `url` would match
    // the first of them.
    for (BaseDocument *document : m_documents)
        if (!document->fileURL().isEmpty() && normalised(document->fileURL()) == wanted)
            return document;
    return nullptr;
}

QList<QUrl> DocumentController::recentDocumentURLs() const
{
    QList<QUrl> urls;
    for (const QString &path : UserDefaults::stringListForKey(recentDocumentsDefaultsKey()))
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

void DocumentController::noteNewRecentDocumentURL(const QUrl &url)
{
    if (!url.isLocalFile())
        return;
    const QString path = normalised(url);
    QStringList paths = UserDefaults::stringListForKey(recentDocumentsDefaultsKey());
    // Removing the path before prepending it moves a known entry to the front instead of
    // duplicating it. With ten paths stored, an eleventh pushes out the last.
    paths.removeAll(path);
    paths.prepend(path);
    while (paths.size() > maximumRecentDocumentCount())
        paths.removeLast();
    UserDefaults::setValue(recentDocumentsDefaultsKey(), paths);
}

void DocumentController::clearRecentDocuments()
{
    UserDefaults::removeValue(recentDocumentsDefaultsKey());
}

void DocumentController::openDocumentWithContentsOfURL(const QUrl &url, bool display, const OpenCompletion &completion)
{
    if (BaseDocument *open = documentForURL(url)) {
        if (completion)
            completion(open, true, std::nullopt);
        return;
    }
    BaseDocument *document = makeDocument();
    // Filled in beforehand, so the caller still gets a reason if the read fails without setting
    // one.
    DocumentError error =
        DocumentError::archiveError(DocumentError::Reason::Missing, QStringLiteral("DOCUMENT_OPEN_ERROR."),
                                    QStringLiteral("DATABASE_MISSING_ALERT"), QString(), QStringLiteral("unreadable"));
    if (!document->readFromURL(url, defaultType(), &error)) {
        qWarning("Unable to open document: %s: %s", qPrintable(url.toString()), qPrintable(error.logText()));
        // Direct deletion is enough here: the document never joined the list and was never
        // announced.
        delete document;
        if (completion)
            completion(nullptr, false, error);
        return;
    }
    addDocument(document, display);
    noteNewRecentDocumentURL(url);
    if (completion)
        completion(document, false, std::nullopt);
}

BaseDocument *DocumentController::openUntitledDocumentAndDisplay(bool display)
{
    BaseDocument *document = makeDocument();
    // Set before adding, so that listeners to documentAdded() already see the type.
    document->setFileType(defaultType());
    addDocument(document, display);
    return document;
}

void DocumentController::addDocument(BaseDocument *document, bool display)
{
    if (!document || m_documents.contains(document))
        return;
    m_documents.append(document);
    emit documentAdded(document, display);
}

void DocumentController::removeDocument(BaseDocument *document)
{
    // A document not on the list is left alone, so a second call neither signals nor deletes
    // again.
    if (!m_documents.removeOne(document))
        return;
    emit documentRemoved(document);
    // Deferred to the event loop, so the pointer stays valid while directly connected listeners
    // and the caller finish.
    document->deleteLater();
}

void DocumentController::setDocumentFactory(DocumentFactory factory)
{
    m_factory = std::move(factory);
}

void DocumentController::setSaveLocationProvider(SaveLocationProvider provider)
{
    m_saveLocationProvider = std::move(provider);
}

QUrl DocumentController::saveLocationForDocument(BaseDocument *document) const
{
    return m_saveLocationProvider ? m_saveLocationProvider(document) : QUrl();
}

BaseDocument *DocumentController::makeDocument() const
{
    return m_factory ? m_factory() : new Document;
}
