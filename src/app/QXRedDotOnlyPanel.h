#pragma once

#include <QDialog>

// A panel with a close button only: no minimise and no maximise button.
class QXRedDotOnlyPanel : public QDialog
{
    Q_OBJECT
public:
    explicit QXRedDotOnlyPanel(QWidget *parent = nullptr);

    void awakeFromNib();
};
