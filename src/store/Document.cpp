/*
 * Reads an archive package into the model and builds the model back into a package. On reading,
 * the database is checked, the open lock is settled, and only then is the content taken over and
 * the lock written to disk. The wrapper tree from that read is kept, and later saves replace the
 * database in it and take out the folders of deleted records. Digests of the database file tell
 * whether the one on disk is still the one this window last read or wrote. Unsaved edits are
 * tracked by a flag of this class, not by the base's count.
 */
#include "store/Document.h"

#include "localisation/QXLocalizationDictionary.h"
#include "platform/Dispatch.h"
#include "platform/Host.h"
#include "platform/PanelAnswers.h"
#include "platform/UserInfo.h"
#include "platform/archive/KeyedArchiver.h"
#include "platform/archive/KeyedUnarchiver.h"
#include "store/AuditLog.h"
#include "store/DocumentController.h"
#include "store/DocumentSelectionLists.h"
#include "store/FileWrapper.h"
#include "store/KalventoContainer.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"
#include "store/KalventoPreferences.h"
#include "store/OpenLockUserInterface.h"
#include "store/Seal.h"

#include "store/FileOperations.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QtDebug>

namespace {
// The handler lives in a function-local static, made on first use, so it can be set before any
// document exists and is shared by them all.
Document::LockAlertHandler &lockAlertHandler()
{
    static Document::LockAlertHandler handler;
    return handler;
}

std::function<void()> &quitHandler()
{
    static std::function<void()> handler;
    return handler;
}

OpenLockUserInterface *openLockUserInterface()
{
    return DocumentController::sharedDocumentController()->openLockUserInterface();
}

// Lets a missing value pass; a value that is present must satisfy the test.
bool isNilOr(const PlistValue &value, bool (PlistValue::*test)() const)
{
    return value.isNil() || (value.*test)();
}
} // namespace

// m_string goes into both the seal check on reading and the sealing on saving, so the two have to
// use the same text. The type is set here because saving an untitled document passes it on before
// any read could have set it.
Document::Document(QObject *parent) : BaseDocument(parent), m_string(Seal::integrityText())
{
    setFileType(typeName());
}

Document::~Document() = default;

// Reading

bool Document::refuse(DocumentError *error, DocumentError::Reason reason, const QString &detail)
{
    // Any reason other than Missing shows the text for damage. The result is a fixed false, so
    // that each check can report and leave in one statement.
    const QString reasonKey = reason == DocumentError::Reason::Missing ? QStringLiteral("DATABASE_MISSING_ALERT")
                                                                       : QStringLiteral("DATABASE_DAMAGED_ALERT");
    if (error)
        *error =
            DocumentError::archiveError(reason, QStringLiteral("DOCUMENT_OPEN_ERROR."), reasonKey, QString(), detail);
    return false;
}

