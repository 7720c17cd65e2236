#pragma once

#include <QFrame>
#include <QPointer>

// A box that holds a view controller and shows the controller's view as its content, filling
// the box. The box owns the controller: a new one replaces the old, which is deleted with
// its view.
class QXBox : public QFrame
{
    Q_OBJECT
public:
    explicit QXBox(QWidget *parent = nullptr);
    ~QXBox() override;

    QObject *viewController() const { return m_viewController; }
    QWidget *contentView() const { return m_contentView; }

    // Any controller with a view() that hands out its view.
    template<class Controller>
    void setViewController(Controller *controller)
    {
        setViewController(controller, controller ? controller->view() : nullptr);
    }
    void setViewController(QObject *controller, QWidget *view);

private:
    QPointer<QObject> m_viewController;
    QPointer<QWidget> m_contentView;
};
