#pragma once

#include "store/DocumentError.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>

class OpenLockUserInterface;
class BaseDocument;

// The open documents of the application, in the order they were opened, and the recent
// documents (kept in the user defaults, most recent first). Opening reads a package and
// answers an error for the caller to show; the window side follows documentAdded().
class DocumentController : public QObject
{
    Q_OBJECT

public:
    using OpenCompletion =
        std::function<void(BaseDocument *document, bool wasAlreadyOpen, const std::optional<DocumentError> &error)>;
    using DocumentFactory = std::function<BaseDocument *()>;
    using SaveLocationProvider = std::function<QUrl(BaseDocument *document)>;

    static DocumentController *sharedDocumentController();

    QList<BaseDocument *> documents() const { return m_documents; }
    BaseDocument *documentForURL(const QUrl &url) const;

    QList<QUrl> recentDocumentURLs() const;
    void noteNewRecentDocumentURL(const QUrl &url);
    void clearRecentDocuments();
    static int maximumRecentDocumentCount() { return 10; }
    static QString recentDocumentsDefaultsKey() { return QStringLiteral("recentDocumentURLs"); }

    // The one document type.
    static QString defaultType();

    // Opens the package at `url`, or answers the document already open there. The completion
    // runs before this returns.
    void openDocumentWithContentsOfURL(const QUrl &url, bool display, const OpenCompletion &completion);
    // A new untitled document.
    BaseDocument *openUntitledDocumentAndDisplay(bool display);

    void addDocument(BaseDocument *document, bool display = false);
    // Takes the document off the list and deletes it later.
    void removeDocument(BaseDocument *document);

    // Makes the documents (a Document unless set).
    void setDocumentFactory(DocumentFactory factory);
    // The save panel: a place for an untitled document, or an empty URL when cancelled.
    void setSaveLocationProvider(SaveLocationProvider provider);
    // Who answers for an archive whose lock is held elsewhere; not owned.
    void setOpenLockUserInterface(OpenLockUserInterface *userInterface) { m_openLockUserInterface = userInterface; }
    OpenLockUserInterface *openLockUserInterface() const { return m_openLockUserInterface; }
    QUrl saveLocationForDocument(BaseDocument *document) const;

signals:
    void documentAdded(BaseDocument *document, bool display);
    void documentRemoved(BaseDocument *document);

private:
    DocumentController();
    BaseDocument *makeDocument() const;

    QList<BaseDocument *> m_documents;
    DocumentFactory m_factory;
    SaveLocationProvider m_saveLocationProvider;
    OpenLockUserInterface *m_openLockUserInterface = nullptr;
};
