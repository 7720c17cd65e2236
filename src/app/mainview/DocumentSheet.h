#pragma once

#include "app/mainview/SheetWindow.h"

#include <QObject>
#include <functional>
#include <memory>

class KalventoDocument;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TagTokenField;
namespace Ui {
class AddDocumentSheet;
}

// The document sheet from the layout "AddDocumentSheet": title, voucher number, date, tags,
// comment, note, colour tag and lock of one document, each edit landing in the document by
// key-value setting. The tag field completes from the archive's known tags.
class DocumentSheet : public QObject
{
    Q_OBJECT
public:
    using Completions = std::function<QStringList(const QString &substring)>;

    DocumentSheet(QWidget *view, Completions completions);
    ~DocumentSheet() override;

    QDialog *window() const { return m_window; }
    QPushButton *cancelButton() const;
    QPushButton *okButton() const;
    QToolButton *helpButton() const;
    QLineEdit *titleField() const;
    QLineEdit *voucherField() const;
    QPlainTextEdit *notesField() const;
    TagTokenField *tagField() const { return m_tags; }
    Ui::AddDocumentSheet *ui() const { return m_ui.get(); }

    void setDocument(const std::shared_ptr<KalventoDocument> &document, const QImage &image);
    std::shared_ptr<KalventoDocument> document() const { return m_document; }

    void begin(QWidget *archiveWindow);
    void end(int returnCode);
    bool isOpen() const;

private:
    void showDocument();

    SheetWindow *m_window;
    std::unique_ptr<Ui::AddDocumentSheet> m_ui;
    TagTokenField *m_tags;
    std::shared_ptr<KalventoDocument> m_document;
    bool m_loading = false;
};
