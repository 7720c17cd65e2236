/*
 * Runs the real open panel and works it with mouse clicks, to check how archive packages, which
 * are folders on disk, behave in it. The panel blocks its caller, so runPanel schedules the test's
 * actions before opening it; they run inside the panel's own event loop once the folder has been
 * listed. The paths the panel returns are compared with the package prepared in SetUp.
 */
#include "app/OpenPanel.h"
#include "platform/PanelAnswers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The open panel as the user meets it: a folder with an archive package, a plain folder and a
// file, and the panel's own list and buttons (the user goes to the folder first).
class OpenPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Answers left over from an earlier test could otherwise stand in for the panel.
        PanelAnswers::clear();
        m_folder = m_dir.path();
        m_package = QDir(m_folder).filePath(QStringLiteral("Receipts.kvtdoc"));
        // The package is a folder with a subfolder and a database file inside. Without special
        // treatment the panel would step into it like any other folder.
        ASSERT_TRUE(QDir().mkpath(m_package + QStringLiteral("/Files")));
        QFile database(m_package + QStringLiteral("/Kalvento.kvtdb"));
        ASSERT_TRUE(database.open(QIODevice::WriteOnly));
        ASSERT_TRUE(QDir().mkpath(QDir(m_folder).filePath(QStringLiteral("Letters"))));
        QFile note(QDir(m_folder).filePath(QStringLiteral("note.txt")));
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    }

    // Runs the panel; `user` acts on it once it is on screen, listing the folder's entries.
    QStringList runPanel(const std::function<void(QFileDialog *, QAbstractItemView *)> &user)
    {
        // The timer must be set before the panel opens, as runForArchives does not return until
        // the panel has closed.
        QTimer::singleShot(0, [this, user] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no open panel";
                return;
            }
            dialog->setDirectory(m_folder);
            auto *list = dialog->findChild<QListView *>(QStringLiteral("listView"));
            auto *model = dialog->findChild<QFileSystemModel *>();
            // QFileSystemModel reads folders in the background, so rows appear some time after
            // setDirectory. The wait ends when the package is known, the first row has been laid
            // out and can be clicked, and at least two rows are there, enough for the package and
            // the plain folder.
            const bool listed = QTest::qWaitFor([&] {
                return model && model->index(m_package).isValid() &&
                       list->visualRect(list->model()->index(0, 0, list->rootIndex())).isValid() &&
                       list->model()->rowCount(list->rootIndex()) >= 2;
            });
            if (!listed) {
                ADD_FAILURE() << "the panel did not list the folder";
                // The panel has to be closed before leaving, or the test would hang in its event
                // loop.
                dialog->reject();
                return;
            }
            user(dialog, list);
            // Whatever happened, the panel ends here.
            QTimer::singleShot(0, dialog, [dialog] {
                // A failed assertion in `user` returns from that function alone, so the panel may
                // still be open. One that has already closed is left as it is, and its choice
                // stands.
                if (dialog->isVisible())
                    dialog->reject();
            });
        });
        return OpenPanel::runForArchives(nullptr);
    }

    // The row of `name` in the panel's list.
    static QModelIndex rowOf(QAbstractItemView *list, const QString &name)
    {
        // The list's own model is used and not the file system model, because a view accepts only
        // indexes of the model it shows.
        QAbstractItemModel *model = list->model();
        for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, 0, list->rootIndex());
            if (index.data().toString() == name)
                return index;
        }
        // An invalid index stands for a name that is not listed, and callers assert on it before
        // clicking.
        return {};
    }

    static QPushButton *openButton(QFileDialog *dialog)
    {
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        if (!buttons)
            return nullptr;
        QPushButton *open = buttons->button(QDialogButtonBox::Open);
        // Depending on its mode, the dialog names its accepting button Open or Save, so the second
        // is tried when the first is absent.
        return open ? open : buttons->button(QDialogButtonBox::Save);
    }

    QTemporaryDir m_dir;
    QString m_folder;
    QString m_package;
};

TEST_F(OpenPanelTest, ASelectedArchiveOpensWithTheOpenButton)
{
    const QStringList chosen = runPanel([](QFileDialog *dialog, QAbstractItemView *list) {
        const QModelIndex archive = rowOf(list, QStringLiteral("Receipts.kvtdoc"));
        ASSERT_TRUE(archive.isValid());
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(archive).center());
        QPushButton *open = openButton(dialog);
        ASSERT_NE(open, nullptr);
        EXPECT_TRUE(open->isEnabled());
        QTest::mouseClick(open, Qt::LeftButton);
    });
    // The package comes back as one path, which shows that the panel closed with it and did not go
    // inside.
    EXPECT_EQ(chosen, QStringList({m_package}));
}

TEST_F(OpenPanelTest, ADoubleClickedArchiveOpensInOneStep)
{
    const QStringList chosen = runPanel([](QFileDialog *, QAbstractItemView *list) {
        const QModelIndex archive = rowOf(list, QStringLiteral("Receipts.kvtdoc"));
        ASSERT_TRUE(archive.isValid());
        const QPoint at = list->visualRect(archive).center();
        // A real double click begins with a single one, which also selects the row, so both are
        // sent to the same point.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    });
    EXPECT_EQ(chosen, QStringList({m_package}));
}

TEST_F(OpenPanelTest, ArchivesLookLikeFilesAndPlainFoldersAreOpenedToLookInside)
{
    QString enteredFolder;
    const QStringList chosen = runPanel([&enteredFolder](QFileDialog *dialog, QAbstractItemView *list) {
        const QModelIndex archive = rowOf(list, QStringLiteral("Receipts.kvtdoc"));
        const QModelIndex folder = rowOf(list, QStringLiteral("Letters"));
        ASSERT_TRUE(archive.isValid());
        ASSERT_TRUE(folder.isValid());
        const QIcon archiveIcon = archive.data(Qt::DecorationRole).value<QIcon>();
        const QIcon folderIcon = folder.data(Qt::DecorationRole).value<QIcon>();
        // Icons cannot be compared directly, so both are drawn at the same size and the images are
        // compared.
        EXPECT_NE(archiveIcon.pixmap(32).toImage(), folderIcon.pixmap(32).toImage())
            << "an archive is not shown as a folder";
        // Open on a plain folder goes into it; the panel stays.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(folder).center());
        QPushButton *open = openButton(dialog);
        ASSERT_NE(open, nullptr);
        QTest::mouseClick(open, Qt::LeftButton);
        // Unlike with an archive, the button leaves the panel open here and changes its directory,
        // which is recorded for the check after the panel has closed.
        EXPECT_TRUE(dialog->isVisible());
        enteredFolder = QDir::cleanPath(dialog->directory().absolutePath());
    });
    // Nothing was chosen: the panel was still open after the test's actions and was then rejected
    // by runPanel, which gives an empty list.
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(enteredFolder, QDir::cleanPath(QDir(m_folder).filePath(QStringLiteral("Letters"))));
}

} // namespace
