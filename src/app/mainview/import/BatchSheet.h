#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class KalventoDocument;
class QCheckBox;
class QLabel;
class QSpinBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class SheetWindow;
class TagTokenField;
class QWidget;
namespace Ui {
class AddBatchDocumentsSheet;
}

// The values that the batch sheet gives every document of a batch. They outlive a batch: a
// new batch starts with the lock, numbering state and comment that the last one left.
struct BatchState
{
    QList<std::shared_ptr<KalventoDocument>> documents;
    QStringList tags;
    QString sheetTitle;
    int colorTag = 7;
    bool lock = false;
    QString comment;
    bool voucherNumbering = false;
    QString voucherPrefix;
    QString voucherSuffix;
    qint64 voucherNumber = 0;
    bool isFolderGroupBatchAction = false;
};

// The batch sheet from the layout "AddBatchDocumentsSheet": first voucher number, comment,
// tags, colour tag and lock for all documents of a batch. Its fields edit a BatchState.
class BatchSheet : public QObject
{
    Q_OBJECT
public:
    using Completions = std::function<QStringList(const QString &substring)>;

    BatchSheet(QWidget *view, BatchState *state, Completions completions);
    ~BatchSheet() override;

    SheetWindow *window() const { return m_window; }
    QPushButton *okButton() const;
    QPushButton *cancelButton() const;
    QToolButton *helpButton() const;
    QLineEdit *commentField() const;
    QSpinBox *voucherNumberField() const;
    QCheckBox *lockCheckBox() const;
    QLabel *titleLabel() const;
    TagTokenField *tagField() const { return m_tags; }
    Ui::AddBatchDocumentsSheet *ui() const { return m_ui.get(); }

    // Shows the state's values; the fields edit it from then on.
    void showState();
    void begin(QWidget *archiveWindow);
    void end(int returnCode);
    bool isOpen() const;

private:
    SheetWindow *m_window;
    std::unique_ptr<Ui::AddBatchDocumentsSheet> m_ui;
    BatchState *m_state;
    TagTokenField *m_tags;
    bool m_loading = false;
};
