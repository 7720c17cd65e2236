/*
 * Gives archive tests a temporary folder, fixed computer and user names, and helpers that build,
 * open, save and alter an archive on disk. A test typically calls makeArchive, may change stored
 * keys with editDatabase, and then reads the package with open. The names, the queued panel
 * answers and the lock alert handler are static state shared between tests, so set-up and
 * tear-down have to stay in step. The save helpers read the result right after the call and so
 * depend on the completion callback having run by then.
 */
#pragma once

#include "PackageSnapshot.h"
#include "platform/Host.h"
#include "platform/PanelAnswers.h"
#include "platform/UserInfo.h"
#include "platform/archive/KeyedArchiver.h"
#include "platform/archive/KeyedUnarchiver.h"
#include "store/Document.h"
#include "store/DocumentController.h"
#include "store/FileWrapper.h"
#include "store/KalventoContainer.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"
#include "store/KalventoLogObject.h"
#include "store/KalventoPreferences.h"

#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

// A Document that counts the change marks the reader makes (no window exists then).
class CountingDocument : public Document
{
public:
    // Counts the call and then passes it on, so the normal change handling still takes place.
    void updateChangeCount(ChangeType change) override
    {
        ++changeMarks;
        Document::updateChangeCount(change);
    }
    // Marks made while a test prepares its data count too; a test that needs an exact number sets
    // this back to 0 first.
    int changeMarks = 0;
};

// Temporary folder, this computer and user as the lock sees them, and no answers left over.
class ArchiveTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        Host::setLocalizedNameOverride(QStringLiteral("Office-PC"));
        UserInfo::setFullUserNameOverride(QStringLiteral("Erika Muster"));
        PanelAnswers::clear();
    }
    void TearDown() override
    {
        // These settings outlive the fixture object, so leaving one out would carry it into the
        // next test.
        Host::setLocalizedNameOverride(QString());
        UserInfo::setFullUserNameOverride(QString());
        Document::setLockAlertHandler({});
        PanelAnswers::clear();
    }

    QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    // Must match the two names given in SetUp, in the form "computer (user)".
    static QString myLockText() { return QStringLiteral("Office-PC (Erika Muster)"); }

    // A saved archive: one group with `documents` documents, each with its record folder, and
    // one log entry. Answers the uniqueIDs of the documents.
    QStringList makeArchive(const QString &package, int documents = 2)
    {
        Document document;
        document.createInitialData();
        // Prepares the files wrapper before record folders are added to it.
        document.checkForFilesWrapper();
        auto group = std::make_shared<KalventoGroup>();
        group->setGroupTitle(QStringLiteral("Invoices 2024"));
        QList<std::shared_ptr<KalventoDocument>> list;
        QStringList ids;
        for (int i = 0; i < documents; ++i) {
            auto record = std::make_shared<KalventoDocument>();
            record->setName(QStringLiteral("Invoice%1").arg(i));
            record->setTitle(record->name());
            // The stored path mirrors the folder that addRecordFolder creates: the unique ID as
            // folder name, then the file name.
            record->setPath(QStringLiteral("Files/%1/%2").arg(record->uniqueID(), record->name()));
            // Even indexes become images and odd ones PDF documents, so the default of two
            // documents has one of each.
            record->setFileKind(i % 2 ? QStringLiteral("PDF document") : QStringLiteral("Image"));
            addRecordFolder(document, record->uniqueID(), record->name(),
                            QByteArray("record ") + QByteArray::number(i));
            list.append(record);
            ids.append(record->uniqueID());
        }
        group->setDocuments(list);
        auto log = std::make_shared<KalventoLogObject>();
        // With no documents value(0) gives an empty string, where first() would not be allowed.
        log->setObjectUniqueID(ids.value(0));
        log->setLogText(QStringLiteral("added"));
        document.container()->setGroups({group});
        document.container()->setLogs({log});
        bool saved = false;
        document.saveDocumentAs(QUrl::fromLocalFile(package),
                                [&](const std::optional<DocumentError> &error) { saved = !error; });
        // An ASSERT macro cannot be used here because the function returns a value, so a failed
        // save is recorded and the IDs are still returned.
        EXPECT_TRUE(saved);
        return ids;
    }

    // Adds a folder named after the record with two files in it: the given bytes under the name,
    // and a ".png" beside it whose content is just the text "png", not an image.
    static void addRecordFolder(Document &document, const QString &id, const QString &name, const QByteArray &bytes)
    {
        document.checkForFilesWrapper();
        auto folder = FileWrapper::initDirectoryWithFileWrappers();
        folder->setPreferredFilename(id);
        folder->addRegularFileWithContents(bytes, name);
        folder->addRegularFileWithContents("png", name + QStringLiteral(".png"));
        document.filesFileWrapper()->addFileWrapper(folder);
    }

    static PlistValue readDatabase(const QString &package)
    {
        return KeyedUnarchiver::unarchiveObjectWithFile(package + QStringLiteral("/Kalvento.kvtdb"));
    }
    static void writeDatabase(const QString &package, const PlistDictionary &root)
    {
        writeTestFile(package + QStringLiteral("/Kalvento.kvtdb"),
                      KeyedArchiver::archivedDataWithRootObject(PlistValue(root, true)));
    }
    // Changes keys of a saved archive's database.
    static void editDatabase(const QString &package, const std::function<void(PlistDictionary &)> &edit)
    {
        // The edit works on a dictionary in memory; nothing changes on disk until the whole root
        // is written back.
        PlistDictionary root = readDatabase(package).toDictionary();
        edit(root);
        writeDatabase(package, root);
    }

    // Opens a package as the document controller would; nothing on failure.
    static std::unique_ptr<CountingDocument> open(const QString &package, DocumentError *error = nullptr)
    {
        auto document = std::make_unique<CountingDocument>();
        // Takes the error when the caller passed no pointer, so the read has somewhere to report
        // it in both cases.
        DocumentError ignored;
        if (!document->readFromURL(QUrl::fromLocalFile(package), Document::typeName(), error ? error : &ignored))
            return nullptr;
        return document;
    }

    static std::optional<DocumentError> save(Document &document)
    {
        // Starts out as an error, so a callback that never ran counts as a failed save. An empty
        // optional therefore means that success was reported.
        std::optional<DocumentError> result = DocumentError();
        document.saveDocument([&](const std::optional<DocumentError> &error) { result = error; });
        return result;
    }

    QTemporaryDir m_dir;
};
