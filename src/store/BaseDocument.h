#pragma once

#include "store/DocumentError.h"

#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class FileWrapper;

// One document of the document architecture: a package on disk read and written as one tree
// of file wrappers. Subclasses read and build the tree; the base finds the package, writes the
// tree safely (PackageWriter) and keeps the document's place and type.
class BaseDocument : public QObject
{
    Q_OBJECT

public:
    enum class SaveOperation { Save, SaveAs, SaveTo, AutosaveInPlace };
    enum ChangeType { ChangeDone = 0, ChangeUndone = 1, ChangeCleared = 2 };
    using SaveCompletion = std::function<void(const std::optional<DocumentError> &error)>;
    using DidSave = std::function<void(BaseDocument *document, bool didSave)>;

    explicit BaseDocument(QObject *parent = nullptr);
    ~BaseDocument() override;

    // The package's place; empty while the document is untitled.
    QUrl fileURL() const { return m_fileURL; }
    void setFileURL(const QUrl &url);
    QString fileType() const { return m_fileType; }
    void setFileType(const QString &type) { m_fileType = type; }
    // The package's name without extension, a name set by setDisplayName(), or the draft
    // name while untitled.
    virtual QString displayName() const;
    virtual void setDisplayName(const QString &name);
    virtual QString defaultDraftName() const;

    // Reads the package at `url` into this document. False with `error` set (unless the
    // subclass refused the type without one).
    bool readFromURL(const QUrl &url, const QString &typeName, DocumentError *error);
    virtual bool readFromFileWrapper(const std::shared_ptr<FileWrapper> &wrapper, const QString &typeName,
                                     DocumentError *error) = 0;
    virtual std::shared_ptr<FileWrapper> fileWrapperOfType(const QString &typeName, DocumentError *error) = 0;

    // Builds the tree and writes it to `url`; Save and SaveAs make `url` the document's place.
    // The completion runs before this returns.
    virtual void saveToURL(const QUrl &url, const QString &typeName, SaveOperation operation,
                           const SaveCompletion &completion);
    // Saves in place; an untitled document asks the controller's save-location call-out for a
    // place first (no place: a cancelled error).
    void saveDocument(const SaveCompletion &completion = {});
    // Saves to a new place, which becomes the document's place.
    void saveDocumentAs(const QUrl &url, const SaveCompletion &completion = {});
    // The quit chain's save: `didSave` gets the document and whether it was saved.
    void saveDocumentWithDelegate(const DidSave &didSave);

    // The architecture's own change count; subclasses may keep their own instead.
    virtual void updateChangeCount(ChangeType change);
    bool isDocumentEdited() const { return m_changeCount != 0; }

    // Removes the document from the controller's list and deletes it later.
    void close();

    static bool autosavesInPlace() { return true; }
    static bool preservesVersions() { return true; }

signals:
    void fileURLChanged();

private:
    QUrl m_fileURL;
    QString m_fileType;
    QString m_displayName;
    int m_changeCount = 0;
};
