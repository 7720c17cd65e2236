#pragma once

#include "platform/archive/PlistValue.h"
#include "store/BaseDocument.h"
#include "store/DateFormatter.h"
#include "store/KalventoOwner.h"

#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class DocumentSelectionLists;
class FileWrapper;
class KalventoContainer;
class KalventoDocument;
class KalventoGroup;
class KalventoPreferences;

// One open archive: the model graph, the package's wrappers, the open lock and the seal
// fields. This is its model side; the window side lives with the window and reaches it
// through the plain window-side accessors and the signals below.
//
// Package: "Kalvento.kvtdb" (the database) and "Files" (one folder per stored record); any
// other child is kept and written back unchanged.
class Document : public BaseDocument, public KalventoOwner
{
    Q_OBJECT

public:
    enum class LockAnswer { Quit, TakeOver };
    struct LockAlert
    {
        QString messageText;     // "Warning!"
        QString informativeText; // who holds the lock
        QString quitButton;      // first button
        QString continueButton;  // second button
    };
    using LockAlertHandler = std::function<LockAnswer(const LockAlert &alert)>;

    explicit Document(QObject *parent = nullptr);
    ~Document() override;

    static QString typeName() { return QStringLiteral("Kalvento Document"); }
    static QString databaseFileName() { return QStringLiteral("Kalvento.kvtdb"); }
    static QString filesDirectoryName() { return QStringLiteral("Files"); }
    static bool canConcurrentlyReadDocumentsOfType(const QString &) { return false; }
    static QString windowNibName() { return QStringLiteral("Document"); }

    // Reading and writing the package.
    bool readFromFileWrapper(const std::shared_ptr<FileWrapper> &wrapper, const QString &typeName,
                             DocumentError *error) override;
    std::shared_ptr<FileWrapper> fileWrapperOfType(const QString &typeName, DocumentError *error) override;
    void saveToURL(const QUrl &url, const QString &typeName, SaveOperation operation,
                   const SaveCompletion &completion) override;

    // Model services.
    void createInitialData();
    void checkForFilesWrapper();
    void checkForFilesWrappers() { checkForFilesWrapper(); }
    void setParents();
    void deleteFiles();
    QList<std::shared_ptr<KalventoGroup>> allGroups() const;
    QList<std::shared_ptr<KalventoDocument>> allDocuments() const;
    // The distinct fileKinds of all documents as {"fileKind": kind}, in no particular order.
    QList<QVariantMap> allFileKinds() const;
    // Audit log (AuditLog): an entry for a document added (kind 0) or deleted (kind 1), the
    // document by uniqueID, and the log PDF's formatters.
    void createLogObjectForDocument(const KalventoDocument &document, int logKind);
    std::shared_ptr<KalventoDocument> itemForID(const QString &uniqueID) const;
    static DateFormatter shortDateFormatter();
    static DateFormatter mediumDateFormatter();
    void saveSelectionIndexes();
    void setSelectionIndex();
    void setSelectionLists(DocumentSelectionLists *lists) { m_selectionLists = lists; }

    // The end of the change climb: the archive is changed.
    void valuesChanged() override;
    Document *document() const override { return const_cast<Document *>(this); }
    // Sets isDirty and the window's edited mark, only while a window controller exists.
    void updateChangeCount(ChangeType change) override;

    // Open lock. The take-over question is answered by an answer given in advance
    // (PanelAnswers: 0 quit, 1 continue), else by the document controller's
    // OpenLockUserInterface (the shell), else by the alert handler; with none, the archive is
    // not taken over. Quitting goes to the same user interface; the handlers are test seams.
    static void setLockAlertHandler(LockAlertHandler handler);
    static void setQuitHandler(std::function<void()> handler);
    static constexpr double quitDelay = 0.35;
    // The reader took the lock but could not write it to the disk (read-only): the next save does.
    bool isOpenLockPending() const { return m_isOpenLockPending; }
    // This computer's lock text: "<computer's name> (<user's full name>)".
    static QString thisComputerLockText();
    // Asks the program to end 0.35 s from now.
    static void delayedQuit();

