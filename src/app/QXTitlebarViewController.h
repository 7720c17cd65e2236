#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// Holds the view that the archive window shows in its title-bar area.
class QXTitlebarViewController : public QObject
{
    Q_OBJECT
public:
    enum class LayoutAttribute { Left, Right, Bottom };

    explicit QXTitlebarViewController(QObject *parent = nullptr);

    QWidget *titlebarView() const { return m_titlebarView; }
    void setTitlebarView(QWidget *view) { m_titlebarView = view; }
    // The title-bar view when one is set.
    QWidget *view() const { return m_titlebarView; }

    LayoutAttribute layoutAttribute() const { return m_layoutAttribute; }
    void setLayoutAttribute(LayoutAttribute attribute) { m_layoutAttribute = attribute; }
    double fullScreenMinHeight() const { return m_fullScreenMinHeight; }
    void setFullScreenMinHeight(double height) { m_fullScreenMinHeight = height; }

private:
    QPointer<QWidget> m_titlebarView;
    LayoutAttribute m_layoutAttribute = LayoutAttribute::Bottom;
    double m_fullScreenMinHeight = 0.0;
};
