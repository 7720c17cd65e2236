/*
 * Opens the translation editor through the application delegate, which creates it on the first
 * call and shows the same one again on later calls.
 */
#include "../AppTestSupport.h"

#include "app/localizer/QXLocalizer.h"

#include <QMessageBox>
#include <QWidget>

namespace {

class ShowLocalizerTest : public AppFixture
{};

TEST_F(ShowLocalizerTest, TheHelpMenusItemOpensOneEditorAndShowsItEveryTime)
{
    delegate().showLocalizer();
    QXLocalizer *editor = delegate().localizer();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->window()->isVisible());
    EXPECT_FALSE(editor->wordsArray().isEmpty()) << "the bundle's localisation document";
    // Hiding stands for the user closing the editor; the second call must bring back the same
    // object, along with any edits it holds.
    editor->window()->hide();
    delegate().showLocalizer();
    EXPECT_EQ(delegate().localizer(), editor);
    EXPECT_TRUE(editor->window()->isVisible());
    EXPECT_TRUE(editor->window()->findChildren<QMessageBox *>().isEmpty());
    editor->window()->hide();
}

} // namespace
