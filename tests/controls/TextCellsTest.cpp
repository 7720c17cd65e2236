/*
 * Covers text controls: a placeholder text view, a rounded field, a search field, and completion
 * in combo boxes. Appearance is checked by grabbing pictures, behaviour by sending real key
 * strokes or triggering actions. Two forms of completion are told apart: the cell writes the rest
 * of the match into the field as a selection, while the combo box leaves the typed text alone and
 * narrows its list. Both compare beginnings without regard to case and prefer shorter items.
 */
#include "controls/QXAutocompleteComboBox.h"
#include "controls/QXAutocompleteComboboxCell.h"
#include "controls/QXBrowserSearchFieldCell.h"
#include "controls/QXPlaceholderTextView.h"
#include "controls/QXRoundedTextFieldCell.h"
#include "localisation/QXLocalizationDictionary.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Base and Window are different greys, so a fill with the wrong one of the two shows up in an
// exact colour comparison.
QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(40, 40, 40));
    palette.setColor(QPalette::Base, QColor(30, 30, 30));
    palette.setColor(QPalette::Text, Qt::white);
    return palette;
}

// Placeholder text views.

// The view's picture against a stock text view with the same text: they differ by the
// placeholder alone.
bool drawsPlaceholder(QXPlaceholderTextView &view)
{
    // The stock view needs the same size and text, or the pictures would differ for reasons other
    // than the placeholder.
    QPlainTextEdit stock;
    stock.resize(view.size());
    stock.setPlainText(view.toPlainText());
    return view.grab().toImage() != stock.grab().toImage();
}

TEST(QXPlaceholderTextView, PlaceholderShowsOnlyWhileEmptyAndIsNeverTheText)
{
    QXPlaceholderTextView view;
    view.resize(240, 70);
    view.wake();
    EXPECT_EQ(QXPlaceholderTextView::sharedPlaceholder(),
              localizedString(QStringLiteral("TEXTVIEW_PLACEHOLDER_STRING")));
    EXPECT_TRUE(view.isShowingPlaceholder());
    EXPECT_TRUE(drawsPlaceholder(view));
    // The placeholder is painted only; a caller that reads the text of an empty view must not get
    // it.
    EXPECT_EQ(view.toPlainText(), QString());

    view.setPlainText(QStringLiteral("a"));
    EXPECT_FALSE(view.isShowingPlaceholder());
    EXPECT_FALSE(drawsPlaceholder(view));
    EXPECT_EQ(view.toPlainText(), QStringLiteral("a"));

    view.clear();
    EXPECT_TRUE(view.isShowingPlaceholder());
}

TEST(QXPlaceholderTextView, PlaceholderStaysWhileTheEmptyViewHasTheFocus)
{
    QXPlaceholderTextView view;
    view.resize(240, 70);
    view.show();
    view.activateWindow();
    // Focus alone must not remove the placeholder. It goes with the first character and comes back
    // when Backspace empties the view again.
    view.setFocus();
    EXPECT_TRUE(view.isShowingPlaceholder());
    QTest::keyClicks(&view, QStringLiteral("x"));
    EXPECT_FALSE(view.isShowingPlaceholder());
    QTest::keyClick(&view, Qt::Key_Backspace);
    EXPECT_TRUE(view.isShowingPlaceholder());
    EXPECT_EQ(view.toPlainText(), QString());
}

TEST(QXPlaceholderTextView, AViewWithAPlaceholderOfItsOwnShowsOnlyThatOne)
{
    QXPlaceholderTextView view;
    view.setPlaceholderText(QStringLiteral("Description"));
    // The view is empty, yet the shared placeholder stays away, since otherwise two texts would be
    // drawn over each other.
    EXPECT_FALSE(view.isShowingPlaceholder());
}

// Rounded text fields.

TEST(QXRoundedTextFieldCell, BorderIsAGreyOfTheAppearanceAtAlphaPoint725)
{
    EXPECT_EQ(QXRoundedTextFieldCell::borderColor(true), QColor::fromRgbF(0.32f, 0.32f, 0.32f, 0.725f));
    EXPECT_EQ(QXRoundedTextFieldCell::borderColor(false), QColor::fromRgbF(0.70f, 0.70f, 0.70f, 0.725f));

    QXRoundedTextFieldCell field;
    EXPECT_EQ(field.borderColor(), QXRoundedTextFieldCell::borderColor(false));
    // The colour is worked out from the current palette, so a palette set after construction
    // changes it.
    field.setPalette(darkPalette());
    EXPECT_EQ(field.borderColor(), QXRoundedTextFieldCell::borderColor(true));
}

