#pragma once

#include <QDateEdit>

// A date field that draws at half opacity while disabled and at full opacity when enabled.
class QXDatePicker : public QDateEdit
{
    Q_OBJECT
public:
    explicit QXDatePicker(QWidget *parent = nullptr);

    static constexpr double kDisabledAlpha = 0.5;

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateAlpha();
};
