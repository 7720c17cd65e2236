#pragma once

#include "controls/localize/QXNibAwaking.h"

#include <QPushButton>

// A push button of a layout: its title and tool tip are localisation keys. Inside a
// QXButtonContainerView it leaves both to the container, which localises it as it lays out.
class QXButton : public QPushButton, public QXNibAwaking
{
    Q_OBJECT
    // A button that shows only its image keeps its title as it is.
    Q_PROPERTY(bool imageOnly READ isImageOnly WRITE setImageOnly)
public:
    explicit QXButton(QWidget *parent = nullptr);

    bool isImageOnly() const { return m_imageOnly; }
    void setImageOnly(bool imageOnly);
    void setImage(const QIcon &image) { setIcon(image); }

    Q_INVOKABLE void localize();

protected:
    void awakeFromNib() override;

private:
    bool m_imageOnly = false;
};
