#pragma once

#include <QDialog>

class QAbstractButton;

// A sheet on the archive window. Escape and the window's close button do not close it on
// their own: they press the sheet's Cancel button when it shows, else its OK button, so that
// what those buttons do (taking back a new group, writing an audit-log entry) always happens.
class SheetWindow : public QDialog
{
    Q_OBJECT
public:
    explicit SheetWindow(QWidget *parent = nullptr);

    void setButtons(QAbstractButton *ok, QAbstractButton *cancel);
    void reject() override;

private:
    QAbstractButton *m_ok = nullptr;
    QAbstractButton *m_cancel = nullptr;
};