bool Document::readFromFileWrapper(const std::shared_ptr<FileWrapper> &wrapper, const QString &type,
                                   DocumentError *error)
{
    if (type != typeName())
        return false;
    const DocumentError::Reason missing = DocumentError::Reason::Missing;
    const DocumentError::Reason damaged = DocumentError::Reason::Damaged;
    // readFromURL() passes a null wrapper when nothing exists at the place, so that case counts as
    // a missing archive.
    if (!wrapper || !wrapper->isDirectory())
        return refuse(error, missing, QStringLiteral("the archive is not a folder"));
    const std::shared_ptr<FileWrapper> database = wrapper->fileWrapperNamed(databaseFileName());
    if (!database || !database->isRegularFile())
        return refuse(error, missing, QStringLiteral("no regular file \"%1\"").arg(databaseFileName()));

    // Held in memory, never mapped: another program may truncate or replace the file while the
    // archive is open.
    const QByteArray databaseBytes = database->regularFileContents();
    const PlistValue root = KeyedUnarchiver::unarchiveObjectWithData(databaseBytes);
    if (!root.isDictionary())
        return refuse(error, damaged, QStringLiteral("the database is no keyed archive of a dictionary"));

    const PlistValue version = root[QStringLiteral("db_version")];
    if (!isNilOr(version, &PlistValue::isNumber))
        return refuse(error, damaged, QStringLiteral("\"db_version\" is no number"));
    // Compared in single precision, the form in which a save writes the version: 2.0 passes, 2.1
    // is too new, and 2.00000001 narrows to 2.0 and passes.
    if (float(version.toReal()) > 2.0f) {
        if (error)
            *error = DocumentError::archiveError(DocumentError::Reason::TooNew, QStringLiteral("DOCUMENT_OPEN_ERROR."),
                                                 QStringLiteral("APP_VERSION_TOO_OLD_ALERT"),
                                                 QStringLiteral("PLEASE_UPDATE_TO_LATEST_HINT"),
                                                 QStringLiteral("\"db_version\" %1").arg(version.toReal()));
        return false;
    }

    // Everything is checked before anything is taken over: a database that does not hold what
    // this program writes is refused whole.
    const PlistValue kind = root[QStringLiteral("db_kind")];
    const PlistValue initialData = root[QStringLiteral("isInitialDataCreated")];
    const PlistValue alreadyOpen = root[QStringLiteral("isAlreadyOpen")];
    const PlistValue host = root[QStringLiteral("host")];
    const PlistValue companyData = root[QStringLiteral("companyData")];
    const PlistValue companyString = root[QStringLiteral("companyString")];
    const PlistValue preferencesValue = root[QStringLiteral("preferences")];
    const PlistValue indexDictionary = root[QStringLiteral("indexDictionary")];
    // Of the values tested here only companyData is required; the others may be missing. Types are
    // settled before the conversions below, which can then tell only missing from present.
    if (!isNilOr(kind, &PlistValue::isNumber) || !isNilOr(initialData, &PlistValue::isNumber) ||
        !isNilOr(alreadyOpen, &PlistValue::isNumber) || !isNilOr(host, &PlistValue::isString) ||
        !isNilOr(companyString, &PlistValue::isString) || !isNilOr(indexDictionary, &PlistValue::isDictionary) ||
        !companyData.isData())
        return refuse(error, damaged, QStringLiteral("a key of the database holds a value of the wrong type"));
    const PlistValue company = KeyedUnarchiver::unarchiveObjectWithData(companyData.data());
    if (!company.isDictionary())
        return refuse(error, damaged, QStringLiteral("\"companyData\" is no keyed archive of a dictionary"));
    const PlistValue containerValue = company[QStringLiteral("container")];
    const auto container = containerValue.toObject<KalventoContainer>();
    // A missing container is accepted and leaves the document without one, which is why code using
    // m_container tests it for null. One that is present must convert to its class and pass the
    // check of its whole graph.
    if (!containerValue.isNil() && !(container && container->isGraphWellFormed()))
        return refuse(error, damaged, QStringLiteral("the container or an object below it is malformed"));
    const auto preferences = preferencesValue.toObject<KalventoPreferences>();
    if (!preferencesValue.isNil() && !(preferences && preferences->isGraphWellFormed()))
        return refuse(error, damaged, QStringLiteral("the settings are malformed"));

    // Any number but 0 and 3 leaves the flag as it was. The flag has to be settled before the lock
    // step, because an archive of kind 3 opens without asking for the lock or taking it.
    const qint64 kindNumber = kind.toInteger();
    if (kindNumber == 0)
        m_isBrisvel = false;
    else if (kindNumber == 3)
        m_isBrisvel = true;

    // The lock fields as stored; the lock may take them over below.
    m_host = host.isString() ? std::optional<QString>(host.toString()) : std::nullopt;
    m_isAlreadyOpen = alreadyOpen.toBool();
    bool lockTaken = false;
    if (!m_isBrisvel && !applyOpenLock(root, &lockTaken, error)) {
        // When the opening is refused, nothing of the other computer's lock stays in this
        // document.
        m_host = std::nullopt;
        m_isAlreadyOpen = false;
        return false;
    }

    m_container = container;
    m_clientData = companyData;
    m_companyString = companyString.isString() ? std::optional<QString>(companyString.toString()) : std::nullopt;
    // The seal is tested over the stored bytes, not over a container archived again, since a new
    // archive need not give the same bytes. clientData() returns m_clientData, so this has to
    // follow the two assignments above. A mismatch does not stop the opening; it is only recorded.
    m_databaseSealBroken = !Seal::dataMatchesSeal(clientData(), m_companyString, m_string);
    m_preferences = preferences;
    m_indexDictionary = indexDictionary.toDictionary();
    m_isInitialDataCreated = initialData.toBool();
    m_documentFileWrapper = wrapper;
    // A digest left from an earlier read would make the next save look like a conflict, so it is
    // dropped first. A database wrapper without a disk path has no file to compare with, and the
    // document then stays without a digest.
    m_knownDatabaseDigest.reset();
    if (!database->diskPath().isEmpty())
        m_knownDatabaseDigest = databaseDigest(databaseBytes);
    // The lock goes to the disk at once, so that a second computer opening the archive now is
    // warned; the archive itself is not changed by being opened.
    m_isOpenLockPending = lockTaken && !(m_knownDatabaseDigest && writeOpenLock(root, wrapper->diskPath()));
    // Pending means that the lock was taken but is not on the disk, because there is no file to
    // write it to or because writing failed. The document is then marked as changed so that a save
    // carries the lock; without a window controller updateChangeCount() does nothing, and this
    // flag alone remembers it.
    if (m_isOpenLockPending)
        updateChangeCount(ChangeDone);
    return true;
}

