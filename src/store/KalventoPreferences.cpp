/*
 * Defines the stored settings of an archive: their names and kinds, the values a new archive
 * starts with, and the running voucher number. The public constructor delegates to the protected
 * one and then fills in defaults, whereas createForDecoding uses the protected one alone, leaving
 * the defaults unset.
 */
#include "store/KalventoPreferences.h"

namespace {
const bool registered = [] {
    ArchiveClassRegistry::registerClass(QStringLiteral("KalventoPreferences"),
                                        [] { return KalventoPreferences::createForDecoding(); });
    return true;
}();
} // namespace

const std::vector<KalventoDatabaseObject::Field> &KalventoPreferences::fieldTable()
{
    // Positions run from 0 to 25, and the constructor and the header's accessors depend on them: 8
    // is "voucherNumber", 24 "ocrLanguageKind". Reordering would make an accessor read another
    // setting, so a change here needs the same change in both places.
    static const std::vector<Field> table = {
        {"uniqueID", FieldKind::Text},
        {"creationDate", FieldKind::Date},
        {"isFirstStartEverDone", FieldKind::Flag},
        {"isSetupDone", FieldKind::Flag},
        {"isFirstSaveDone", FieldKind::Flag},
        {"autoSaveBOOL", FieldKind::Flag},
        {"autoLockDocuments", FieldKind::Flag},
        {"autoVoucherNumbering", FieldKind::Flag},
        {"voucherNumber", FieldKind::Integer},
        {"voucherPrefix", FieldKind::Text},
        {"voucherSuffix", FieldKind::Text},
        {"readFinderTags", FieldKind::Flag},
        {"writeFinderTags", FieldKind::Flag},
        {"includeSummary", FieldKind::Flag},
        {"includeComment", FieldKind::Flag},
        {"includeTags", FieldKind::Flag},
        {"groupIndex", FieldKind::Integer},
        {"documentIndex", FieldKind::Integer},
        {"sortOrder", FieldKind::Integer},
        {"sortKind", FieldKind::Integer},
        {"validationPosssible", FieldKind::Flag},
        {"useOCR", FieldKind::Flag},
        {"ocrPrioritiseAccuracy", FieldKind::Flag},
        {"folderImportDateUsageKind", FieldKind::Integer},
        {"ocrLanguageKind", FieldKind::Integer},
        {"properties", FieldKind::Dictionary},
    };
    return table;
}

KalventoPreferences::KalventoPreferences() : KalventoPreferences(Start::New)
{
    // Covers positions 2 to 24. Integer settings are passed as qint64, the same type the setters
    // store.
    setInitialValue(2, false);
    setInitialValue(3, false);
    setInitialValue(4, false);
    setInitialValue(5, true);
    setInitialValue(6, true);
    setInitialValue(7, false);
    // takeVoucherNumber uses the number before advancing it, so the first automatic voucher of a
    // new archive is 0 unless the number is set beforehand.
    setInitialValue(8, qint64(0));
    setInitialValue(9, QString(""));
    setInitialValue(10, QString(""));
    setInitialValue(11, true);
    setInitialValue(12, true);
    setInitialValue(13, true);
    setInitialValue(14, true);
    setInitialValue(15, true);
    setInitialValue(16, qint64(0));
    setInitialValue(17, qint64(0));
    setInitialValue(18, qint64(0));
    setInitialValue(19, qint64(0));
    setInitialValue(20, false);
    setInitialValue(21, false);
    setInitialValue(22, true);
    setInitialValue(23, qint64(1));
    setInitialValue(24, qint64(0));
}

KalventoPreferences::KalventoPreferences(Start start) : KalventoDatabaseObject(fieldTable(), start)
{
    (void)registered;
}

std::shared_ptr<KalventoPreferences> KalventoPreferences::createForDecoding()
{
    return std::shared_ptr<KalventoPreferences>(new KalventoPreferences(Start::ForDecoding));
}

QStringList KalventoPreferences::archiveClassChain() const
{
    return {QStringLiteral("KalventoPreferences"), QStringLiteral("KalventoDatabaseObject"),
            QStringLiteral("NSObject")};
}

QString KalventoPreferences::takeVoucherNumber()
{
    // Read once, so the text and the advance use the same number. With prefix "A-", number 7 and
    // suffix "/B", the result is "A-7/B" and 8 is stored. The number is not padded with zeros.
    const qint64 number = voucherNumber();
    const QString text = voucherPrefix() + QString::number(number) + voucherSuffix();
    // Goes through the setter like any other edit of the setting. Each call uses up a number, even
    // if the caller drops the text.
    setVoucherNumber(number + 1);
    return text;
}
