/*
 * Connects the batch sheet's widgets to a BatchState that its owner holds and that must outlive
 * the sheet. showState copies the state into the fields, and from then on each edit is written
 * straight back, so the owner reads the results from the state and not from the widgets. m_loading
 * blocks that way back while showState fills the fields. The owner listens to OK and Cancel and
 * closes the sheet with end.
 */
#include "app/mainview/import/BatchSheet.h"

#include "app/mainview/ColorTagPopUp.h"
#include "app/mainview/LayoutLocalizer.h"
#include "app/mainview/SheetWindow.h"
#include "app/mainview/TagTokenField.h"
#include "ui_AddBatchDocumentsSheet.h"

BatchSheet::BatchSheet(QWidget *view, BatchState *state, Completions completions)
    : QObject(view)
    , m_window(new SheetWindow(view))
    , m_ui(std::make_unique<Ui::AddBatchDocumentsSheet>())
    , m_state(state)
{
    m_ui->setupUi(m_window);
    m_window->setButtons(m_ui->batchOkButton, m_ui->batchCancelButton);
    m_tags = new TagTokenField(m_ui->batchTagsTokenField, std::move(completions));
    ColorTagPopUp::fill(m_ui->batchColorTagPopUp);
    // These labels show text from the state, so they are marked before the localizer walks the
    // tree.
    for (QWidget *shown :
         {static_cast<QWidget *>(m_ui->batchSheetTitleLabel), static_cast<QWidget *>(m_ui->batchVoucherPrefixLabel),
          static_cast<QWidget *>(m_ui->batchVoucherSuffixLabel)})
        shown->setProperty("noLocalize", true);
    LayoutLocalizer::localizeTreeAndFollow(m_window);

    connect(m_ui->batchDocumentsCommentTextField, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (!m_loading)
            m_state->comment = text;
    });
    connect(m_tags, &TagTokenField::tagsEdited, this, [this](const QStringList &tags) {
        if (!m_loading)
            m_state->tags = tags;
    });
    connect(m_ui->batchColorTagPopUp, qOverload<int>(&QComboBox::activated), this, [this] {
        if (!m_loading)
            m_state->colorTag = ColorTagPopUp::selectedTag(m_ui->batchColorTagPopUp);
    });
    connect(m_ui->batchLockCheckBox, &QCheckBox::toggled, this, [this](bool locked) {
        if (!m_loading)
            m_state->lock = locked;
    });
    // Like toggled above, valueChanged also fires when code sets the value, so without the
    // m_loading test showState would write back into the state.
    connect(m_ui->batchVoucherNumberField, qOverload<int>(&QSpinBox::valueChanged), this, [this](int number) {
        if (!m_loading)
            m_state->voucherNumber = number;
    });
}

// Defined here, where the Ui class is complete: the header only declares it, and unique_ptr needs
// the full type to delete it.
BatchSheet::~BatchSheet() = default;

QPushButton *BatchSheet::okButton() const
{
    return m_ui->batchOkButton;
}

QPushButton *BatchSheet::cancelButton() const
{
    return m_ui->batchCancelButton;
}

QToolButton *BatchSheet::helpButton() const
{
    return m_ui->batchHelpButton;
}

QLineEdit *BatchSheet::commentField() const
{
    return m_ui->batchDocumentsCommentTextField;
}

QSpinBox *BatchSheet::voucherNumberField() const
{
    return m_ui->batchVoucherNumberField;
}

QCheckBox *BatchSheet::lockCheckBox() const
{
    return m_ui->batchLockCheckBox;
}

QLabel *BatchSheet::titleLabel() const
{
    return m_ui->batchSheetTitleLabel;
}

void BatchSheet::showState()
{
    m_loading = true;
    m_ui->batchSheetTitleLabel->setText(m_state->sheetTitle);
    m_window->setWindowTitle(m_state->sheetTitle);
    m_ui->batchDocumentsCommentTextField->setText(m_state->comment);
    m_tags->setTags(m_state->tags);
    ColorTagPopUp::select(m_ui->batchColorTagPopUp, m_state->colorTag);
    m_ui->batchLockCheckBox->setChecked(m_state->lock);
    m_ui->batchVoucherPrefixLabel->setText(m_state->voucherPrefix);
    m_ui->batchVoucherSuffixLabel->setText(m_state->voucherSuffix);
    // QSpinBox holds an int, so the number is clamped first: -3 is passed as 0 and 3000000000 as
    // 2147483647. m_loading keeps the clamped value out of the state.
    m_ui->batchVoucherNumberField->setValue(int(qBound(qint64(0), m_state->voucherNumber, qint64(INT_MAX))));
    for (QWidget *voucher :
         {static_cast<QWidget *>(m_ui->batchVoucherLabel), static_cast<QWidget *>(m_ui->batchVoucherPrefixLabel),
          static_cast<QWidget *>(m_ui->batchVoucherNumberField), static_cast<QWidget *>(m_ui->batchVoucherSuffixLabel)})
        voucher->setEnabled(m_state->voucherNumbering);
    m_loading = false;
}

void BatchSheet::begin(QWidget *archiveWindow)
{
    // Passing the flags keeps the sheet a window of its own; setParent alone would clear them.
    if (archiveWindow && m_window->parentWidget() != archiveWindow)
        m_window->setParent(archiveWindow, m_window->windowFlags());
    m_window->open();
}

void BatchSheet::end(int returnCode)
{
    m_window->done(returnCode);
}

bool BatchSheet::isOpen() const
{
    return m_window->isVisible();
}