QByteArray Document::databaseDigest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

bool Document::writeOpenLock(const PlistValue &root, const QString &packagePath)
{
    // Starts from the dictionary as it was read and sets only the lock keys. The companyData bytes
    // and their seal therefore still belong together, and keys this program does not know are
    // kept.
    PlistDictionary locked = root.toDictionary();
    locked.insert(QStringLiteral("isAlreadyOpen"), PlistValue(m_isAlreadyOpen));
    if (m_host)
        locked.insert(QStringLiteral("host"), PlistValue(*m_host));
    const QByteArray bytes = KeyedArchiver::archivedDataWithRootObject(PlistValue(locked, root.isMutable()));
    QString error;
    if (bytes.isEmpty() || !replaceDatabaseFile(packagePath, bytes, &error)) {
        // A read-only disk: the archive opens all the same, and the lock goes with the next save.
        qWarning("Cannot write the open lock of %s: %s", qPrintable(packagePath), qPrintable(error));
        return false;
    }
    // The file on disk is now this one. Keeping the digest of the bytes read would make the next
    // save report this document's own lock as a change by someone else.
    m_knownDatabaseDigest = databaseDigest(bytes);
    return true;
}

bool Document::replaceDatabaseFile(const QString &packagePath, const QByteArray &bytes, QString *error)
{
    const QString path = packagePath + QLatin1Char('/') + databaseFileName();
    // The temporary file lies in the package itself because a rename replaces a file in one step
    // only within a single file system. The random number keeps two writers from using the same
    // name.
    const QString temporary = packagePath + QStringLiteral("/.kvtsave-lock-") +
                              QString::number(QRandomGenerator::global()->generate64(), 36) + QLatin1Char('-') +
                              databaseFileName();
    // The complete file is renamed over the database, so a reader finds the old one or the new
    // one, never half of one. The order is fixed: && ends the sequence at the first step that
    // fails, so an incomplete temporary file is never moved into place.
    if (FileOperations::writeFile(temporary, bytes, error) && FileOperations::rename(temporary, path, error) &&
        FileOperations::syncDirectory(packagePath, error))
        return true;
    FileOperations::removeRecursively(temporary, nullptr);
    return false;
}

std::optional<DocumentError> Document::checkDatabaseUnchanged(const QUrl &url) const
{
    // Only a save over the package this window read (or last wrote) can overwrite someone else's.
    if (!m_knownDatabaseDigest || url != fileURL() || !url.isLocalFile())
        return std::nullopt;
    // A missing, unreadable or empty database gives an empty digest, which cannot equal the 32
    // bytes of a SHA-256, so it counts as changed too.
    if (diskDatabaseDigest(url) == *m_knownDatabaseDigest)
        return std::nullopt;
    return DocumentError::changedOnDisk();
}

