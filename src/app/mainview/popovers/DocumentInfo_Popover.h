#pragma once

#include "app/mainview/popovers/QXPopoverViewController.h"

#include <memory>

class IntegrityValidation;
namespace Ui {
class DocumentInfo_Popover;
}

// The document-info popover: where the archive lies, and its integrity check, started once
// the popover is shown. The check is IntegrityValidation's; this shows its properties and
// offers the package in the file manager and the integrity log in the text editor.
class DocumentInfo_Popover : public QXPopoverViewController
{
    Q_OBJECT
    Q_PROPERTY(bool isValidBOOL READ isValidBOOL WRITE setIsValidBOOL NOTIFY isValidBOOLChanged)
public:
    explicit DocumentInfo_Popover(QObject *parent = nullptr);
    ~DocumentInfo_Popover() override;

    Ui::DocumentInfo_Popover *ui() const { return m_ui.get(); }
    IntegrityValidation *validation() const { return m_validation; }
    QString pathControlPath() const { return m_path; }

    // A plain flag for the layout; the check leaves it alone.
    bool isValidBOOL() const { return m_isValidBOOL; }
    void setIsValidBOOL(bool value);

    void popoverViewActions() override;
    void openPath();
    void openFailLog();

signals:
    void isValidBOOLChanged();

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;

private:
    void showState();

    std::unique_ptr<Ui::DocumentInfo_Popover> m_ui;
    IntegrityValidation *m_validation = nullptr;
    QString m_path;
    bool m_isValidBOOL = false;
};