TEST(QXRoundedTextFieldCell, InsideTheRingIsThePalettesBaseInEitherAppearance)
{
    for (const bool dark : {false, true}) {
        QXRoundedTextFieldCell field;
        if (dark)
            field.setPalette(darkPalette());
        field.resize(160, 24);
        const QImage picture = field.grab().toImage();
        // The point (80, 12) is the centre of the 160 by 24 field, far from the ring, so the fill
        // must match exactly.
        EXPECT_EQ(picture.pixelColor(80, 12).rgb(), field.palette().color(QPalette::Base).rgb()) << dark;
        // The corner lies outside the rounded ring: the window shows there, no frame of the style.
        const QColor corner = picture.pixelColor(0, 0);
        const QColor window = field.palette().color(QPalette::Window);
        // The tolerance of 12 leaves room for the smoothed edge of the ring to tint the corner
        // pixel slightly.
        EXPECT_LE(std::abs(corner.red() - window.red()), 12) << dark;
    }
}

// Search fields.

TEST(QXBrowserSearchFieldCell, CancelButtonEmptiesTheFieldAndTheMagnifierDoesNothing)
{
    QXBrowserSearchFieldCell field;
    field.setText(QStringLiteral("Miete"));
    QSignalSpy changed(&field, &QLineEdit::textChanged);
    // QLineEdit sends textEdited for edits by the user but not for setText or clear, so code that
    // listens for it would miss a plain clear. The cancel button therefore has to produce this
    // signal as well as textChanged.
    QSignalSpy edited(&field, &QLineEdit::textEdited);

    ASSERT_NE(field.searchButton(), nullptr);
    field.searchButton()->trigger();
    EXPECT_EQ(field.text(), QStringLiteral("Miete"));
    EXPECT_EQ(changed.count(), 0);

    ASSERT_NE(field.cancelButton(), nullptr);
    field.cancelButton()->trigger();
    EXPECT_EQ(field.text(), QString());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(edited.count(), 1) << "the user emptied it";
    // Emptying an empty field must not count as another edit, or listeners would react to a change
    // that did not happen.
    field.cancelButton()->trigger();
    EXPECT_EQ(edited.count(), 1) << "an empty field stays as it is";
}

TEST(QXBrowserSearchFieldCell, TextKeepsClearOfTheMagnifierAndANewMagnifierReplacesTheOld)
{
    QXBrowserSearchFieldCell field;
    // The left margin keeps typed text from running under the magnifier.
    EXPECT_EQ(field.textMargins().left(), QXBrowserSearchFieldCell::textInset);
    QPointer<QAction> first = field.searchButton();
    field.resetSearchButtonCell();
    // A QPointer turns null just when its object is deleted, so the old action must be gone by the
    // time the call returns, not merely detached.
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(field.searchButton(), nullptr);
    // Counts how often the current magnifier is among the field's actions; it must be registered
    // exactly once.
    int leading = 0;
    for (QAction *action : field.actions())
        leading += action == field.searchButton() ? 1 : 0;
    EXPECT_EQ(leading, 1);
}

// Completion and the autocompleting combo box.

TEST(QXAutocompleteComboboxCell, CompletesToTheShortestItemIgnoringCaseAndAccents)
{
    // With case and accents ignored, "RÉ" begins all three items. Their lengths are 10, 13 and 8,
    // so the 8 letters of "Rechnung" win although it comes last. "rés" fits the second item alone.
    const QStringList items{QStringLiteral("Rechnungen"), QStringLiteral("Résumé report"), QStringLiteral("Rechnung")};
    struct Case
    {
        const char *name;
        QString typed;
        QString expected;
    } cases[] = {
        {"case and accents ignored, shortest wins", QStringLiteral("RÉ"), QStringLiteral("Rechnung")},
        {"accented prefix", QStringLiteral("rés"), QStringLiteral("Résumé report")},
        {"no match", QStringLiteral("x"), QString()},
        {"null text", QString(), QString()},
    };
    for (const Case &c : cases) {
        const QString completed = QXAutocompleteComboboxCell::completedString(items, c.typed);
        EXPECT_EQ(completed, c.expected) << c.name;
        // QString compares a null and an empty string as equal, so the null state that means no
        // match has to be checked separately.
        EXPECT_EQ(completed.isNull(), c.expected.isNull()) << c.name;
    }
    // A decomposed item comes back composed.
    const QString decomposed = QStringLiteral("Re\u0301sume\u0301");
    EXPECT_EQ(QXAutocompleteComboboxCell::completedString({decomposed}, QStringLiteral("re")),
              QStringLiteral("R\u00e9sum\u00e9"));
}

