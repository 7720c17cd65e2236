/*
 * Gives typed access to an archive's settings, which the base class stores by position. Each
 * getter reads one position of fieldTable and its setter writes the same one through
 * setFieldValue, so the class keeps no data members of its own. A setting therefore spans several
 * places that must agree: the property, the accessor pair, the signal, the table entry and the
 * default in the constructor. Positions 0, 1 and 25 have no accessors here.
 */
#pragma once

#include "store/KalventoDatabaseObject.h"

// The per-archive settings, stored in the archive's database so that an archive carries them
// from one computer to another. Its owner is the Document, so a key-value edit marks the
// archive in one step. "validationPosssible" is spelled with three s, as stored archives have it.
class KalventoPreferences : public KalventoDatabaseObject
{
    Q_OBJECT
    Q_PROPERTY(bool isFirstStartEverDone READ isFirstStartEverDone WRITE setIsFirstStartEverDone NOTIFY
                   isFirstStartEverDoneChanged)
    Q_PROPERTY(bool isSetupDone READ isSetupDone WRITE setIsSetupDone NOTIFY isSetupDoneChanged)
    Q_PROPERTY(bool isFirstSaveDone READ isFirstSaveDone WRITE setIsFirstSaveDone NOTIFY isFirstSaveDoneChanged)
    Q_PROPERTY(bool autoSaveBOOL READ autoSaveBOOL WRITE setAutoSaveBOOL NOTIFY autoSaveBOOLChanged)
    Q_PROPERTY(bool autoLockDocuments READ autoLockDocuments WRITE setAutoLockDocuments NOTIFY autoLockDocumentsChanged)
    Q_PROPERTY(bool autoVoucherNumbering READ autoVoucherNumbering WRITE setAutoVoucherNumbering NOTIFY
                   autoVoucherNumberingChanged)
    Q_PROPERTY(qint64 voucherNumber READ voucherNumber WRITE setVoucherNumber NOTIFY voucherNumberChanged)
    Q_PROPERTY(QString voucherPrefix READ voucherPrefix WRITE setVoucherPrefix NOTIFY voucherPrefixChanged)
    Q_PROPERTY(QString voucherSuffix READ voucherSuffix WRITE setVoucherSuffix NOTIFY voucherSuffixChanged)
    Q_PROPERTY(bool readFinderTags READ readFinderTags WRITE setReadFinderTags NOTIFY readFinderTagsChanged)
    Q_PROPERTY(bool writeFinderTags READ writeFinderTags WRITE setWriteFinderTags NOTIFY writeFinderTagsChanged)
    Q_PROPERTY(bool includeSummary READ includeSummary WRITE setIncludeSummary NOTIFY includeSummaryChanged)
    Q_PROPERTY(bool includeComment READ includeComment WRITE setIncludeComment NOTIFY includeCommentChanged)
    Q_PROPERTY(bool includeTags READ includeTags WRITE setIncludeTags NOTIFY includeTagsChanged)
    Q_PROPERTY(int groupIndex READ groupIndex WRITE setGroupIndex NOTIFY groupIndexChanged)
    Q_PROPERTY(int documentIndex READ documentIndex WRITE setDocumentIndex NOTIFY documentIndexChanged)
    Q_PROPERTY(int sortOrder READ sortOrder WRITE setSortOrder NOTIFY sortOrderChanged)
    Q_PROPERTY(int sortKind READ sortKind WRITE setSortKind NOTIFY sortKindChanged)
    Q_PROPERTY(bool validationPosssible READ validationPosssible WRITE setValidationPosssible NOTIFY
                   validationPosssibleChanged)
    Q_PROPERTY(bool useOCR READ useOCR WRITE setUseOCR NOTIFY useOCRChanged)
    Q_PROPERTY(bool ocrPrioritiseAccuracy READ ocrPrioritiseAccuracy WRITE setOcrPrioritiseAccuracy NOTIFY
                   ocrPrioritiseAccuracyChanged)
    Q_PROPERTY(int folderImportDateUsageKind READ folderImportDateUsageKind WRITE setFolderImportDateUsageKind NOTIFY
                   folderImportDateUsageKindChanged)
    Q_PROPERTY(int ocrLanguageKind READ ocrLanguageKind WRITE setOcrLanguageKind NOTIFY ocrLanguageKindChanged)

public:
    // The settings of a new archive.
    KalventoPreferences();

    // Names the class and its ancestors from the most derived to the root, as the archive knows
    // them.
    QStringList archiveClassChain() const override;
    // The reference stays valid for the whole run, because the table is a static local that is
    // built on the first call.
    static const std::vector<Field> &fieldTable();
    // The result has none of the new-archive defaults.
    static std::shared_ptr<KalventoPreferences> createForDecoding();