QByteArray Document::diskDatabaseDigest(const QUrl &url)
{
    QFile file(url.toLocalFile() + QLatin1Char('/') + databaseFileName());
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    return bytes.isEmpty() ? QByteArray() : databaseDigest(bytes);
}

// There are three ways through. An archive not marked as open is taken at once, one already held
// under this computer's text opens with its lock unchanged, and for anything else the user
// decides. lockTaken is set only when the lock was newly taken, so the caller does not rewrite the
// database in the second case.
bool Document::applyOpenLock(const PlistValue &root, bool *lockTaken, DocumentError *error)
{
    const QString mine = thisComputerLockText();
    if (!root[QStringLiteral("isAlreadyOpen")].toBool()) {
        m_host = mine;
        m_isAlreadyOpen = true;
        *lockTaken = true;
        return true;
    }
    const PlistValue stored = root[QStringLiteral("host")];
    if (stored.isString() && stored.toString() == mine)
        return true;

    // All three texts go into one arg() call, which replaces in a single pass: a stored host that
    // contains "%3" is shown as it is instead of being filled in.
    const QString message =
        QStringLiteral("%1\"%2\"\n\n%3")
            .arg(localizedString(QStringLiteral("DOCUMENT_OPEN_CHECK_ALERT_PART_1")), stored.toString(),
                 localizedString(QStringLiteral("DOCUMENT_OPEN_CHECK_ALERT_PART_2")));
    DocumentError lockError{DocumentError::brannocDomain(),
                            DocumentError::brannocCode,
                            localizedString(QStringLiteral("Warning!")),
                            message,
                            QString(""),
                            DocumentError::Reason::LockRefused,
                            QStringLiteral("held by \"%1\"").arg(stored.toString())};
    // Set before the question is asked, so it is ready if the answer is to quit. After a take-over
    // it stays set although the result is true, so callers must go by the result and not by the
    // error.
    if (error)
        *error = lockError;

    const LockAlert alert{localizedString(QStringLiteral("Warning!")), message,
                          localizedString(QStringLiteral("Quit_App")),
                          localizedString(QStringLiteral("Continue\u2026"))};
    // An answer given in advance (tests) comes first; nobody to ask means no take-over.
    LockAnswer answer = LockAnswer::Quit;
    // Only a given answer of 1 takes the lock over; any other number quits. The shell is asked
    // before the handler, so a handler is reached only when no shell is registered.
    if (const std::optional<int> given = PanelAnswers::takeAlertAnswer())
        answer = *given == 1 ? LockAnswer::TakeOver : LockAnswer::Quit;
    else if (OpenLockUserInterface *userInterface = openLockUserInterface())
        answer = userInterface->askToTakeOverOpenLock(alert);
    else if (lockAlertHandler())
        answer = lockAlertHandler()(alert);
    if (answer == LockAnswer::Quit) {
        delayedQuit();
        return false;
    }
    m_host = mine;
    m_isAlreadyOpen = true;
    *lockTaken = true;
    return true;
}

void Document::setLockAlertHandler(LockAlertHandler handler)
{
    lockAlertHandler() = std::move(handler);
}

void Document::setQuitHandler(std::function<void()> handler)
{
    quitHandler() = std::move(handler);
}

QString Document::thisComputerLockText()
{
    // This text is both stored as the host and compared on opening, so another user on the same
    // computer is asked, and renaming the computer or the user makes an own lock look like someone
    // else's.
    return QStringLiteral("%1 (%2)").arg(Host::localizedName(), UserInfo::fullUserName());
}

void Document::delayedQuit()
{
    // The shell decides how the program ends; the handler is the seam of tests without one.
    if (OpenLockUserInterface *userInterface = openLockUserInterface()) {
        userInterface->delayedQuit();
        return;
    }
    // The handler is looked up when the delay is over, not now, so one set or removed in between
    // still counts.
    dispatchAfter(quitDelay, [] {
        if (quitHandler())
            quitHandler()();
    });
}

// Writing

