#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>

class QXTitlebarViewController;

// The archive window. The window manager owns the real title bar, so the title-bar accessory
// is a fixed bar across the top of the window, below the menu bar. Closing by the user goes
// through the close handler, which decides when the window may really go.
class QXWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit QXWindow(QWidget *parent = nullptr);
    ~QXWindow() override;

    QWidget *titlebarView() const { return m_titlebarView; }
    void setTitlebarView(QWidget *view) { m_titlebarView = view; }
    void addTitlebarAccessoryViewController(QXTitlebarViewController *controller);
    // The bar that holds the title-bar views, above the content.
    QWidget *titlebarAccessoryBar() const;

    // Sent once after load and after each save; the window has no buttons of its own to lay out.
    virtual void layoutTrafficLights() {}
    // Full screen is not offered for archive windows.
    void toggleFullScreen() {}

    // Asked when the user closes the window; answering false keeps it open for now.
    void setCloseHandler(std::function<bool()> handler) { m_closeHandler = std::move(handler); }
    // Closes without asking the handler.
    void closeWithoutAsking();

    // Centres the window on its screen.
    void center();

signals:
    void becameKey();
    void resignedKey();
    // The window has been shown on screen for the first time.
    void firstExposed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    QPointer<QWidget> m_titlebarView;
    QPointer<QWidget> m_accessoryBar;
    std::function<bool()> m_closeHandler;
    bool m_closeAllowed = false;
    bool m_exposed = false;
};
