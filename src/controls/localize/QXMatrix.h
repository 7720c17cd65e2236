#pragma once

#include "controls/localize/QXNibAwaking.h"

#include <QList>
#include <QWidget>

class QAbstractButton;

// A matrix of cells: the radio buttons or check boxes laid out inside it, cell i being its
// i-th child button. Its tool tip and its cells' titles are localisation keys; the titles'
// keys are remembered on the matrix ("_oldBaseTitle_%i").
class QXMatrix : public QWidget, public QXNibAwaking
{
    Q_OBJECT
public:
    explicit QXMatrix(QWidget *parent = nullptr);

    QList<QAbstractButton *> cells() const;
    Q_INVOKABLE void localize();
    bool localizesChildWidgets() const override { return true; }

protected:
    void awakeFromNib() override;
};
