#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

class Document;
class MainViewController;
class QWidget;
class QXPopover;
class QXPopoverViewController;
class Search_Popover;

// The archive window's popovers: the document-info, sort-order and search popovers, at most one
// of them open at a time and anchored to its button, and the help popovers, which stand apart.
// Made by the main view, which it listens to; it keeps the popover state in the Document.
class PopoverPresenter : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<QXPopoverViewController *(QObject *parent)>;
    static constexpr float helpMaxWidth = 600.0f;

    explicit PopoverPresenter(MainViewController *mainView);
    ~PopoverPresenter() override;

    // The controller class of a layout, looked up by the layout's name.
    static QXPopoverViewController *makeControllerForNibName(const QString &nibName, QObject *parent);

    QXPopover *showPopoverWithNIBName(const QString &nibName, QWidget *anchor, int behavior, int actionTag,
                                      const QVariant &representedObject);
    void showDocumentInfoPopover(QWidget *sender);
    void showSortOrderPopover(QWidget *sender);
    void showSearchPopover(QWidget *sender);
    void showInfoPopoverWithTag(QWidget *sender);
    QXPopover *showInfoWithTag(int tag, QWidget *button);

    // The help text key of a tag: 0 "Info_Main" ... 5 "Info_Folder", any other "Info_Default".
    static QString helpKeyForTag(int tag);
    // The help popover's HTML for a tag.
    static QString helpHtmlForTag(int tag);

    QXPopover *popover() const;
    QXPopoverViewController *popoverViewController() const;
    Search_Popover *searchPopover() const;

private:
    Document *document() const;
    QXPopover *present(QXPopoverViewController *controller, QWidget *anchor, int behavior, int actionTag);
    void closePopover();

    QPointer<MainViewController> m_mainView;
    QPointer<QXPopover> m_popover;
    QPointer<QXPopoverViewController> m_controller;
    QPointer<Search_Popover> m_searchPopover;
};
