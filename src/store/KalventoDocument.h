/*
 * Gives typed access to values that the base class keeps by number. The accessors of stored fields
 * pass a fixed index that stands for a row of fieldTable(), so table and indices must change
 * together. A setter stores through the base, which sends the field's signal and then calls
 * fieldChanged() for whatever depends on it. Locations, images, file bytes and log text are not
 * stored: they are worked out on request from the fields, the owner and the files on disk.
 */
#pragma once

#include "store/DateFormatter.h"
#include "store/KalventoDatabaseObject.h"

#include <QByteArray>
#include <QImage>
#include <QUrl>
#include <optional>

class KalventoGroup;

// One archived file: its texts, dates, size, colour tag, lock, the seal of its stored record
// (`string`) and the package-relative paths of the record and its thumbnail. Its owner is its
// group.
class KalventoDocument : public KalventoDatabaseObject
{
    Q_OBJECT
    Q_PROPERTY(QDateTime fileDate READ fileDate WRITE setFileDate NOTIFY fileDateChanged)
    Q_PROPERTY(
        QDateTime modificationDate READ modificationDate WRITE setModificationDate NOTIFY modificationDateChanged)
    Q_PROPERTY(QString string READ string WRITE setString NOTIFY stringChanged)
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QString iconPath READ iconPath WRITE setIconPath NOTIFY iconPathChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString extension READ extension WRITE setExtension NOTIFY extensionChanged)
    Q_PROPERTY(QString fileKind READ fileKind WRITE setFileKind NOTIFY fileKindChanged)
    Q_PROPERTY(QString fileType READ fileType WRITE setFileType NOTIFY fileTypeChanged)
    Q_PROPERTY(QString slipNumber READ slipNumber WRITE setSlipNumber NOTIFY slipNumberChanged)
    Q_PROPERTY(QString contentString READ contentString WRITE setContentString NOTIFY contentStringChanged)
    Q_PROPERTY(double fileSize READ fileSize WRITE setFileSize NOTIFY fileSizeChanged)
    Q_PROPERTY(QString comment READ comment WRITE setComment NOTIFY commentChanged)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged)
    Q_PROPERTY(QDateTime dateAdded READ dateAdded WRITE setDateAdded NOTIFY dateAddedChanged)
    Q_PROPERTY(int documentColorTag READ documentColorTag WRITE setDocumentColorTag NOTIFY documentColorTagChanged)
    Q_PROPERTY(bool isLocked READ isLocked WRITE setIsLocked NOTIFY isLockedChanged)
    Q_PROPERTY(QStringList tags READ tags WRITE setTags NOTIFY tagsChanged)
    Q_PROPERTY(QString fileID READ fileID WRITE setFileID NOTIFY fileIDChanged)
    Q_PROPERTY(bool isFileLocked READ isFileLocked NOTIFY isFileLockedChanged)
    Q_PROPERTY(QString extensionUppercase READ extensionUppercase NOTIFY extensionChanged)
    Q_PROPERTY(QString tagsAsString READ tagsAsString NOTIFY tagsChanged)
    Q_PROPERTY(QString shortFileDate READ shortFileDate NOTIFY shortFileDateChanged)

