/*
 * Builds an archive whose Inbox documents have stored records, plus a temporary folder for source
 * files, and gives tests the means to run an import and watch it. The file helpers return encoded
 * paths that a test hands to the main view. The import then moves on while waitFor or pass
 * advances the test clock and handles events. The state checks read the sheets, alerts, progress
 * indicator and lists, so they also serve as conditions for waitFor.
 */
#pragma once

#include "MainViewFixture.h"

#include "app/mainview/DocumentSheet.h"
#include "app/mainview/import/BatchSheet.h"
#include "app/mainview/import/ImportController.h"
#include "controls/BrisvelBeachBallView.h"
#include "platform/Dispatch.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QSplitter>

// A main view over a saved archive with the groups Inbox (two documents) and Other, and a
// folder of source files to import from.
class ImportRoadsFixture : public MainViewFixture
{
protected:
    void prepareArchive() override
    {
        inbox = archive.addGroup(QStringLiteral("Inbox"), 2);
        // Each record's bytes are its document's title, so the records of documents with different
        // titles can be told apart by content.
        for (const auto &item : inbox->documents())
            archive.storeRecord(*item, item->title().toUtf8());
        other = archive.addGroup(QStringLiteral("Other"));
        archive.document.preferences()->setIsFirstSaveDone(true);
        archive.document.checkForFilesWrapper();
        // A failed ASSERT only returns from this method, so it stands last, after the archive is
        // complete.
        ASSERT_TRUE(sources.isValid());
    }

    // Ends open message boxes with result 0, without a button click, while the window they belong
    // to still exists.
    void TearDown() override
    {
        for (QMessageBox *box : window->findChildren<QMessageBox *>())
            box->done(0);
        MainViewFixture::TearDown();
    }

    ImportController *import() const { return controller->importController(); }

    // The name may contain subfolders, as in "a/b.txt", because the parent path is created first.
    // An existing file of that name is overwritten. The file is closed on return, so the caller
    // can read all its bytes.
    QByteArray makeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(sources.path()).filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QFile::encodeName(path);
    }
    QByteArray makeFolder(const QString &name)
    {
        const QString path = QDir(sources.path()).filePath(name);
        QDir().mkpath(path);
        return QFile::encodeName(path);
    }

    // Lets time pass in steps of 10 ms until `done` holds (at most `seconds`).
    template<typename Predicate>
    bool waitFor(Predicate done, double seconds = 5)
    {
        QElapsedTimer real;
        real.start();
        for (double passed = 0; !done(); passed += 0.01) {
            // Both limits must be exceeded before this fails: `seconds` of test time and 120 s of
            // real time. Work on other threads thus gets real time even when the test clock runs
            // far ahead.
            if (passed > seconds && real.elapsed() > 120000)
                return false;
            clock.advance(0.01);
            QApplication::processEvents();
        }
        return true;
    }
    // Advances the clock unconditionally, for checks that something has settled or has not
    // happened; pass(1) makes about a hundred steps.
    void pass(double seconds)
    {
        for (double passed = 0; passed < seconds; passed += 0.01) {
            clock.advance(0.01);
            QApplication::processEvents();
        }
    }

    // The alert sheet shown on the window, if any.
    QMessageBox *shownAlert() const
    {
        for (QMessageBox *box : window->findChildren<QMessageBox *>()) {
            if (box->isVisible())
                return box;
        }
        return nullptr;
    }
    // A missing alert or an index past its buttons fails the test before anything is clicked.
    void pressAlertButton(int index)
    {
        QMessageBox *box = shownAlert();
        ASSERT_NE(box, nullptr);
        QList<QAbstractButton *> buttons = box->buttons();
        ASSERT_GT(buttons.size(), index);
        buttons[index]->click();
        QApplication::processEvents();
    }

    bool listsShown() const
    {
        // isVisibleTo ignores whether the window itself is on screen, so this also works for a
        // window that was never shown.
        return controller->mainSplitView()->isVisibleTo(window) &&
               !controller->progressIndicator()->isVisibleTo(window) && !controller->progressIndicator()->isAnimating();
    }
    bool documentSheetOpen() const { return controller->documentSheet()->isOpen(); }
    bool batchSheetOpen() const { return import()->batchSheet()->isOpen(); }
    bool databaseOnDisk() const { return QFile::exists(archive.package + QStringLiteral("/Kalvento.kvtdb")); }
    void setNumbering(bool on, const QString &prefix, qint64 number, const QString &suffix = QString())
    {
        const auto preferences = archive.document.preferences();
        preferences->setAutoVoucherNumbering(on);
        preferences->setVoucherPrefix(prefix);
        preferences->setVoucherNumber(number);
        preferences->setVoucherSuffix(suffix);
    }
    // Follows the group's stored order, not the sorting of the document list.
    QStringList titlesOf(const std::shared_ptr<KalventoGroup> &group) const
    {
        QStringList titles;
        for (const auto &item : group->documents())
            titles << item->title();
        return titles;
    }

    std::shared_ptr<KalventoGroup> inbox;
    std::shared_ptr<KalventoGroup> other;
    // Deletes the folder and everything in it when the fixture is destroyed.
    QTemporaryDir sources;
};