    // Model fields.
    std::shared_ptr<KalventoContainer> container() const { return m_container; }
    void setContainer(const std::shared_ptr<KalventoContainer> &container) { m_container = container; }
    std::shared_ptr<KalventoPreferences> preferences() const { return m_preferences; }
    void setPreferences(const std::shared_ptr<KalventoPreferences> &preferences) { m_preferences = preferences; }
    PlistDictionary indexDictionary() const { return m_indexDictionary; }
    void setIndexDictionary(const PlistDictionary &dictionary) { m_indexDictionary = dictionary; }
    std::shared_ptr<FileWrapper> documentFileWrapper() const { return m_documentFileWrapper; }
    void setDocumentFileWrapper(const std::shared_ptr<FileWrapper> &wrapper) { m_documentFileWrapper = wrapper; }
    std::shared_ptr<FileWrapper> filesFileWrapper() const { return m_filesFileWrapper; }
    void setFilesFileWrapper(const std::shared_ptr<FileWrapper> &wrapper) { m_filesFileWrapper = wrapper; }
    QStringList deleteIDSArray() const { return m_deleteIDSArray; }
    void setDeleteIDSArray(const QStringList &ids) { m_deleteIDSArray = ids; }
    bool isInitialDataCreated() const { return m_isInitialDataCreated; }
    void setIsInitialDataCreated(bool value) { m_isInitialDataCreated = value; }
    std::optional<QString> host() const { return m_host; }
    void setHost(const std::optional<QString> &host) { m_host = host; }
    bool isAlreadyOpen() const { return m_isAlreadyOpen; }
    void setIsAlreadyOpen(bool value) { m_isAlreadyOpen = value; }
    bool isBrisvel() const { return m_isBrisvel; }
    void setIsBrisvel(bool value) { m_isBrisvel = value; }
    // The container data exactly as read (nothing for a new archive).
    std::optional<QByteArray> clientData() const;
    std::optional<QString> companyString() const { return m_companyString; }
    // The container data read did not match its seal. Kept until the archive closes, since the
    // next save seals whatever the database holds now.
    bool isDatabaseSealBroken() const { return m_databaseSealBroken; }
    QString integrityString() const { return m_integrityString; }
    void setIntegrityString(const QString &text) { m_integrityString = text; }
    // The integrity text that seals are made with.
    QString string() const { return m_string; }
    void setString(const QString &text) { m_string = text; }
    bool isDataLoaded() const { return m_isDataLoaded; }
    void setIsDataLoaded(bool value) { m_isDataLoaded = value; }
    QUrl wrapperURL() const { return m_wrapperURL; }
    void setWrapperURL(const QUrl &url) { m_wrapperURL = url; }
    PlistDictionary kalventoDictionary() const { return m_kalventoDictionary; }
    void setKalventoDictionary(const PlistDictionary &dictionary) { m_kalventoDictionary = dictionary; }
    QString docLockFilePath() const { return m_docLockFilePath; }
    void setDocLockFilePath(const QString &path) { m_docLockFilePath = path; }
    bool isDebugging() const { return m_isDebugging; }
    void setIsDebugging(bool value) { m_isDebugging = value; }