public:
    // A new document with the defaults; the import fills it in.
    KalventoDocument();

    // Runs from this class up to NSObject; the first name is the one the decoder is registered
    // under.
    QStringList archiveClassChain() const override;
    static const std::vector<Field> &fieldTable();
    // Leaves all fields nil instead of setting defaults, so a key missing from an old archive
    // stays recognisable as missing.
    static std::shared_ptr<KalventoDocument> createForDecoding();

    // Rows 0 and 1, uniqueID and creationDate, are served by the base, so the indices start at 2
    // here. The compiler cannot check them: a wrong index of the same kind would quietly read
    // another field.
    QDateTime fileDate() const { return date(2); }
    void setFileDate(const QDateTime &value) { setFieldValue(2, value); }
    QDateTime modificationDate() const { return date(3); }
    void setModificationDate(const QDateTime &value) { setFieldValue(3, value); }
    // Handed to the record test together with the owner's string, so it has to change along with
    // the stored record.
    QString string() const { return text(4); }
    void setString(const QString &value) { setFieldValue(4, value); }
    QString path() const { return text(5); }
    void setPath(const QString &value) { setFieldValue(5, value); }
    QString iconPath() const { return text(6); }
    void setIconPath(const QString &value) { setFieldValue(6, value); }
    QString name() const { return text(7); }
    void setName(const QString &value) { setFieldValue(7, value); }
    QString title() const { return text(8); }
    void setTitle(const QString &value) { setFieldValue(8, value); }
    QString extension() const { return text(9); }
    void setExtension(const QString &value) { setFieldValue(9, value); }
    QString fileKind() const { return text(10); }
    void setFileKind(const QString &value) { setFieldValue(10, value); }
    QString fileType() const { return text(11); }
    void setFileType(const QString &value) { setFieldValue(11, value); }
    QString slipNumber() const { return text(12); }
    void setSlipNumber(const QString &value) { setFieldValue(12, value); }
    QString contentString() const { return text(13); }
    void setContentString(const QString &value) { setFieldValue(13, value); }
    double fileSize() const { return real(14); }
    void setFileSize(double value) { setFieldValue(14, value); }
    QString comment() const { return text(15); }
    void setComment(const QString &value) { setFieldValue(15, value); }
    QString note() const { return text(16); }
    void setNote(const QString &value) { setFieldValue(16, value); }
    QDateTime dateAdded() const { return date(17); }
    void setDateAdded(const QDateTime &value) { setFieldValue(17, value); }
    // Held as 64 bits and narrowed to int on reading. A new document has 7, while a nil value
    // reads as 0.
    int documentColorTag() const { return int(integer(18)); }
    void setDocumentColorTag(int value) { setFieldValue(18, qint64(value)); }
    bool isLocked() const { return flag(19); }
    void setIsLocked(bool value) { setFieldValue(19, value); }
    QStringList tags() const { return texts(20); }
    // Uses setTexts() because a string list is not itself a stored value and has to become an
    // array first.
    void setTags(const QStringList &value) { setTexts(20, value); }
    QString fileID() const { return text(21); }
    void setFileID(const QString &value) { setFieldValue(21, value); }

    // The owning group, when the owner is one.
    KalventoGroup *group() const;
    // Locked by itself or by its group.
    bool isFileLocked() const;

    // The stored file record and what is derived from it (KalventoDocumentRecord).
    QUrl fileURL() const;
    // Location of the thumbnail named by iconPath; an empty URL when that path does not resolve.
    QUrl imageURL() const;
    // Also true while the document has no owning Document. The result is not kept, so a caller
    // needing it several times should hold on to it.
    bool isFileCorrupted() const;
    // Empty optional when the path does not resolve or the record yields no data.
    std::optional<QByteArray> fileData() const;
    // A corrupted record gives the error image, even if the thumbnail could be read; an unreadable
    // thumbnail gives the default icon.
    QImage quickLook() const;
    // Taken from the icon inside the record, not from the thumbnail at iconPath.
    QImage fileIcon() const;
    // Writes to disk although it is const: each successful call puts a fresh copy of the data in
    // the copies folder.
    QUrl previewItemURL() const;
    // Makes a copy as well, but leaves one that already holds the same bytes alone. An empty
    // string means that no copy could be provided.
    QString fileRepresentationPath() const;
    QString extensionUppercase() const;
    QString tagsAsString() const;
    QString parentID() const;
    QString shortFileDate() const;
    static DateFormatter shortDateFormatter();
    QString logText() const;
    // Same text as logText(), with the state line fixed to valid and no test of the record.
    QString logTextNew() const;

signals:
    // The constructor's defaults send none of these, because setInitialValue() stores silently.
    void fileDateChanged();
    void modificationDateChanged();
    void stringChanged();
    void pathChanged();
    void iconPathChanged();
    void nameChanged();
    void titleChanged();
    void extensionChanged();
    void fileKindChanged();
    void fileTypeChanged();
    void slipNumberChanged();
    void contentStringChanged();
    void fileSizeChanged();
    void commentChanged();
    void noteChanged();
    void dateAddedChanged();
    void documentColorTagChanged();
    void isLockedChanged();
    void tagsChanged();
    void fileIDChanged();
    // Stands for a derived value, so it is sent from fieldChanged() and not by a setter of its
    // own.
    void isFileLockedChanged();
    // The short date text follows fileDate.
    void shortFileDateChanged();

protected:
    // The public constructor delegates here with Start::New, so both ways of creating a document
    // hand the same table to the base.
    explicit KalventoDocument(Start start);
    void fieldChanged(int index) override;

private:
    // The cache below has no accessor, hence the friend; being mutable, it can be filled through a
    // const document.
    friend class DocumentSearch;
    // The searched fields folded once (DocumentSearch), kept until any field changes.
    mutable std::optional<QByteArray> m_foldedSearchText;
};
