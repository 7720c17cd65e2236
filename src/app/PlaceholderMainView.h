/*
 * Declares a main view whose editing and export actions do nothing and whose selection is
 * permanently empty. Its one working path is viewActions(), which runs the base behaviour and then
 * refreshes the labels.
 */
#pragma once

#include "app/MainView.h"

namespace Ui {
// The form's generated class, distinct from the base class of the same name outside this
// namespace.
class MainView;
}

// The main view until the lists arrive: it shows the archive's title and description and
// answers every action with nothing.
class PlaceholderMainView : public MainView
{
    Q_OBJECT
public:
    explicit PlaceholderMainView(QObject *parent = nullptr);
    ~PlaceholderMainView() override;

    void viewActions() override;

    void addGroup(QObject *) override {}
    void addFolderGroup(QObject *) override {}
    void editGroup(QObject *) override {}
    void deleteGroup(QObject *) override {}
    void exportGroup(QObject *) override {}
    void addDocument(QObject *) override {}
    void editDocument(QObject *) override {}
    void deleteDocument(QObject *) override {}
    void createFileCopy(QObject *) override {}
    void generateQuickLook(QObject *) override {}
    void addBatchDocuments(QObject *) override {}
    void applySortDescriptor() override {}
    void exportDocument(QObject *) override {}
    bool hasSelectedGroup() const override { return false; }
    bool hasSelectedDocument() const override { return false; }

protected:
    QWidget *loadView() override;

private:
    void showTexts();

    // Null until loadView() runs; owned here and deleted in the destructor.
    Ui::MainView *m_ui = nullptr;
};
