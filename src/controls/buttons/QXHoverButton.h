#pragma once

#include "controls/buttons/QXCellButton.h"

#include <QPushButton>

// The kit's hover buttons, as layouts place them by class name; each is drawn by its own cell.
class QXHoverButton : public QXCellButton
{
    Q_OBJECT
public:
    explicit QXHoverButton(QWidget *parent = nullptr);
};

class QXDMHoverButton : public QXCellButton
{
    Q_OBJECT
public:
    explicit QXDMHoverButton(QWidget *parent = nullptr);
};

class QXGreenHoverButton : public QXCellButton
{
    Q_OBJECT
public:
    explicit QXGreenHoverButton(QWidget *parent = nullptr);
};

class QXHoverRoundedButton : public QXCellButton
{
    Q_OBJECT
public:
    explicit QXHoverRoundedButton(QWidget *parent = nullptr);
};

class QXDMHoverRoundedButton : public QXCellButton
{
    Q_OBJECT
public:
    explicit QXDMHoverRoundedButton(QWidget *parent = nullptr);
};

// A plain button with the platform's look; layouts name it where a button must be told apart.
class QXDidMoveToWindowButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};
