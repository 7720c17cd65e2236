#pragma once

#include "app/mainview/SheetWindow.h"

#include <QObject>
#include <memory>

class KalventoGroup;
class QDialog;

class QPushButton;
class QToolButton;
class QWidget;
namespace Ui {
class AddGroupSheet;
}

// The group sheet from the layout "AddGroupSheet". Its fields edit the group they show
// directly, by key-value setting, so every edit marks the archive.
class GroupSheet : public QObject
{
    Q_OBJECT
public:
    explicit GroupSheet(QWidget *view);
    ~GroupSheet() override;

    QDialog *window() const { return m_window; }
    QPushButton *cancelButton() const;
    QPushButton *okButton() const;
    QToolButton *helpButton() const;
    Ui::AddGroupSheet *ui() const { return m_ui.get(); }

    void setGroup(const std::shared_ptr<KalventoGroup> &group);
    std::shared_ptr<KalventoGroup> group() const { return m_group; }

    // Opens the sheet on the archive window; it stays open until end().
    void begin(QWidget *archiveWindow);
    void end(int returnCode);
    bool isOpen() const;

signals:
    // The monitored-folder check box was switched (the group already holds the new state), and
    // the button for choosing another folder was pressed.
    void selectFolderPathRequested();
    void changeFolderPathRequested();

private:
    void showGroup();
    void showFolder();

    SheetWindow *m_window;
    std::unique_ptr<Ui::AddGroupSheet> m_ui;
    std::shared_ptr<KalventoGroup> m_group;
    bool m_loading = false;
};
