/*
 * Edits one group in a sheet: what the user enters is written to the group at once by key, and the
 * folder controls follow the group's own change signals. setGroup() chooses the group and fills
 * the controls, with m_loading holding back writes meanwhile; begin() then shows the sheet and
 * end() closes it. Choosing a folder is left to the receivers of the two request signals.
 */
#include "app/mainview/GroupSheet.h"

#include "app/mainview/ColorTagPopUp.h"
#include "app/mainview/LayoutLocalizer.h"
#include "app/mainview/SheetWindow.h"
#include "store/KalventoGroup.h"
#include "ui_AddGroupSheet.h"

#include <QDialog>

GroupSheet::GroupSheet(QWidget *view)
    : QObject(view), m_window(new SheetWindow(view)), m_ui(std::make_unique<Ui::AddGroupSheet>())
{
    // Creates the widgets, so it must come before each line that uses them.
    m_ui->setupUi(m_window);
    m_window->setButtons(m_ui->groupOkButton, m_ui->groupCancelButton);
    // Set before the localizer walks the window, because this label shows a path and not a text to
    // translate.
    m_ui->groupFolderPathLabel->setProperty("noLocalize", true);
    ColorTagPopUp::fill(m_ui->groupColorTagPopUp);
    LayoutLocalizer::localizeTreeAndFollow(m_window);

    // m_group is read when an edit arrives, not when the connection is made, so these connections
    // serve every later group. Without a group the edit is dropped.
    auto edit = [this](const char *key, const QVariant &value) {
        if (m_group && !m_loading)
            m_group->setValue(QString::fromLatin1(key), value);
    };
    // textEdited, activated and clicked report user actions only; filling the controls from code
    // does not raise them.
    connect(m_ui->groupDescriptionTextField, &QLineEdit::textEdited, this,
            [edit](const QString &text) { edit("groupDescription", text); });
    connect(m_ui->groupColorTagPopUp, qOverload<int>(&QComboBox::activated), this,
            [this, edit] { edit("groupColorTag", ColorTagPopUp::selectedTag(m_ui->groupColorTagPopUp)); });
    connect(m_ui->groupLockedCheckBox, &QCheckBox::clicked, this, [edit](bool locked) { edit("isLocked", locked); });
    // The check box stores its state first; the folder controls then act on the stored state.
    connect(m_ui->groupFolderCheckBox, &QCheckBox::clicked, this, [this, edit](bool monitored) {
        edit("hasMonitoredFolder", monitored);
        // Sent for unticking as well as ticking, so the receiver has to read the stored state to
        // tell which happened.
        if (m_group && !m_loading)
            emit selectFolderPathRequested();
    });
    connect(m_ui->groupFolderChangeButton, &QPushButton::clicked, this, &GroupSheet::changeFolderPathRequested);
}

void GroupSheet::showFolder()
{
    // False without a group, which also guards the folderPath() call below.
    const bool monitored = m_group && m_group->hasMonitoredFolder();
    m_ui->groupFolderCheckBox->setChecked(monitored);
    m_ui->groupFolderCheckBox->setEnabled(bool(m_group));
    m_ui->groupFolderPathLabel->setVisible(monitored);
    m_ui->groupFolderPathLabel->setText(monitored ? m_group->folderPath() : QString());
    m_ui->groupFolderChangeButton->setVisible(monitored);
}

// Defined here because the header only forward-declares Ui::AddGroupSheet, and unique_ptr needs
// the complete type to delete it.
GroupSheet::~GroupSheet() = default;

QPushButton *GroupSheet::cancelButton() const
{
    return m_ui->groupCancelButton;
}

QPushButton *GroupSheet::okButton() const
{
    return m_ui->groupOkButton;
}

QToolButton *GroupSheet::helpButton() const
{
    return m_ui->groupHelpButton;
}

void GroupSheet::setGroup(const std::shared_ptr<KalventoGroup> &group)
{
    // The previous group may live on elsewhere, and its folder changes must no longer redraw this
    // sheet.
    if (m_group)
        disconnect(m_group.get(), nullptr, this, nullptr);
    m_group = group;
    // Bound, so an empty title shows the localised placeholder.
    m_ui->groupTitleTextField->bind(m_group.get(), "groupTitle", {}, [this](const QVariant &title) {
        if (m_group && !m_loading)
            m_group->setValue(QStringLiteral("groupTitle"), title);
    });
    if (m_group) {
        // A folder chosen, cancelled or forgotten shows at once.
        connect(m_group.get(), &KalventoGroup::folderPathChanged, this, &GroupSheet::showFolder);
        connect(m_group.get(), &KalventoGroup::hasMonitoredFolderChanged, this, &GroupSheet::showFolder);
    }
    // Also runs for a null group, which clears the fields left by the previous one.
    showGroup();
}

void GroupSheet::showGroup()
{
    m_loading = true;
    m_ui->groupDescriptionTextField->setText(m_group ? m_group->groupDescription() : QString());
    ColorTagPopUp::select(m_ui->groupColorTagPopUp, m_group ? m_group->groupColorTag() : 7);
    m_ui->groupLockedCheckBox->setChecked(m_group && m_group->isLocked());
    showFolder();
    m_loading = false;
}

void GroupSheet::begin(QWidget *archiveWindow)
{
    // The flags are passed along because setParent() without them would turn the dialog into an
    // embedded child widget. Reparenting also hides a window, so it comes before open(). A null
    // archive window leaves the parent as it is.
    if (archiveWindow && m_window->parentWidget() != archiveWindow)
        m_window->setParent(archiveWindow, m_window->windowFlags());
    m_window->open();
    m_ui->groupTitleTextField->setFocus();
    m_ui->groupTitleTextField->selectAll();
}

void GroupSheet::end(int returnCode)
{
    m_window->done(returnCode);
}

bool GroupSheet::isOpen() const
{
    return m_window->isVisible();
}
