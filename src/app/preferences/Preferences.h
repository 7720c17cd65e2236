#pragma once

#include "store/Document.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

class PreferencesPage;
class QPlainTextEdit;
class QAbstractButton;
class QStackedWidget;
namespace Ui {
class Preferences;
}

// The preferences window of one archive, from the layout "Preferences": eight pages switched
// by eight buttons (button i shows page i and is disabled while it is shown), each page's
// controls bound to the archive, and the title "<Archive Settings> (<archive title>)".
class Preferences : public QObject
{
    Q_OBJECT
public:
    static constexpr int pageCount = 8;

    // A window controller for the layout "Preferences"; the window is made at once.
    explicit Preferences(QObject *parent = nullptr);
    ~Preferences() override;

    // Made once per archive and kept as its prefsWindow; re-titled and shown at every call.
    static Preferences *showPreferencesWindow(Document *document);

    Document *mainDocument() const { return m_mainDocument; }
    void setMainDocument(Document *document);
    int viewIndex() const { return m_viewIndex; }
    QWidget *window() const { return m_window; }
    QStackedWidget *tabView() const;
    QAbstractButton *prefButton(int index) const;
    QPlainTextEdit *containerDescriptionTextField() const;
    const QList<PreferencesPage *> &pages() const { return m_pages; }

    // Centred, only the close button, page 0 shown.
    void awakeFromNib();
    // The window's title, from the archive's current title.
    void viewActions();
    void selectViewWithIndex(int index);
    void selectViewAction(QObject *sender);

protected:
    // Return in the description field starts a new line instead of ending the edit.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::Preferences> m_ui;
    QPointer<QWidget> m_window;
    QPointer<Document> m_mainDocument;
    QList<PreferencesPage *> m_pages;
    int m_viewIndex = 0;
};
