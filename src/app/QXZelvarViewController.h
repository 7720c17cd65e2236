#pragma once

#include "controls/QXDragAndDropView.h"
#include "controls/localize/QXSegmentedControl.h"

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>

class Document;
class QWidget;

// An alternative base of working views: a toolbar with a back segment, an action segment
// and a help segment, and a search field that takes the keyboard focus once the view has
// settled in. The action segment and the drop zones are answered by the derived controller.
class QXZelvarViewController : public QObject, public QXDragAndDropViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kSelectSearchDelay = 0.7;

    explicit QXZelvarViewController(QObject *parent = nullptr);
    ~QXZelvarViewController() override;

    Document *document() const { return m_document; }
    void setDocument(Document *document) { m_document = document; }

    // The view, loaded on first use.
    QWidget *view();
    QWidget *toolbarView() const { return m_toolbarView; }
    void setToolbarView(QWidget *view) { m_toolbarView = view; }

    QString viewTitle() const { return m_viewTitle; }
    void setViewTitle(const QString &title) { m_viewTitle = title; }
    QString backActionTitle() const { return m_backActionTitle; }
    void setBackActionTitle(const QString &title) { m_backActionTitle = title; }
    QString backActionTooltip() const { return m_backActionTooltip; }
    void setBackActionTooltip(const QString &tooltip) { m_backActionTooltip = tooltip; }

    QXSegmentedControl *backSegment() const { return m_backSegment; }
    void setBackSegment(QXSegmentedControl *segment) { m_backSegment = segment; }
    QXSegmentedControl *toolbarHelpSegment() const { return m_toolbarHelpSegment; }
    void setToolbarHelpSegment(QXSegmentedControl *segment) { m_toolbarHelpSegment = segment; }
    QXSegmentedControl *toolbarActionSegment() const { return m_toolbarActionSegment; }
    void setToolbarActionSegment(QXSegmentedControl *segment) { m_toolbarActionSegment = segment; }
    QLineEdit *searchField() const { return m_searchField; }
    void setSearchField(QLineEdit *field) { m_searchField = field; }
    // Holds the keyboard focus until the search field takes it.
    QWidget *responderImageView() const { return m_responderImageView; }
    void setResponderImageView(QWidget *view) { m_responderImageView = view; }

    // Sent when the view takes over the window: the toolbar, then the search field's focus
    // after a short wait (none with "prefs_DisableAnimation").
    virtual void viewActions();
    virtual void viewWillDisappear();
    void setupToolbar();
    void selectSearch();
    void resignResponder();

    virtual void toolbarActionSegmentAction(int tag) = 0;
    virtual void toolbarHelpSegmentAction(int /*tag*/) {}
    virtual void printAction() {}
    virtual void exportAction() {}

    void setNeedsDisplaySubviews();

protected:
    virtual QWidget *loadView() = 0;
    // The window of the document, or of the view when the document has none.
    QWidget *docWindow() const;

private:
    Document *m_document = nullptr; // weak: the document outlives its views
    QPointer<QWidget> m_view;
    QPointer<QWidget> m_toolbarView;
    QString m_viewTitle;
    QString m_backActionTitle;
    QString m_backActionTooltip;
    QPointer<QXSegmentedControl> m_backSegment;
    QPointer<QXSegmentedControl> m_toolbarHelpSegment;
    QPointer<QXSegmentedControl> m_toolbarActionSegment;
    QPointer<QLineEdit> m_searchField;
    QPointer<QWidget> m_responderImageView;
};