std::shared_ptr<FileWrapper> Document::fileWrapperOfType(const QString &, DocumentError *error)
{
    // Set before the settings are archived below, so that the first database written already holds
    // it.
    if (m_preferences && !m_preferences->isFirstSaveDone())
        m_preferences->setIsFirstSaveDone(true);
    if (!m_documentFileWrapper)
        m_documentFileWrapper = FileWrapper::initDirectoryWithFileWrappers();
    // Both steps have to come before the database is built and the tree returned: the first puts
    // the selected rows into m_indexDictionary, which is archived below, and the second takes the
    // folders of deleted records out of the tree.
    saveSelectionIndexes();
    deleteFiles();

    // The container gets an archive of its own inside the database, so the seal covers exactly
    // these bytes. The lock, the settings and the selected rows lie outside it and can change
    // without breaking the seal.
    PlistDictionary company;
    if (m_container)
        company.insert(QStringLiteral("container"), PlistValue(m_container));
    // Archived once: these bytes are both stored and sealed.
    const QByteArray companyData = KeyedArchiver::archivedDataWithRootObject(PlistValue(company, false));

    PlistDictionary root;
    root.insert(QStringLiteral("db_version"), PlistValue::singleReal(2.0f));
    root.insert(QStringLiteral("db_kind"), PlistValue(qint64(0)));
    root.insert(QStringLiteral("isInitialDataCreated"), PlistValue(m_isInitialDataCreated));
    root.insert(QStringLiteral("isAlreadyOpen"), PlistValue(m_isAlreadyOpen));
    if (m_host)
        root.insert(QStringLiteral("host"), PlistValue(*m_host));
    root.insert(QStringLiteral("companyData"), PlistValue(companyData));
    if (const std::optional<QString> seal = Seal::sealOfData(companyData, m_string))
        root.insert(QStringLiteral("companyString"), PlistValue(*seal));
    if (m_preferences)
        root.insert(QStringLiteral("preferences"), PlistValue(m_preferences));
    root.insert(QStringLiteral("indexDictionary"), PlistValue(m_indexDictionary, true));
    const QByteArray database = KeyedArchiver::archivedDataWithRootObject(PlistValue(root, true));
    // An empty database would replace a good one with nothing.
    if (companyData.isEmpty() || database.isEmpty()) {
        if (error)
            *error = DocumentError::archiveError(
                DocumentError::Reason::SaveFailed, QStringLiteral("DOCUMENT_SAVE_ERROR."), QString(),
                QStringLiteral("DOCUMENT_SAVE_ERROR_HINT"), QStringLiteral("the database would be empty"));
        return nullptr;
    }

    // The tree's database is touched only after both archives are known to hold something, so a
    // failed build leaves the old one in place. The old entry goes first to free the name for the
    // new one.
    if (const std::shared_ptr<FileWrapper> old = m_documentFileWrapper->fileWrapperNamed(databaseFileName()))
        m_documentFileWrapper->removeFileWrapper(old);
    m_documentFileWrapper->addRegularFileWithContents(database, databaseFileName());
    // Not yet the known digest, because the tree exists only in memory at this point. saveToURL()
    // takes it over once the file is in place.
    m_writtenDatabaseDigest = databaseDigest(database);
    return m_documentFileWrapper;
}

