/*
 * Carries a document between its package on disk and memory. Reading resolves the chosen place,
 * hands the tree of file wrappers to the subclass and only then takes over place and type; saving
 * asks the subclass for a tree, writes it and then settles place and type according to the
 * operation. The saving entry points all end in the virtual saveToURL(), so a subclass that
 * overrides it sees each of them. The change count is independent of this: a save here does not
 * reset it.
 */
#include "store/BaseDocument.h"

#include "localisation/QXLocalizationDictionary.h"
#include "store/DocumentController.h"
#include "store/FileWrapper.h"
#include "store/PackageWriter.h"

#include <QFileInfo>
#include <QtDebug>

BaseDocument::BaseDocument(QObject *parent) : QObject(parent) {}

BaseDocument::~BaseDocument() = default;

void BaseDocument::setFileURL(const QUrl &url)
{
    // Setting the same place again emits nothing, so listeners hear only of real changes.
    if (url == m_fileURL)
        return;
    m_fileURL = url;
    emit fileURLChanged();
}

QString BaseDocument::displayName() const
{
    if (!m_displayName.isEmpty())
        return m_displayName;
    // completeBaseName() drops only the last extension: "a.b.c" shows as "a.b".
    if (m_fileURL.isLocalFile())
        return QFileInfo(m_fileURL.toLocalFile()).completeBaseName();
    return defaultDraftName();
}

void BaseDocument::setDisplayName(const QString &name)
{
    m_displayName = name;
}

QString BaseDocument::defaultDraftName() const
{
    return localizedString(QStringLiteral("Untitled"));
}

bool BaseDocument::readFromURL(const QUrl &url, const QString &typeName, DocumentError *error)
{
    // A save interrupted on a file system without an atomic exchange is put right first.
    if (url.isLocalFile())
        PackageWriter::recoverInterruptedSave(QFileInfo(url.toLocalFile()).absoluteFilePath());
    // The place the user chose may be a link to the package; what is inside it is never followed.
    const QString canonical = url.isLocalFile() ? QFileInfo(url.toLocalFile()).canonicalFilePath() : QString();
    // When the chosen place is a link, the package it leads to has a path of its own, so recovery
    // runs for that one too. canonicalFilePath() is empty when nothing exists at the path, so it
    // is asked only after the first recovery has had its turn.
    if (!canonical.isEmpty())
        PackageWriter::recoverInterruptedSave(canonical);
    const std::shared_ptr<FileWrapper> wrapper =
        canonical.isEmpty() ? std::shared_ptr<FileWrapper>() : FileWrapper::initWithPath(canonical);
    if (!readFromFileWrapper(wrapper, typeName, error))
        return false;
    // Place and type change only after a successful read; a failed one leaves both as they were.
    setFileURL(url);
    setFileType(typeName);
    return true;
}

void BaseDocument::saveToURL(const QUrl &url, const QString &typeName, SaveOperation operation,
                             const SaveCompletion &completion)
{
    auto finish = [&](const std::optional<DocumentError> &error) {
        if (completion)
            completion(error);
    };
    DocumentError error;
    const std::shared_ptr<FileWrapper> wrapper = fileWrapperOfType(typeName, &error);
    if (!wrapper) {
        finish(error);
        return;
    }
    QString reason;
    if (!url.isLocalFile() || !wrapper->writeToPath(url.toLocalFile(), &reason)) {
        DocumentError saveError = DocumentError::archiveError(
            DocumentError::Reason::SaveFailed, QStringLiteral("DOCUMENT_SAVE_ERROR."), QString(),
            QStringLiteral("DOCUMENT_SAVE_ERROR_HINT"),
            url.isLocalFile() ? QStringLiteral("writing \"%1\" failed").arg(url.toLocalFile())
                              : QStringLiteral("\"%1\" is no local file").arg(url.toString()));
        saveError.localizedFailureReason = reason;
        qWarning("Unable to save document: %s", qPrintable(saveError.logText()));
        finish(saveError);
        return;
    }
    if (operation == SaveOperation::Save || operation == SaveOperation::SaveAs ||
        operation == SaveOperation::AutosaveInPlace) {
        // Compared before setFileURL(), which would make both sides equal.
        const bool moved = url != m_fileURL;
        setFileURL(url);
        setFileType(typeName);
        if (moved)
            DocumentController::sharedDocumentController()->noteNewRecentDocumentURL(url);
    }
    finish(std::nullopt);
}

void BaseDocument::saveDocument(const SaveCompletion &completion)
{
    if (m_fileURL.isValid() && !m_fileURL.isEmpty()) {
        saveToURL(m_fileURL, m_fileType, SaveOperation::Save, completion);
        return;
    }
    const QUrl place = DocumentController::sharedDocumentController()->saveLocationForDocument(this);
    if (place.isEmpty()) {
        if (completion)
            completion(DocumentError::userCancelled());
        return;
    }
    saveToURL(place, m_fileType, SaveOperation::SaveAs, completion);
}

void BaseDocument::saveDocumentAs(const QUrl &url, const SaveCompletion &completion)
{
    saveToURL(url, m_fileType, SaveOperation::SaveAs, completion);
}

void BaseDocument::saveDocumentWithDelegate(const DidSave &didSave)
{
    // A cancelled choice of place arrives here as an error too, so the delegate gets false for it.
    saveDocument([this, didSave](const std::optional<DocumentError> &error) {
        if (didSave)
            didSave(this, !error.has_value());
    });
}

void BaseDocument::updateChangeCount(ChangeType change)
{
    // The count may go below zero: one undo after a clear gives -1, which still reads as edited
    // because isDocumentEdited() tests for non-zero.
    switch (change) {
    case ChangeDone:
        ++m_changeCount;
        break;
    case ChangeUndone:
        --m_changeCount;
        break;
    case ChangeCleared:
        m_changeCount = 0;
        break;
    }
}

void BaseDocument::close()
{
    DocumentController::sharedDocumentController()->removeDocument(this);
}
