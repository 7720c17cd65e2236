#pragma once

#include "export/ExportUserInterface.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class Document;
class KalventoDocument;
class KalventoGroup;

// A small archive on disk, built with the store's own classes: groups of documents whose
// records are keyed archives sealed with the archive's integrity text, saved as a package and
// opened again, with an audit-log entry for every document.
class ExportArchive
{
public:
    struct File
    {
        QString name;
        QString slipNumber = {};
        QString extension = QStringLiteral("pdf");
        QString comment = {};
        QStringList tags = {};
        QDateTime fileDate = {};
        int group = 0;
        QString title = {};    // the name when empty
        QByteArray bytes = {}; // "bytes of <name>" when empty
    };

    explicit ExportArchive(const QList<File> &files, int groupCount = 1);
    ~ExportArchive();

    Document &document() { return *m_document; }
    QString packagePath() const { return m_packagePath; }
    // A folder beside the package for what the tests write.
    QString outputFolder() const;
    QList<std::shared_ptr<KalventoDocument>> documents() const;
    std::shared_ptr<KalventoDocument> documentNamed(const QString &name) const;
    std::shared_ptr<KalventoGroup> group(int index) const;
    QString recordPath(const QString &name) const;

    // Edits on disk: one byte of the stored bytes flipped, or the record's folder removed.
    void corrupt(const QString &name) const;
    void removeRecord(const QString &name) const;

    static QByteArray bytesOf(const File &file);

private:
    QTemporaryDir m_dir;
    QString m_packagePath;
    std::unique_ptr<Document> m_document;
};

// Answers the save panels in advance and records what the exports asked and showed.
class RecordingUserInterface : public ExportUserInterface
{
public:
    QString chooseFolder(const QString &title, const QString &proposedName) override;
    QString chooseSavePath(const QString &title, const QString &proposedName,
                           const QStringList &allowedFileTypes) override;
    void showAlert(const Alert &alert) override { alerts.append(alert); }
    void setBusy(bool busy) override { busyChanges.append(busy); }

    QString answer; // the empty text cancels
    int panelsShown = 0;
    QString panelTitle;
    QString proposedName;
    QStringList allowedFileTypes;
    QList<Alert> alerts;
    QList<bool> busyChanges;
};

// Whether this file system keeps user extended attributes (tmpfs without xattr support
// refuses them).
bool userExtendedAttributesWork(const QString &folder);

// The names in `folder`, sorted, hidden files included.
QStringList entriesOf(const QString &folder);
QByteArray contentsOf(const QString &path);
// The text of a PDF (one page, or all for 0) as pdftotext lays it out, with ligatures
// spelled out (the fonts print "fi" as one glyph).
QString pdfText(const QByteArray &pdf, int page = 0);

#include "platform/Clock.h"

#include <gtest/gtest.h>

// Tests of the exports run under a test clock, so the deferred tagging runs when they say.
class ExportTest : public ::testing::Test
{
protected:
    void SetUp() override { Clock::setCurrent(&m_clock); }
    void TearDown() override
    {
        runDeferredCalls();
        Clock::setCurrent(nullptr);
    }
    // Lets the main-queue calls of the next second run (the tagging is due 0.18 s later).
    void runDeferredCalls() { m_clock.advance(1); }

    TestClock m_clock;
};
