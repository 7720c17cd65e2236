/*
 * Puts a complete main view on screen before each test and takes it down afterwards. SetUp
 * installs the test clock, lets the derived class fill the archive through prepareArchive, and
 * only then creates the controller and window that read it. Clock and archive are members, so they
 * outlive both. A derived class that overrides SetUp or TearDown has to call the base version too.
 */
#pragma once

#include "RecordFixture.h"

#include "app/mainview/DocumentsController.h"
#include "app/mainview/GroupsController.h"
#include "app/mainview/MainViewController.h"
#include "platform/Clock.h"
#include "platform/PanelAnswers.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

// A main view in a window of 1000 points over an archive on disk, with time that moves
// only when the test says so and alerts answered in advance.
class MainViewFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Clock::setCurrent(&clock);
        PanelAnswers::clear();
        prepareArchive();
        controller = new MainViewController;
        controller->setDocument(&archive.document);
        window = new QWidget;
        auto *layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(controller->view());
        window->resize(1000, 700);
        window->show();
        window->activateWindow();
        QApplication::processEvents();
        controller->viewActions();
        // The saved selections come back 0.36 s after the view loads.
        clock.advance(0.8);
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // The controller goes while the window holding its view still exists; the clock is
        // withdrawn after both are gone.
        delete controller;
        delete window;
        Clock::setCurrent(nullptr);
        PanelAnswers::clear();
    }

    // Groups and documents made before the view loads.
    virtual void prepareArchive() {}

    void selectGroup(const std::shared_ptr<KalventoGroup> &group)
    {
        controller->groupsArrayController()->setSelectionIndex(
            controller->groupsArrayController()->arrangedIndexOfObject(group.get()));
    }
    void selectDocument(const std::shared_ptr<KalventoDocument> &document)
    {
        // The group comes first, because the documents list holds only the documents of the
        // selected group and the row is looked up there.
        selectGroup(std::static_pointer_cast<KalventoGroup>(
            std::shared_ptr<KalventoGroup>(archive.document.container()->groups().value(groupIndexOf(document)))));
        controller->documentsArrayController()->setSelectionIndex(
            controller->documentsArrayController()->arrangedIndexOfObject(document.get()));
    }
    int groupIndexOf(const std::shared_ptr<KalventoDocument> &document) const
    {
        const auto groups = archive.document.container()->groups();
        for (int i = 0; i < groups.size(); ++i) {
            if (groups[i].get() == document->group())
                return i;
        }
        // Reached when the document's group is not in the archive. QList::value then gives a null
        // group for -1 instead of reading out of range.
        return -1;
    }
    QList<std::shared_ptr<KalventoLogObject>> logs() const { return archive.document.container()->logs(); }

    TestClock clock;
    RecordFixture archive;
    MainViewController *controller = nullptr;
    QWidget *window = nullptr;
};