    // Window-side fields: opaque here, owned by the window side.
    bool isDirty() const { return m_isDirty; }
    void setIsDirty(bool value) { m_isDirty = value; }
    bool isMainViewLoaded() const { return m_isMainViewLoaded; }
    void setIsMainViewLoaded(bool value) { m_isMainViewLoaded = value; }
    bool firstAnimationDone() const { return m_firstAnimationDone; }
    void setFirstAnimationDone(bool value) { m_firstAnimationDone = value; }
    QObject *docWindow() const { return m_docWindow; }
    void setDocWindow(QObject *object) { m_docWindow = object; }
    QObject *docWindowController() const { return m_docWindowController; }
    void setDocWindowController(QObject *object) { m_docWindowController = object; }
    QObject *prefsWindow() const { return m_prefsWindow; }
    void setPrefsWindow(QObject *object) { m_prefsWindow = object; }
    QObject *swappableBox() const { return m_swappableBox; }
    void setSwappableBox(QObject *object) { m_swappableBox = object; }
    QObject *titlebarView() const { return m_titlebarView; }
    void setTitlebarView(QObject *object) { m_titlebarView = object; }
    QObject *docView() const { return m_docView; }
    void setDocView(QObject *object) { m_docView = object; }
    QObject *oldView() const { return m_oldView; }
    void setOldView(QObject *object) { m_oldView = object; }
    QObject *viewToReturnTo() const { return m_viewToReturnTo; }
    void setViewToReturnTo(QObject *object) { m_viewToReturnTo = object; }
    QObject *welcomeView() const { return m_welcomeView; }
    void setWelcomeView(QObject *object) { m_welcomeView = object; }
    QObject *mainView() const { return m_mainView; }
    void setMainView(QObject *object) { m_mainView = object; }
    QObject *qxPopoverViewController() const { return m_qxPopoverViewController; }
    void setQxPopoverViewController(QObject *object) { m_qxPopoverViewController = object; }
    QObject *qxPopover() const { return m_qxPopover; }
    void setQxPopover(QObject *object) { m_qxPopover = object; }
    QObject *searchPopover() const { return m_searchPopover; }
    void setSearchPopover(QObject *object) { m_searchPopover = object; }
    QObject *scannerWindow() const { return m_scannerWindow; }
    void setScannerWindow(QObject *object) { m_scannerWindow = object; }

signals:
    // The window's edited mark.
    void documentEditedChanged(bool edited);
    // After a successful save with a window: the window lays out its title-bar buttons.
    void layoutTrafficLightsRequested();

private:
    bool refuse(DocumentError *error, DocumentError::Reason reason, const QString &detail);
    bool applyOpenLock(const PlistValue &root, bool *lockTaken, DocumentError *error);
    static QByteArray databaseDigest(const QByteArray &bytes);
    // Writes the database as read with this computer's lock fields.
    bool writeOpenLock(const PlistValue &root, const QString &packagePath);
    static bool replaceDatabaseFile(const QString &packagePath, const QByteArray &bytes, QString *error);
    // The changed-on-disk error when a save to `url` would overwrite a database that another
    // program or computer has written since this one read or wrote it.
    std::optional<DocumentError> checkDatabaseUnchanged(const QUrl &url) const;
    // The digest of the database inside the package at `url`; empty when there is none.
    static QByteArray diskDatabaseDigest(const QUrl &url);

    std::shared_ptr<KalventoContainer> m_container;
    std::shared_ptr<KalventoPreferences> m_preferences;
    PlistDictionary m_indexDictionary;
    std::shared_ptr<FileWrapper> m_documentFileWrapper;
    std::shared_ptr<FileWrapper> m_filesFileWrapper;
    QStringList m_deleteIDSArray;
    bool m_isInitialDataCreated = false;
    std::optional<QString> m_host;
    bool m_isAlreadyOpen = false;
    bool m_isBrisvel = false;
    PlistValue m_clientData;
    // The database on disk as this document last read or wrote it (nothing while untitled).
    std::optional<QByteArray> m_knownDatabaseDigest;
    QByteArray m_writtenDatabaseDigest;
    bool m_isOpenLockPending = false;
    std::optional<QString> m_companyString;
    bool m_databaseSealBroken = false;
    QString m_integrityString;
    QString m_string;
    bool m_isDataLoaded = false;
    QUrl m_wrapperURL;
    PlistDictionary m_kalventoDictionary;
    QString m_docLockFilePath;
    bool m_isDebugging = false;

    DocumentSelectionLists *m_selectionLists = nullptr;
    bool m_isDirty = false;
    bool m_isMainViewLoaded = false;
    bool m_firstAnimationDone = false;
    QPointer<QObject> m_docWindow;
    QPointer<QObject> m_docWindowController;
    QPointer<QObject> m_prefsWindow;
    QPointer<QObject> m_swappableBox;
    QPointer<QObject> m_titlebarView;
    QPointer<QObject> m_docView;
    QPointer<QObject> m_oldView;
    QPointer<QObject> m_viewToReturnTo;
    QPointer<QObject> m_welcomeView;
    QPointer<QObject> m_mainView;
    QPointer<QObject> m_qxPopoverViewController;
    QPointer<QObject> m_qxPopover;
    QPointer<QObject> m_searchPopover;
    QPointer<QObject> m_scannerWindow;
};