TEST(QXAutocompleteComboboxCell, TypingAtTheEndCompletesAndSelectsTheRestDeletingDoesNot)
{
    QComboBox box;
    box.setEditable(true);
    // An editable QComboBox brings a completer of its own, which would also fill in text and hide
    // what the cell does.
    box.setCompleter(nullptr);
    box.addItems({QStringLiteral("Rechnungen"), QStringLiteral("Rechnung"), QStringLiteral("Quittung")});
    new QXAutocompleteComboboxCell(&box);
    QLineEdit *field = box.lineEdit();
    field->clear();
    field->setFocus();
    // Each key replaces the selected rest and completes again, so after "Rech" the field holds
    // "Rechnung" with "nung" selected. The next key typed would overwrite just that part.
    QTest::keyClicks(field, QStringLiteral("Rech"));
    EXPECT_EQ(field->text(), QStringLiteral("Rechnung"));
    EXPECT_EQ(field->selectedText(), QStringLiteral("nung"));

    // Backspace removes the selection and nothing more. Completing again at this point would bring
    // "nung" straight back and make deleting impossible.
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("Rech"));
    QTest::keyClicks(field, QStringLiteral("z"));
    EXPECT_EQ(field->text(), QStringLiteral("Rechz")) << "no item begins so: the text stays as typed";
}

TEST(QXAutocompleteComboBox, ListShrinksToTheItemsBeginningWithTheTextShortestFirst)
{
    QXAutocompleteComboBox box;
    box.addItems({QStringLiteral("Abend"), QStringLiteral("xyz"), QStringLiteral("ABCDEF"), QStringLiteral("abc"),
                  QStringLiteral("ab")});
    box.setObjectValue(QString());
    const QStringList all{QStringLiteral("Abend"), QStringLiteral("xyz"), QStringLiteral("ABCDEF"),
                          QStringLiteral("abc"), QStringLiteral("ab")};
    EXPECT_EQ(box.allItems(), all);
    // An empty value matches every item, and the order is then the one of insertion, not the one
    // by length.
    EXPECT_EQ(box.filteredItems(), all);
    EXPECT_EQ(box.count(), 5);

    box.setObjectValue(QStringLiteral("ab"));
    // Four items begin with "ab" in any case, ordered by length 2, 3, 5 and 6. "xyz" drops out of
    // the visible list but remains among all items.
    const QStringList beginningWithAb{QStringLiteral("ab"), QStringLiteral("abc"), QStringLiteral("Abend"),
                                      QStringLiteral("ABCDEF")};
    EXPECT_EQ(box.filteredItems(), beginningWithAb);
    EXPECT_EQ(box.count(), 4);
    EXPECT_EQ(box.currentText(), QStringLiteral("ab"));

    box.setObjectValue(QString());
    EXPECT_EQ(box.filteredItems(), all);
}

TEST(QXAutocompleteComboBox, TypedTextStaysExactlyAsTyped)
{
    QXAutocompleteComboBox box;
    box.addItems({QStringLiteral("abc"), QStringLiteral("Abend"), QStringLiteral("xyz")});
    box.setObjectValue(QString());
    box.lineEdit()->setFocus();
    QTest::keyClicks(box.lineEdit(), QStringLiteral("AB"));
    // The typed capitals stay although "abc" matches, and nothing is appended, unlike with the
    // completing cell.
    EXPECT_EQ(box.currentText(), QStringLiteral("AB"));
    EXPECT_EQ(box.filteredItems(), (QStringList{QStringLiteral("abc"), QStringLiteral("Abend")}));
    QTest::keyClicks(box.lineEdit(), QStringLiteral("q"));
    EXPECT_EQ(box.currentText(), QStringLiteral("ABq"));
    // Without a match the list becomes empty, and this must not clear or change the text in the
    // field.
    EXPECT_TRUE(box.filteredItems().isEmpty());
}

TEST(QXAutocompleteComboBox, ChoosingAnItemFromTheListTakesItsText)
{
    QXAutocompleteComboBox box;
    box.addItems({QStringLiteral("Rechnung"), QStringLiteral("Rechnungen"), QStringLiteral("Quittung")});
    box.show();
    box.setObjectValue(QStringLiteral("re"));
    ASSERT_EQ(box.count(), 2);
    box.showPopup();
    QAbstractItemView *list = box.view();
    // "re" leaves "Rechnung" and "Rechnungen" in the list, so row 1 is the longer one.
    list->setCurrentIndex(list->model()->index(1, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(box.currentText(), QStringLiteral("Rechnungen"));
    // The chosen text becomes the new filter, and "Rechnung" is too short to begin with
    // "Rechnungen", so a single item remains. Clearing the value brings all 3 back.
    EXPECT_EQ(box.filteredItems(), QStringList{QStringLiteral("Rechnungen")});
    box.setObjectValue(QString());
    EXPECT_EQ(box.count(), 3);
}

} // namespace
