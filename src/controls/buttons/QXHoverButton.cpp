/*
 * Pairs each button class with its cell: the constructors only create the cell and pass its
 * ownership to QXCellButton, which does all layout, event handling and painting, so differences in
 * look belong in the cells.
 */
#include "controls/buttons/QXHoverButton.h"

#include "controls/buttons/QXHoverButtonCell.h"

QXHoverButton::QXHoverButton(QWidget *parent) : QXCellButton(std::make_unique<QXHoverButtonCell>(), parent) {}

QXDMHoverButton::QXDMHoverButton(QWidget *parent) : QXCellButton(std::make_unique<QXDMHoverButtonCell>(), parent) {}

QXGreenHoverButton::QXGreenHoverButton(QWidget *parent)
    : QXCellButton(std::make_unique<QXGreenHoverButtonCell>(), parent)
{}

QXHoverRoundedButton::QXHoverRoundedButton(QWidget *parent)
    : QXCellButton(std::make_unique<QXHoverRoundedButtonCell>(), parent)
{}

QXDMHoverRoundedButton::QXDMHoverRoundedButton(QWidget *parent)
    : QXCellButton(std::make_unique<QXDMHoverRoundedButtonCell>(), parent)
{}