    // This flag and the next two record progress and start as false. Nothing in this class turns
    // them on; that is left to the callers.
    bool isFirstStartEverDone() const { return flag(2); }
    void setIsFirstStartEverDone(bool value) { setFieldValue(2, value); }
    bool isSetupDone() const { return flag(3); }
    void setIsSetupDone(bool value) { setFieldValue(3, value); }
    bool isFirstSaveDone() const { return flag(4); }
    void setIsFirstSaveDone(bool value) { setFieldValue(4, value); }
    // On in a new archive, as is autoLockDocuments.
    bool autoSaveBOOL() const { return flag(5); }
    void setAutoSaveBOOL(bool value) { setFieldValue(5, value); }
    bool autoLockDocuments() const { return flag(6); }
    void setAutoLockDocuments(bool value) { setFieldValue(6, value); }
    // Only stores the choice: takeVoucherNumber does not look at it, so a caller has to test it
    // before taking a number.
    bool autoVoucherNumbering() const { return flag(7); }
    void setAutoVoucherNumbering(bool value) { setFieldValue(7, value); }
    // Stays qint64 all the way from the property to the store, unlike the other integer settings,
    // which are narrowed to int when read.
    qint64 voucherNumber() const { return integer(8); }
    // Sets the number the next takeVoucherNumber will use, not the last one used. There is no
    // check against numbers already taken, so setting it back makes them come up again.
    void setVoucherNumber(qint64 value) { setFieldValue(8, value); }
    // Prefix and suffix are used exactly as stored, so any separator, such as the dash in "A-7",
    // must be part of them. Both start empty.
    QString voucherPrefix() const { return text(9); }
    void setVoucherPrefix(const QString &value) { setFieldValue(9, value); }
    QString voucherSuffix() const { return text(10); }
    void setVoucherSuffix(const QString &value) { setFieldValue(10, value); }
    // Reading and writing Finder tags are separate switches, both on at first; turning one off
    // leaves the other as it is.
    bool readFinderTags() const { return flag(11); }
    void setReadFinderTags(bool value) { setFieldValue(11, value); }
    bool writeFinderTags() const { return flag(12); }
    void setWriteFinderTags(bool value) { setFieldValue(12, value); }
    // The three include settings are independent of each other and start as true.
    bool includeSummary() const { return flag(13); }
    void setIncludeSummary(bool value) { setFieldValue(13, value); }
    bool includeComment() const { return flag(14); }
    void setIncludeComment(bool value) { setFieldValue(14, value); }
    bool includeTags() const { return flag(15); }
    void setIncludeTags(bool value) { setFieldValue(15, value); }
    // Stored as a 64-bit integer and narrowed here. The setter takes an int, so values written
    // through it come back unchanged.
    int groupIndex() const { return int(integer(16)); }
    void setGroupIndex(int value) { setFieldValue(16, qint64(value)); }
    // Like groupIndex, starts at 0 and is not checked against any list, so the stored row may no
    // longer exist when it is read back.
    int documentIndex() const { return int(integer(17)); }
    void setDocumentIndex(int value) { setFieldValue(17, qint64(value)); }
    // Order and kind are plain numbers, both 0 at first; the setters accept any int without a
    // range check.
    int sortOrder() const { return int(integer(18)); }
    void setSortOrder(int value) { setFieldValue(18, qint64(value)); }
    int sortKind() const { return int(integer(19)); }
    void setSortKind(int value) { setFieldValue(19, qint64(value)); }
    // The triple s also appears in the field table, the property and the signal. Correcting it in
    // the table would change the name under which the value is stored.
    bool validationPosssible() const { return flag(20); }
    void setValidationPosssible(bool value) { setFieldValue(20, value); }
    bool useOCR() const { return flag(21); }
    void setUseOCR(bool value) { setFieldValue(21, value); }
    // Starts as true although useOCR starts as false, so the preference for accuracy is already in
    // place when OCR is first switched on.
    bool ocrPrioritiseAccuracy() const { return flag(22); }
    void setOcrPrioritiseAccuracy(bool value) { setFieldValue(22, value); }
    // The one small integer setting that does not start at 0: a new archive has 1.
    int folderImportDateUsageKind() const { return int(integer(23)); }
    void setFolderImportDateUsageKind(int value) { setFieldValue(23, qint64(value)); }
    int ocrLanguageKind() const { return int(integer(24)); }
    void setOcrLanguageKind(int value) { setFieldValue(24, qint64(value)); }

    // The next automatic voucher number: prefix, running number and suffix joined without
    // separator. The running number advances by one (plain setter).
    QString takeVoucherNumber();

signals:
    // These are the notify signals of the properties above, each named after its property with
    // "Changed" added. The setters do not emit them directly; they only call setFieldValue.
    void isFirstStartEverDoneChanged();
    void isSetupDoneChanged();
    void isFirstSaveDoneChanged();
    void autoSaveBOOLChanged();
    void autoLockDocumentsChanged();
    void autoVoucherNumberingChanged();
    void voucherNumberChanged();
    void voucherPrefixChanged();
    void voucherSuffixChanged();
    void readFinderTagsChanged();
    void writeFinderTagsChanged();
    void includeSummaryChanged();
    void includeCommentChanged();
    void includeTagsChanged();
    void groupIndexChanged();
    void documentIndexChanged();
    void sortOrderChanged();
    void sortKindChanged();
    void validationPosssibleChanged();
    void useOCRChanged();
    void ocrPrioritiseAccuracyChanged();
    void folderImportDateUsageKindChanged();
    void ocrLanguageKindChanged();

protected:
    // Leaves the settings without defaults; the public constructor delegates here before filling
    // them in.
    explicit KalventoPreferences(Start start);
};