// Puts a check for changes by others before the base's save and the bookkeeping after it. A
// conflict leaves through the same finish step as any other outcome, so the caller's completion
// runs in each case. SaveTo writes a copy, so the known digest keeps describing the document's own
// package.
void Document::saveToURL(const QUrl &url, const QString &type, SaveOperation operation,
                         const SaveCompletion &completion)
{
    // Checked before anything is built, so a conflict leaves both the package and the tree in
    // memory untouched.
    const std::optional<DocumentError> conflict = checkDatabaseUnchanged(url);
    auto finish = [this, completion, operation, url](const std::optional<DocumentError> &error) {
        if (m_preferences && !m_preferences->isFirstSaveDone())
            m_preferences->setIsFirstSaveDone(true);
        // A save that failed only while tidying up has still put its database in place.
        if (operation != SaveOperation::SaveTo && !m_writtenDatabaseDigest.isEmpty() &&
            (!error || (url.isLocalFile() && diskDatabaseDigest(url) == m_writtenDatabaseDigest)))
            m_knownDatabaseDigest = m_writtenDatabaseDigest;
        // Cleared after each attempt; otherwise a later one that ends before building a database
        // could take over this digest as its own.
        m_writtenDatabaseDigest.clear();
        if (!error)
            m_isOpenLockPending = false;
        // On an error the edited flag is left alone, so changes that did not reach the disk still
        // count as unsaved.
        if (error) {
            qWarning("ERROR SAVING: %s",
                     qPrintable(error->localizedDescription + QLatin1Char(' ') + error->localizedFailureReason));
        } else if (m_docWindowController) {
            m_isDirty = false;
            emit documentEditedChanged(false);
            // Deferred, so the completion below runs before the window is asked to lay out again.
            dispatchAfter(0, this, [this] { emit layoutTrafficLightsRequested(); });
        }
        if (completion)
            completion(error);
    };
    if (conflict) {
        finish(conflict);
        return;
    }
    BaseDocument::saveToURL(url, type, operation, finish);
}

// Model services

void Document::createInitialData()
{
    // No parents are set here, so setParents() has to follow before anything relies on them.
    m_container = std::make_shared<KalventoContainer>();
    m_preferences = std::make_shared<KalventoPreferences>();
    m_indexDictionary = PlistDictionary();
    m_isInitialDataCreated = true;
}

void Document::checkForFilesWrapper()
{
    if (!m_documentFileWrapper)
        m_documentFileWrapper = FileWrapper::initDirectoryWithFileWrappers();
    // The folder is added only when the tree has none, so calling this repeatedly keeps the
    // existing record folders.
    if (!m_documentFileWrapper->fileWrapperNamed(filesDirectoryName())) {
        std::shared_ptr<FileWrapper> files = FileWrapper::initDirectoryWithFileWrappers();
        files->setPreferredFilename(filesDirectoryName());
        m_documentFileWrapper->addFileWrapper(files);
    }
    // Looked up again on each call, since a read may have replaced m_documentFileWrapper and left
    // this pointer in the old tree.
    m_filesFileWrapper = m_documentFileWrapper->fileWrapperNamed(filesDirectoryName());
}

void Document::setParents()
{
    if (m_preferences)
        m_preferences->setParent(this);
    if (!m_container)
        return;
    // Ownership runs downwards through the shared pointers, while parents are handed over as plain
    // pointers. The function covers the groups and documents present now; those added later need
    // their parents set separately or by another call.
    m_container->setParent(this);
    for (const auto &group : m_container->groups()) {
        group->setParent(m_container.get());
        for (const auto &document : group->documents())
            document->setParent(group.get());
    }
}

void Document::deleteFiles()
{
    if (m_deleteIDSArray.isEmpty())
        return;
    checkForFilesWrapper();
    // A record folder that a remaining document still uses (two documents sharing a uniqueID
    // or a record path, in a damaged or crafted archive) stays.
    QSet<QString> referenced;
    const QString files = filesDirectoryName() + QLatin1Char('/');
    for (const auto &document : allDocuments()) {
        referenced.insert(document->uniqueID());
        for (const QString &path : {document->path(), document->iconPath()}) {
            // Cleaning comes first so that the folder found is the one the path really leads to.
            // If the files directory is "files", then "files/A1/../B2/x.png" becomes
            // "files/B2/x.png" and protects "B2", not "A1". A path outside the directory protects
            // nothing.
            const QString clean = QDir::cleanPath(path);
            if (clean.startsWith(files))
                referenced.insert(clean.mid(files.size()).section(QLatin1Char('/'), 0, 0));
        }
    }
    // The list is not emptied here. A name whose folder is already gone is not found and is
    // skipped, so going through the list again at the next save changes nothing.
    for (const QString &name : std::as_const(m_deleteIDSArray))
        if (!referenced.contains(name))
            if (const std::shared_ptr<FileWrapper> child = m_filesFileWrapper->fileWrapperNamed(name))
                m_filesFileWrapper->removeFileWrapper(child);
}

