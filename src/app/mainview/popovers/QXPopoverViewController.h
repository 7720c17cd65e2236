#pragma once

#include "store/Document.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantList>
#include <QWidget>

// The base of the archive window's popover controllers. Each subclass bears the name of its
// layout file and is made from it; the presenter sets the archive, the tag and the
// represented object, shows the view in a popover and then sends popoverViewActions.
class QXPopoverViewController : public QObject
{
    Q_OBJECT
public:
    explicit QXPopoverViewController(QObject *parent = nullptr);
    ~QXPopoverViewController() override;

    Document *document() const { return m_document; }
    void setDocument(Document *document) { m_document = document; }
    int actionTag() const { return m_actionTag; }
    void setActionTag(int tag) { m_actionTag = tag; }
    QVariantList array() const { return m_array; }
    void setArray(const QVariantList &array) { m_array = array; }
    QVariant representedObject() const { return m_representedObject; }
    void setRepresentedObject(const QVariant &object) { m_representedObject = object; }

    // The view, loaded from the layout on first use.
    QWidget *view();
    bool isViewLoaded() const { return m_view; }

    // Sent once the popover is shown.
    virtual void popoverViewActions() {}
    virtual void popoverRearrange() {}
    virtual void viewWillDisappear() {}

protected:
    virtual QWidget *loadView() = 0;
    virtual void viewDidLoad() {}

private:
    QPointer<Document> m_document;
    QPointer<QWidget> m_view;
    int m_actionTag = 0;
    QVariantList m_array;
    QVariant m_representedObject;
};
