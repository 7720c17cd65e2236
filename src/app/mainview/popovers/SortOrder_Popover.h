#pragma once

#include "app/mainview/popovers/QXPopoverViewController.h"

#include <memory>

namespace Ui {
class SortOrder_Popover;
}

// The sort-order popover: its controls show and set the archive settings' sortOrder and
// sortKind (ascending), and every change is applied to the documents list at once.
class SortOrder_Popover : public QXPopoverViewController
{
    Q_OBJECT
public:
    explicit SortOrder_Popover(QObject *parent = nullptr);
    ~SortOrder_Popover() override;

    Ui::SortOrder_Popover *ui() const { return m_ui.get(); }
    // The sort keys offered, in sortOrder order, as localisation keys.
    static QStringList sortOrderTitleKeys();

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;

private:
    void showSettings();
    void setSetting(const char *key, int value);

    std::unique_ptr<Ui::SortOrder_Popover> m_ui;
};
