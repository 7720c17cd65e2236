#pragma once

#include "app/QXKalventoViewController.h"

#include <QString>
#include <functional>

// The archive window's working view, made when the welcome view ends. The window's menu
// actions reach it through the operations below, each with the document as sender.
class MainView : public QXKalventoViewController
{
    Q_OBJECT
public:
    using Factory = std::function<MainView *(QObject *parent)>;

    explicit MainView(QObject *parent = nullptr);

    // A main view from the layout "MainView", made by the installed factory.
    static MainView *make(QObject *parent = nullptr);
    // Replaces the factory; an empty one restores the built-in view.
    static void setFactory(Factory factory);

    virtual void addGroup(QObject *sender) = 0;
    virtual void addFolderGroup(QObject *sender) = 0;
    virtual void editGroup(QObject *sender) = 0;
    virtual void deleteGroup(QObject *sender) = 0;
    virtual void exportGroup(QObject *sender) = 0;
    virtual void addDocument(QObject *sender) = 0;
    virtual void editDocument(QObject *sender) = 0;
    virtual void deleteDocument(QObject *sender) = 0;
    virtual void createFileCopy(QObject *sender) = 0;
    virtual void generateQuickLook(QObject *sender) = 0;
    virtual void addBatchDocuments(QObject *sender) = 0;
    virtual void applySortDescriptor() = 0;
    virtual void exportDocument(QObject *sender) = 0;
    // The complete audit log as a PDF; a view without it beeps.
    virtual void exportLogAction(QObject *sender);
    // Menu enabling by the view's action name ("exportDocument:", "createFileCopy:", ...);
    // a view without rules of its own enables everything. The toolbar asks with its window
    // counted as key.
    virtual bool validateUserInterfaceItem(const QString &action) const;
    virtual bool validateToolbarItem(const QString &action) const;

    // Whether the groups list and the documents list have a selected object.
    virtual bool hasSelectedGroup() const = 0;
    virtual bool hasSelectedDocument() const = 0;
};
