#pragma once

#include "controls/localize/QXSearchField.h"

#include <QIcon>

class QAction;

// A search field with an inert magnifier at its leading edge and a cancel button at its
// trailing edge that empties the field. The text keeps 6 points clear of the magnifier.
// It localises its placeholder as every search field does. "icon" and "isSelected" are free attributes for layouts; the
// field itself does not read them.
class QXBrowserSearchFieldCell : public QXSearchField
{
    Q_OBJECT
    Q_PROPERTY(QIcon icon READ icon WRITE setIcon)
    Q_PROPERTY(bool isSelected READ isSelected WRITE setIsSelected)
public:
    static constexpr int textInset = 6;

    explicit QXBrowserSearchFieldCell(QWidget *parent = nullptr);

    QIcon icon() const { return m_icon; }
    void setIcon(const QIcon &icon) { m_icon = icon; }
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected) { m_isSelected = selected; }

    QAction *searchButton() const { return m_searchButton; }
    QAction *cancelButton() const;
    // A new magnifier in place of the current one.
    void resetSearchButtonCell();
    // The cancel button's action: the field becomes empty.
    void cancel();

public slots:
    // The magnifier's action, which does nothing.
    void cellClicked() {}

protected:
    void changeEvent(QEvent *event) override;

private:
    QAction *m_searchButton = nullptr;
    QIcon m_icon;
    bool m_isSelected = false;
};
