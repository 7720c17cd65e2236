#pragma once

#include "store/KalventoDatabaseObject.h"

// One audit-log entry: a document was added (kind 0) or deleted (kind 1). Its creationDate
// is the time of the event. Log entries have no owner, so editing them marks nothing.
class KalventoLogObject : public KalventoDatabaseObject
{
    Q_OBJECT
    Q_PROPERTY(int logKind READ logKind WRITE setLogKind NOTIFY logKindChanged)
    Q_PROPERTY(QString objectUniqueID READ objectUniqueID WRITE setObjectUniqueID NOTIFY objectUniqueIDChanged)
    Q_PROPERTY(QString logText READ logText WRITE setLogText NOTIFY logTextChanged)

public:
    KalventoLogObject();

    QStringList archiveClassChain() const override;
    static const std::vector<Field> &fieldTable();
    static std::shared_ptr<KalventoLogObject> createForDecoding();

    int logKind() const { return int(integer(2)); }
    void setLogKind(int value) { setFieldValue(2, qint64(value)); }
    QString objectUniqueID() const { return text(3); }
    void setObjectUniqueID(const QString &value) { setFieldValue(3, value); }
    QString logText() const { return text(4); }
    void setLogText(const QString &value) { setFieldValue(4, value); }

signals:
    void logKindChanged();
    void objectUniqueIDChanged();
    void logTextChanged();

protected:
    explicit KalventoLogObject(Start start);
};
