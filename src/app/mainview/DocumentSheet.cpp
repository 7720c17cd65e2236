/*
 * Ties the fields of a sheet form to one KalventoDocument in both directions. The constructor
 * connects the editable fields to a shared lambda that sets a value by key on the document, while
 * setDocument() fills the fields from the document through showDocument(). m_loading tells the two
 * apart, so that filling the form is not taken for editing. Edits reach the document as they are
 * made; begin() and end() only open and close the window, and end() neither applies nor reverts
 * anything.
 */
#include "app/mainview/DocumentSheet.h"

#include "app/mainview/ColorTagPopUp.h"
#include "app/mainview/LayoutLocalizer.h"
#include "app/mainview/TagTokenField.h"
#include "store/KalventoDocument.h"
#include "ui_AddDocumentSheet.h"

DocumentSheet::DocumentSheet(QWidget *view, Completions completions)
    : QObject(view), m_window(new SheetWindow(view)), m_ui(std::make_unique<Ui::AddDocumentSheet>())
{
    m_ui->setupUi(m_window);
    m_window->setButtons(m_ui->documentOkButton, m_ui->documentCancelButton);
    m_tags = new TagTokenField(m_ui->documentTagsTokenField, std::move(completions));
    // This label holds a file name, not a text to translate, so it is marked before the tree is
    // localised below.
    m_ui->documentFileNameLabel->setProperty("noLocalize", true);
    m_ui->documentFileDateEdit->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    ColorTagPopUp::fill(m_ui->documentColorTagPopUp);
    LayoutLocalizer::localizeTreeAndFollow(m_window);

    // Drops the value when no document is set or while showDocument() is filling the fields.
    auto edit = [this](const char *key, const QVariant &value) {
        if (m_document && !m_loading)
            m_document->setValue(QString::fromLatin1(key), value);
    };
    connect(m_ui->singleDocumentTitleTextField, &QLineEdit::textEdited, this,
            [edit](const QString &text) { edit("title", text); });
    connect(m_ui->singleDocumentVoucherTextField, &QLineEdit::textEdited, this,
            [edit](const QString &text) { edit("slipNumber", text); });
    connect(m_ui->documentCommentTextField, &QLineEdit::textEdited, this,
            [edit](const QString &text) { edit("comment", text); });
    // Unlike textEdited of the line edits, textChanged also fires when the text is set by code, so
    // this connection depends on the m_loading test.
    connect(m_ui->notesTextField, &QPlainTextEdit::textChanged, this,
            [this, edit] { edit("note", m_ui->notesTextField->toPlainText()); });
    connect(m_tags, &TagTokenField::tagsEdited, this, [edit](const QStringList &tags) { edit("tags", tags); });
    connect(m_ui->documentFileDateEdit, &QDateEdit::userDateChanged, this, [this, edit](const QDate &date) {
        // The day changes; the time of day the document had stays.
        const QDateTime old = m_document ? m_document->fileDate().toLocalTime() : QDateTime();
        // For a document dated 3 May 14:20, choosing 5 May stores 5 May 14:20 local time; a
        // document without a valid date gets noon.
        edit("fileDate", QDateTime(date, old.isValid() ? old.time() : QTime(12, 0)));
    });
    // activated, like clicked below, comes only from the user's own action, not from setting the
    // index or the check mark in code.
    connect(m_ui->documentColorTagPopUp, qOverload<int>(&QComboBox::activated), this,
            [this, edit] { edit("documentColorTag", ColorTagPopUp::selectedTag(m_ui->documentColorTagPopUp)); });
    connect(m_ui->documentLockedCheckBox, &QCheckBox::clicked, this, [edit](bool locked) { edit("isLocked", locked); });
}

DocumentSheet::~DocumentSheet() = default;

QPushButton *DocumentSheet::cancelButton() const
{
    return m_ui->documentCancelButton;
}

QPushButton *DocumentSheet::okButton() const
{
    return m_ui->documentOkButton;
}

QToolButton *DocumentSheet::helpButton() const
{
    return m_ui->documentHelpButton;
}

QLineEdit *DocumentSheet::titleField() const
{
    return m_ui->singleDocumentTitleTextField;
}

QLineEdit *DocumentSheet::voucherField() const
{
    return m_ui->singleDocumentVoucherTextField;
}

QPlainTextEdit *DocumentSheet::notesField() const
{
    return m_ui->notesTextField;
}

void DocumentSheet::setDocument(const std::shared_ptr<KalventoDocument> &document, const QImage &image)
{
    // The sheet shares ownership, so the document lives at least until another one, or null, is
    // set.
    m_document = document;
    m_ui->documentImageView->setImage(image);
    showDocument();
}

void DocumentSheet::showDocument()
{
    // Must stay set until the last field is filled: setting the note and the date emits the same
    // signals as editing them.
    m_loading = true;
    const KalventoDocument *item = m_document.get();
    m_ui->singleDocumentTitleTextField->setText(item ? item->title() : QString());
    m_ui->singleDocumentVoucherTextField->setText(item ? item->slipNumber() : QString());
    m_ui->documentCommentTextField->setText(item ? item->comment() : QString());
    m_ui->notesTextField->setPlainText(item ? item->note() : QString());
    m_tags->setTags(item ? item->tags() : QStringList());
    const QDateTime date = item ? item->fileDate().toLocalTime() : QDateTime();
    // A missing date is shown as today, but only in the field; the document keeps its own value
    // until the user changes the day.
    m_ui->documentFileDateEdit->setDate(date.isValid() ? date.date() : QDate::currentDate());
    ColorTagPopUp::select(m_ui->documentColorTagPopUp, item ? item->documentColorTag() : 7);
    m_ui->documentLockedCheckBox->setChecked(item && item->isLocked());
    QString fileName = item ? item->name() : QString();
    // Name "scan" with extension "pdf" shows as "scan.pdf"; an empty extension adds no dot.
    if (item && !item->extension().isEmpty())
        fileName += QLatin1Char('.') + item->extension();
    m_ui->documentFileNameLabel->setText(fileName);
    m_loading = false;
}

void DocumentSheet::begin(QWidget *archiveWindow)
{
    // The window flags are passed along because setParent() without them resets them, and the
    // dialog would become a child embedded in the archive window. Reparenting also hides a widget,
    // so it comes before open(). A null archive window keeps the present parent.
    if (archiveWindow && m_window->parentWidget() != archiveWindow)
        m_window->setParent(archiveWindow, m_window->windowFlags());
    m_window->open();
    m_ui->singleDocumentTitleTextField->setFocus();
    m_ui->singleDocumentTitleTextField->selectAll();
}

void DocumentSheet::end(int returnCode)
{
    m_window->done(returnCode);
}

bool DocumentSheet::isOpen() const
{
    return m_window->isVisible();
}