QList<std::shared_ptr<KalventoGroup>> Document::allGroups() const
{
    return m_container ? m_container->groups() : QList<std::shared_ptr<KalventoGroup>>();
}

QList<std::shared_ptr<KalventoDocument>> Document::allDocuments() const
{
    // Documents come group by group in the container's order, which decides the first one when two
    // share a uniqueID.
    QList<std::shared_ptr<KalventoDocument>> documents;
    for (const auto &group : allGroups())
        documents.append(group->documents());
    return documents;
}

QList<QVariantMap> Document::allFileKinds() const
{
    // The set gives each kind once but in no fixed order, so a caller that shows the kinds has to
    // sort them. Documents whose stored kind is no text are left out.
    QSet<QString> kinds;
    for (const auto &document : allDocuments()) {
        const PlistValue kind = document->storedValue(QStringLiteral("fileKind"));
        if (kind.isString())
            kinds.insert(kind.toString());
    }
    QList<QVariantMap> result;
    for (const QString &kind : std::as_const(kinds))
        result.append(QVariantMap{{QStringLiteral("fileKind"), kind}});
    return result;
}

void Document::saveSelectionIndexes()
{
    // Without selection lists both rows are saved as 0, the value setSelectionIndex() also falls
    // back to when a row is missing.
    const qint64 documents = m_selectionLists ? m_selectionLists->documentsSelectionIndex() : 0;
    const qint64 groups = m_selectionLists ? m_selectionLists->groupsSelectionIndex() : 0;
    m_indexDictionary.insert(QStringLiteral("documentsSelection"), PlistValue(documents));
    m_indexDictionary.insert(QStringLiteral("groupsSelection"), PlistValue(groups));
}

void Document::setSelectionIndex()
{
    if (!m_selectionLists)
        return;
    m_selectionLists->removeAllSelections();
    // The lists are tested again inside because they may have been detached during the 0.36
    // seconds.
    dispatchAfter(0.36, this, [this] {
        if (!m_selectionLists)
            return;
        m_selectionLists->selectGroupRow(m_indexDictionary.value(QStringLiteral("groupsSelection")).toInteger(0));
        m_selectionLists->selectDocumentRow(m_indexDictionary.value(QStringLiteral("documentsSelection")).toInteger(0));
    });
}

void Document::valuesChanged()
{
    updateChangeCount(ChangeDone);
}

void Document::updateChangeCount(ChangeType change)
{
    // The architecture's own count is never used; the archive keeps its own flag.
    if (!m_docWindowController)
        return;
    // Switched on the number because the base's enum names only 0 to 2. Undoing marks the document
    // as edited just as doing does: this is a flag, not a count, so undoing every change does not
    // bring back the unedited state.
    switch (int(change)) {
    case 0: // done
    case 1: // undone
    case 3: // read other contents
    case 5: // redone
        m_isDirty = true;
        emit documentEditedChanged(true);
        break;
    case 4: // autosaved
        m_isDirty = false;
        emit documentEditedChanged(false);
        break;
    default: // cleared, and any other kind: both marks stay as they are
        break;
    }
}

std::optional<QByteArray> Document::clientData() const
{
    // These are the bytes as read, not the current model: fileWrapperOfType() archives the
    // container afresh and does not update them. No value means that there is no data at all,
    // which differs from data of length zero.
    return m_clientData.isData() ? std::optional<QByteArray>(m_clientData.data()) : std::nullopt;
}

// Audit log

void Document::createLogObjectForDocument(const KalventoDocument &document, int logKind)
{
    // This function and the three after it only forward to AuditLog. Adding an entry does not mark
    // the document as changed, so a caller that needs the mark has to call valuesChanged() as
    // well.
    AuditLog::createLogObjectForDocument(*this, document, logKind);
}

std::shared_ptr<KalventoDocument> Document::itemForID(const QString &uniqueID) const
{
    return AuditLog::itemForID(*this, uniqueID);
}

DateFormatter Document::shortDateFormatter()
{
    return AuditLog::shortDateFormatter();
}

DateFormatter Document::mediumDateFormatter()
{
    return AuditLog::mediumDateFormatter();
}
