#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>

class Document;

// The integrity check of one archive as the document-info popover runs it: first the database
// seal, then the presence, readability and seal of every stored file record in document order,
// ending in one result text and, when anything failed, the integrity log file
// "~/Documents/Kalvento_Integrity_Log.txt" holding exactly the failure lines.
//
// The check runs on the shared serial queue and reports through synchronous hops to the main
// thread. It works on a snapshot of the record paths and seals taken on the main thread, and
// it reads the records from the package on disk. Several records are hashed at once; the log
// lines keep document order. Closing the archive cancels its checks: a cancelled check reports
// nothing and writes no log.
//
// The popover binds to the properties; every change of integrityString is copied at once into
// the Document's integrityString, also after the popover has gone.
class IntegrityValidation : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString integrityString READ integrityString WRITE setIntegrityString NOTIFY integrityStringChanged)
    Q_PROPERTY(bool isValidating READ isValidating WRITE setIsValidating NOTIFY isValidatingChanged)
    Q_PROPERTY(bool isDataInteger READ isDataInteger WRITE setIsDataInteger NOTIFY isDataIntegerChanged)

public:
    // What the check reads, taken on the main thread.
    struct Record
    {
        QString path; // package-relative, as the database has it
        QString seal;
    };
    struct Snapshot
    {
        QString packagePath;
        QString integrityText;
        std::optional<QByteArray> containerData; // a copy of its own
        std::optional<QString> companyString;
        bool databaseSealBroken = false; // as tested when the archive was read
        QList<Record> records;
    };
    struct Outcome
    {
        bool cancelled = false;
        bool failed = false;
        QString logText; // the failure lines; empty when nothing failed
    };

    explicit IntegrityValidation(Document *document, QObject *parent = nullptr);
    ~IntegrityValidation() override;

    Document *document() const { return m_document; }

    QString integrityString() const { return m_integrityString; }
    void setIntegrityString(const QString &text);
    bool isValidating() const { return m_isValidating; }
    void setIsValidating(bool value);
    bool isDataInteger() const { return m_isDataInteger; }
    void setIsDataInteger(bool value);

    // What the popover does once shown: isValidating YES, then the check of the container data
    // as read when the archive was opened.
    void startValidation();
    // Starts the check of `data` against the database seal. An archive whose settings do not
    // yet allow validation (a new one) shows "INTEGRITY_STRING_VALIDATING" and, 1.08 s later,
    // "INTEGRITY_STRING_NEW", and nothing is tested.
    void validateIntegrety(const std::optional<QByteArray> &data);

    // Lets the check run on `document` from now on: its settings' "validationPosssible" becomes
    // YES, by key-value setting (the archive is changed) before every closing save, by a plain
    // set when an archive read from a package gets its window.
    enum class MarkChange { Yes, No };
    static void setValidationPossible(Document &document, MarkChange mark = MarkChange::Yes);

    // Cancels every queued or running check of `document`.
    static void cancelChecks(const Document *document);

    // The check itself, on any thread.
    static Snapshot snapshot(const Document &document, const std::optional<QByteArray> &data);
    static Outcome check(const Snapshot &snapshot, const std::atomic<bool> *cancel = nullptr);
    // Records hashed at once.
    static int maximumHashingThreads();

    static QString integrityLogPath();
    // Replaces the log file with `text` as UTF-8, atomically. False with `error` set on failure.
    static bool writeIntegrityLog(const QString &text, QString *error);

signals:
    void integrityStringChanged();
    void isValidatingChanged();
    void isDataIntegerChanged();

private:
    struct Run;
    static void runCheck(const std::shared_ptr<Run> &run);
    static void show(Run &run, const QString &text, std::optional<bool> validating, std::optional<bool> integer);

    QPointer<Document> m_document;
    QString m_integrityString;
    bool m_isValidating = false;
    bool m_isDataInteger = false;
};
