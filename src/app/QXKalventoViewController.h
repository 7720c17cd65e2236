#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class Document;

// Base of the archive window's welcome and main views: a controller that owns one view made
// from a layout file, with the toolbar view that the window swaps into its title bar.
class QXKalventoViewController : public QObject
{
    Q_OBJECT
public:
    explicit QXKalventoViewController(QObject *parent = nullptr);
    ~QXKalventoViewController() override;

    Document *document() const { return m_document; }
    void setDocument(Document *document) { m_document = document; }

    // The view, loaded on first use.
    QWidget *view();
    bool isViewLoaded() const { return m_view != nullptr; }
    QWidget *toolbarView() const { return m_toolbarView; }
    QWidget *toolbarActionSegment() const { return m_toolbarActionSegment; }
    QWidget *toolbarSecondaryActionSegment() const { return m_toolbarSecondaryActionSegment; }

    // Sent when the view takes over the window.
    virtual void viewActions();
    // Wires the two toolbar controls to the controller's segment actions.
    virtual void setupToolbar() {}
    virtual void toolbarActionSegmentAction(int /*tag*/) {}
    virtual void toolbarSecondaryActionSegmentAction(int /*tag*/) {}
    // The view is about to leave the window.
    virtual void viewWillDisappear() {}

protected:
    // Makes the view; subclasses load their layout here and then set the outlets.
    virtual QWidget *loadView() = 0;
    void setToolbarView(QWidget *view) { m_toolbarView = view; }
    void setToolbarSegments(QWidget *action, QWidget *secondary);

private:
    Document *m_document = nullptr; // weak: the document outlives its views
    QPointer<QWidget> m_view;
    QPointer<QWidget> m_toolbarView;
    QPointer<QWidget> m_toolbarActionSegment;
    QPointer<QWidget> m_toolbarSecondaryActionSegment;
};
