#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;

// The window that shows the product web site's news page. Links never navigate inside it:
// a click opens its address in the default browser.
class NewsWindow : public QWidget
{
    Q_OBJECT
public:
    explicit NewsWindow(QWidget *parent = nullptr);

    QTextBrowser *newsWebView() const { return m_newsWebView; }
    // Loads the news page; false when it could not be read (the view is left empty).
    bool loadNews(const QUrl &pageUrl);
    // Centred, floating above the other windows, key and visible.
    void present();

private:
    void openInBrowser(const QUrl &url);

    QTextBrowser *m_newsWebView = nullptr;
    QUrl m_pageUrl;
};
