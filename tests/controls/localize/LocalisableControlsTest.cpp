/*
 * Checks that each kit control translates the texts its layout gave it, remembers the original as
 * a key, and translates again from that key after a notification. Controls are filled first and
 * then woken; waking stores the keys in dynamic properties and, for most of them, registers one
 * observer. A table of slots runs the common cycle over the simple cases, and separate tests cover
 * the exceptions: containers, validators, bindings, images, segments and toolbars. The dictionary
 * texts come from the base fixture and are rewritten during some tests.
 */
#include "GermanTableFixture.h"

#include "controls/QXButtonContainerView.h"
#include "controls/localize/QXButton.h"
#include "controls/localize/QXComboBox.h"
#include "controls/localize/QXDMBorderlessSegmentedCell.h"
#include "controls/localize/QXDMBorderlessSegmentedControl.h"
#include "controls/localize/QXImageView.h"
#include "controls/localize/QXMatrix.h"
#include "controls/localize/QXPlaceholderTextField.h"
#include "controls/localize/QXPlaceholderTokenField.h"
#include "controls/localize/QXSearchField.h"
#include "controls/localize/QXSegmentedControl.h"
#include "controls/localize/QXTabView.h"
#include "controls/localize/QXToolbar.h"
#include "controls/localize/QXValueBinding.h"
#include "platform/Bundle.h"

#include <QIntValidator>
#include <QPainter>
#include <QRadioButton>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {

// An opaque image that has no name, for cases where a view or a segment is given pixels directly.
QImage solidImage()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

class LocalisableControlsTest : public GermanTableFixture
{
protected:
    // The count covers the whole process, so tests compare it with a value taken earlier and not
    // with a fixed number.
    static int observers() { return NotificationCenter::defaultCenter().observerCount(); }
};

// One text slot of one kit control: how the layout fills it and how it is read back.
struct SlotCase
{
    const char *name;
    // The dynamic property in which the control keeps the original text. For the tab label it is
    // on the tab's page, not on the control.
    const char *baseKey;
    // Returns one object under two types: the widget for reading and owning it, the other for
    // waking it.
    std::function<std::pair<QWidget *, QXNibAwaking *>()> make; // slot filled with "Group"
    std::function<QString(QWidget *)> shown;
    // Stands for program code that overwrites the translated text after loading.
    std::function<void(QWidget *, const QString &)> setByCode;
};

// Converts the pointer to both bases while the concrete type is still known; the caller could not
// get from a plain QWidget to the waking interface without a cast.
template<class Control>
std::pair<QWidget *, QXNibAwaking *> made(Control *control)
{
    return {control, control};
}

const std::vector<SlotCase> &slotCases()
{
    static const std::vector<SlotCase> cases = {
        {"button title", "_oldBaseString",
         [] {
             auto *b = new QXButton;
             b->setText(QStringLiteral("Group"));
             return made(b);
         },
         [](QWidget *w) { return static_cast<QXButton *>(w)->text(); },
         [](QWidget *w, const QString &t) { static_cast<QXButton *>(w)->setText(t); }},
        {"button tool tip", "_oldBaseTooltip",
         [] {
             // The title stays empty, so the tool tip is the one slot in use.
             auto *b = new QXButton;
             b->setToolTip(QStringLiteral("Group"));
             return made(b);
         },
         [](QWidget *w) { return w->toolTip(); }, [](QWidget *w, const QString &t) { w->setToolTip(t); }},
        {"search field placeholder", "_oldBasePlaceholderString",
         [] {
             auto *f = new QXSearchField;
             f->setPlaceholderText(QStringLiteral("Group"));
             return made(f);
         },
         [](QWidget *w) { return static_cast<QLineEdit *>(w)->placeholderText(); },
         [](QWidget *w, const QString &t) { static_cast<QLineEdit *>(w)->setPlaceholderText(t); }},
        {"text field placeholder", "_oldBasePlaceholderString",
         [] {
             auto *f = new QXPlaceholderTextField;
             f->setPlaceholderText(QStringLiteral("Group"));
             return made(f);
         },
         [](QWidget *w) { return static_cast<QLineEdit *>(w)->placeholderText(); },
         [](QWidget *w, const QString &t) { static_cast<QLineEdit *>(w)->setPlaceholderText(t); }},
        {"token field placeholder", "_oldBasePlaceholderString",
         [] {
             auto *f = new QXPlaceholderTokenField;
             f->setPlaceholderText(QStringLiteral("Group"));
             return made(f);
         },
         [](QWidget *w) { return static_cast<QLineEdit *>(w)->placeholderText(); },
         [](QWidget *w, const QString &t) { static_cast<QLineEdit *>(w)->setPlaceholderText(t); }},
        {"combo box placeholder", "_oldBasePlaceholderString",
         [] {
             auto *f = new QXComboBox;
             f->setPlaceholderText(QStringLiteral("Group"));
             return made(f);
         },
         [](QWidget *w) { return static_cast<QXComboBox *>(w)->placeholderText(); },
         [](QWidget *w, const QString &t) { static_cast<QXComboBox *>(w)->setPlaceholderText(t); }},
        {"tab label", "_oldBaseTabString",
         [] {
             auto *t = new QXTabView;
             t->addTab(new QWidget, QStringLiteral("Group"));
             return made(t);
         },
         [](QWidget *w) { return static_cast<QTabWidget *>(w)->tabText(0); },
         [](QWidget *w, const QString &t) { static_cast<QTabWidget *>(w)->setTabText(0, t); }},
        {"matrix tool tip", "_oldBaseTooltip",
         [] {
             auto *m = new QXMatrix;
             m->setToolTip(QStringLiteral("Group"));
             return made(m);
         },
         [](QWidget *w) { return w->toolTip(); }, [](QWidget *w, const QString &t) { w->setToolTip(t); }},
        {"image view tool tip", "_oldBaseTooltip",
         [] {
             auto *v = new QXImageView;
             v->setToolTip(QStringLiteral("Group"));
             return made(v);
         },
         [](QWidget *w) { return w->toolTip(); }, [](QWidget *w, const QString &t) { w->setToolTip(t); }},
        {"segment label", "_oldBaseLabel_0",
         [] {
             auto *s = new QXSegmentedControl;
             // The segment has to exist before it can be given a label; its index 0 is also the
             // number at the end of the property's name.
             s->setSegmentCount(1);
             s->setLabel(QStringLiteral("Group"), 0);
             return made(s);
         },
         [](QWidget *w) { return static_cast<QXSegmentedControl *>(w)->labelForSegment(0); },
         [](QWidget *w, const QString &t) { static_cast<QXSegmentedControl *>(w)->setLabel(t, 0); }},
    };
    return cases;
}

TEST_F(LocalisableControlsTest, EachControlShowsItsKeysTextFromItsLayoutAndAfterEveryTest)
{
    for (const SlotCase &slot : slotCases()) {
        // Names the slot in the failure message, since all slots run in one test.
        SCOPED_TRACE(slot.name);
        // Taken before the control is made, so the check after its release covers the whole
        // lifetime.
        const int before = observers();
        auto [widget, control] = slot.make();
        // Takes over the raw pointer from the factory, so a control is released even when a check
        // fails.
        std::unique_ptr<QWidget> owner(widget);
        EXPECT_EQ(slot.shown(widget), QStringLiteral("Group")) << "nothing happens before the layout has loaded";
        control->wake();
        control->wake(); // a second walk of the layout neither localises again nor listens twice
        EXPECT_EQ(slot.shown(widget), QStringLiteral("Gruppe"));
        // Two wakes, one more observer.
        EXPECT_EQ(observers(), before + 1);
        // The QByteArray makes this a comparison of characters; two plain char pointers would be
        // compared by address.
        const QVariant base = slot.baseKey == QByteArray("_oldBaseTabString")
                                  ? static_cast<QTabWidget *>(widget)->widget(0)->property(slot.baseKey)
                                  : widget->property(slot.baseKey);
        EXPECT_EQ(base.toString(), QStringLiteral("Group"));

        // A text set in code gives way to the first key's new text.
        slot.setByCode(widget, QStringLiteral("set by code"));
        // Only the text changes and the key stays "Group". A control that used what it shows now
        // as its key would look up "set by code" and miss the new text.
        writeTexts({{"Group", "Belegmappe"}});
        test();
        EXPECT_EQ(slot.shown(widget), QStringLiteral("Belegmappe"));

        owner.reset();
        EXPECT_EQ(observers(), before) << "a released control no longer listens";
        // Posts once more after the release, so a leftover registration would be called for a
        // destroyed control.
        test();
        // The document is shared by the turns of the loop, so the first texts are put back;
        // otherwise the next slot would wake to "Belegmappe" where "Gruppe" is expected.
        writeTexts({{"OK", "Gut"}, {"Group", "Gruppe"}, {"Tip", "Hinweis"}});
        QXLocalizationDictionary::sharedLocalizationDictionary()->reloadLocalizationDictionary();
    }
}

TEST_F(LocalisableControlsTest, AKeyWithoutTextStaysVisibleAndEmptySlotsRememberNothing)
{
    QXButton button;
    button.setText(QStringLiteral("NO_TEXT_FOR_THIS_KEY"));
    button.wake();
    // A key that is not in the dictionary is shown as it is.
    EXPECT_EQ(button.text(), QStringLiteral("NO_TEXT_FOR_THIS_KEY"));
    EXPECT_FALSE(button.property("_oldBaseTooltip").isValid()) << "no tool tip, nothing remembered";

    QXPlaceholderTextField field;
    field.setText(QStringLiteral("Group")); // the field's content is data, never a key
    field.wake();
    EXPECT_EQ(field.text(), QStringLiteral("Group"));
    // Without a placeholder there is nothing to translate, so waking leaves no property behind.
    EXPECT_TRUE(field.dynamicPropertyNames().isEmpty());
}

TEST_F(LocalisableControlsTest, AButtonThatShowsOnlyItsImageKeepsItsTitle)
{
    QXButton button;
    button.setText(QStringLiteral("Group"));
    button.setToolTip(QStringLiteral("Tip"));
    button.setImageOnly(true);
    button.wake();
    EXPECT_EQ(button.text(), QStringLiteral("Group"));
    // The title is skipped entirely and not even remembered, while the tool tip is translated as
    // usual.
    EXPECT_FALSE(button.property("_oldBaseString").isValid());
    EXPECT_EQ(button.toolTip(), QStringLiteral("Hinweis"));
}

TEST_F(LocalisableControlsTest, AButtonInsideAContainerLeavesItsLocalisationToTheContainer)
{
    QXButtonContainerView container; // alignment 0: the container lays nothing out
    auto *button = new QXButton(&container);
    button->setText(QStringLiteral("OK"));
    const int before = observers();
    button->wake();
    // The button was woken but has a container as its parent, so it neither translates nor
    // registers.
    EXPECT_EQ(button->text(), QStringLiteral("OK"));
    EXPECT_EQ(observers(), before);

    container.setAlignTag(1);
    // The translation happens as part of the container's layout, which needs an alignment other
    // than 0: "OK" becomes "Gut" here and not in the button's own wake.
    container.alignAction();
    EXPECT_EQ(button->text(), QStringLiteral("Gut"));
}

TEST_F(LocalisableControlsTest, AFieldWithAFormatterNeitherLocalisesNorListensButItsBindingGetsTheText)
{
    QXComboBox box;
    box.setValidator(new QIntValidator(&box));
    box.setPlaceholderText(QStringLiteral("Group"));
    const int before = observers();
    box.wake();
    EXPECT_EQ(box.placeholderText(), QStringLiteral("Group"));
    EXPECT_EQ(observers(), before);

    QObject model;
    // An empty title makes the bound field fall back to its placeholder.
    model.setProperty("title", QString());
    QVariantMap options{{QStringLiteral("other"), 1}};
    box.bind(&model, "title", options);
    ASSERT_TRUE(box.binding());
    // The field's untranslated placeholder is looked up when the binding is made and put in the
    // options under this name.
    EXPECT_EQ(box.binding()->options().value(QStringLiteral("NSNullPlaceholder")).toString(), QStringLiteral("Gruppe"));
    EXPECT_EQ(box.binding()->options().value(QStringLiteral("other")).toInt(), 1) << "the caller's options are kept";
    EXPECT_EQ(options.size(), 1) << "a copy gains the placeholder, not the caller's options";
    EXPECT_EQ(box.lineEdit()->placeholderText(), QStringLiteral("Gruppe")) << "a missing value shows it";

    // The box does not listen, so neither the new text nor the notification reaches the options
    // made earlier.
    writeTexts({{"Group", "Belegmappe"}});
    test();
    EXPECT_EQ(box.binding()->options().value(QStringLiteral("NSNullPlaceholder")).toString(), QStringLiteral("Gruppe"))
        << "made once, when the binding was made";
}

TEST_F(LocalisableControlsTest, ABoundFieldShowsTheModelsValueAndHandsEditsBack)
{
    QXPlaceholderTextField field;
    field.setPlaceholderText(QStringLiteral("Group"));
    field.wake();
    QObject model;
    model.setProperty("title", QStringLiteral("Belege 2024"));
    QVariant written;
    // The last argument receives edits; the model object itself is not written by the test.
    field.bind(&model, "title", {}, [&](const QVariant &value) { written = value; });
    EXPECT_EQ(field.text(), QStringLiteral("Belege 2024"));
    // Emits the signal a user's typing would emit. setText would not do, since a line edit does
    // not send textEdited for changes made by code.
    field.textEdited(QStringLiteral("Belege 2025"));
    EXPECT_EQ(written.toString(), QStringLiteral("Belege 2025"));

    QXPlaceholderTextField unplaced; // without a placeholder the options stay as they were
    unplaced.bind(&model, "title");
    EXPECT_TRUE(unplaced.binding()->options().isEmpty());
}

TEST_F(LocalisableControlsTest, AMatrixSkipsACellWithoutATitleAndGoesOn)
{
    QXMatrix matrix;
    const char *titles[] = {"OK", "Group", "", "Tip"};
    // The cells are children of the matrix and are created in the order of the titles, which gives
    // them the numbers 0 to 3.
    QList<QRadioButton *> cells;
    for (const char *title : titles)
        cells.append(new QRadioButton(QString::fromLatin1(title), &matrix));
    matrix.wake();
    EXPECT_EQ(matrix.property("_oldBaseTitle_0").toString(), QStringLiteral("OK"));
    EXPECT_EQ(matrix.property("_oldBaseTitle_1").toString(), QStringLiteral("Group"));
    // The untitled cell still uses up number 2, so "Tip" is stored under 3 and keeps matching its
    // cell.
    EXPECT_FALSE(matrix.property("_oldBaseTitle_2").isValid());
    EXPECT_EQ(matrix.property("_oldBaseTitle_3").toString(), QStringLiteral("Tip"));
    EXPECT_EQ(cells[3]->text(), QStringLiteral("Hinweis"));
    EXPECT_TRUE(cells[0]->dynamicPropertyNames().isEmpty()) << "the keys live on the matrix, not on its cells";
}

TEST_F(LocalisableControlsTest, ASegmentWithAToolTipButNoLabelRemembersOnlyItsToolTip)
{
    QXSegmentedControl segments;
    segments.setSegmentCount(2);
    segments.setLabel(QStringLiteral("OK"), 0);
    // The two segments are filled crosswise, label on 0 and tool tip on 1, to show that the slots
    // are handled independently.
    segments.setToolTip(QStringLiteral("Tip"), 1);
    segments.wake();
    EXPECT_EQ(segments.labelForSegment(0), QStringLiteral("Gut"));
    EXPECT_FALSE(segments.property("_oldBaseLabel_1").isValid());
    EXPECT_EQ(segments.property("_oldBaseTooltip_1").toString(), QStringLiteral("Tip"));
    EXPECT_EQ(segments.buttonForSegment(1)->toolTip(), QStringLiteral("Hinweis"));
}

TEST_F(LocalisableControlsTest, AnImageViewShowsTheImageItsNameMapsTo)
{
    const QImage red(Bundle::resourcePath(QStringLiteral("images/redDot.png")));
    const QImage green(Bundle::resourcePath(QStringLiteral("images/greenDot.png")));
    // Two null images compare equal, so a file that failed to load would let the comparison below
    // pass without proof.
    ASSERT_FALSE(red.isNull());
    ASSERT_FALSE(green.isNull());
    // For images the dictionary maps one name to another: the text of "redDot" is the name of the
    // image to show.
    writeTexts({{"redDot", "greenDot"}});
    // No view exists yet, so a reload without a notification is enough.
    QXLocalizationDictionary::sharedLocalizationDictionary()->reloadLocalizationDictionary();

    QXImageView view;
    view.setImageName(QStringLiteral("redDot"));
    view.wake();
    EXPECT_EQ(view.image(), green);
    // The layout's name is remembered and not the mapped one, which keeps later lookups starting
    // from "redDot".
    EXPECT_EQ(view.property("_oldBaseImage").toString(), QStringLiteral("redDot"));

    // Every later localisation starts from the first name, whatever was shown in between.
    view.setImage(solidImage());
    test();
    EXPECT_EQ(view.image(), green);

    // A name that names no image leaves the view empty.
    writeTexts({{"redDot", "noSuchImage"}});
    test();
    // An unknown name clears the view; the green dot shown before is not kept.
    EXPECT_TRUE(view.image().isNull());
}

TEST_F(LocalisableControlsTest, AnImageWithoutANameIsKeptAndNothingIsRemembered)
{
    QXImageView view;
    view.setImage(solidImage());
    view.wake();
    // Without a name there is no key, so the notification leaves the given pixels in place.
    test();
    EXPECT_EQ(view.image(), solidImage());
    EXPECT_FALSE(view.property("_oldBaseImage").isValid());
}

TEST_F(LocalisableControlsTest, TheBorderlessControlGrowsAndLaysItsSegmentsOut)
{
    QXDMBorderlessSegmentedControl control;
    control.setGeometry(10, 40, 120, 60);
    const int before = observers();
    control.wake();
    // The height grows from 60 to 96 about a fixed centre: the extra 36 is split in two, so the
    // top moves from 40 to 22 and the middle stays at 70.
    EXPECT_EQ(control.geometry(), QRect(10, 22, 120, 96));
    EXPECT_EQ(observers(), before) << "its labels are looked up as they are drawn";

    const QRectF frame(0, 0, 96, 96);
    EXPECT_EQ(QXDMBorderlessSegmentedCell::imageArea(frame), QRectF(0, 29, 96, 32));
    // The label area is the image area moved by 5 to the right and 25 down, so the two overlap
    // between 54 and 61.
    EXPECT_EQ(QXDMBorderlessSegmentedCell::labelArea(frame), QRectF(5, 54, 96, 32));
    // The image is 32 wide, so its left edge is (96 - 32) / 2 = 32.
    EXPECT_EQ(QXDMBorderlessSegmentedCell::centeredImageRect(QXDMBorderlessSegmentedCell::imageArea(frame)),
              QRectF(32, 30, 32, 32))
        << "centred in a 32-point-high image area";
}

TEST_F(LocalisableControlsTest, ABorderlessSegmentDrawsWhatItHas)
{
    QImage canvas(96, 96, QImage::Format_ARGB32_Premultiplied);
    const QRectF frame(0, 0, 96, 96);
    const QImage glyph = solidImage();
    // All four combinations are drawn on a cleared canvas, so ink in a band can only come from the
    // part drawn this time.
    for (bool withImage : {true, false}) {
        for (bool withLabel : {true, false}) {
            canvas.fill(Qt::transparent);
            QPainter painter(&canvas);
            QXDMBorderlessSegmentedCell::drawSegment(painter, frame, withImage ? glyph : QImage(),
                                                     withLabel ? QStringLiteral("Group") : QString(), true, nullptr);
            painter.end();
            // Looks for any pixel that is not fully transparent; edges softened by antialiasing
            // count as well.
            const auto inked = [&](const QRectF &area) {
                for (int y = int(area.top()); y < int(area.bottom()); ++y)
                    for (int x = int(area.left()); x < int(area.right()) && x < 96; ++x)
                        if (qAlpha(canvas.pixel(x, y)) > 0)
                            return true;
                return false;
            };
            // The image sits in the upper third, the label's letters below it.
            EXPECT_EQ(inked(QRectF(0, 29, 96, 24)), withImage) << withImage << withLabel;
            // The band starts at 64, below the image rectangle's end at 62, and so finds letters
            // and not the image. The image band above ends at 53, just before the label area.
            EXPECT_EQ(inked(QRectF(0, 64, 96, 22)), withLabel) << withImage << withLabel;
        }
    }
}

TEST_F(LocalisableControlsTest, AToolbarItemWhoseLabelChangedInCodeGetsItsFirstLabelBack)
{
    QXToolbar toolbar;
    // The item sits one level down, so the toolbar has to search below its direct children.
    auto *container = new QWidget(&toolbar);
    auto *item = new QToolButton(container);
    item->setText(QStringLiteral("Group"));
    item->setToolTip(QStringLiteral("Tip"));
    auto *segments = new QXSegmentedControl(container);
    // One segment brings one button of its own, which must not turn up among the toolbar's items.
    segments->setSegmentCount(1);
    EXPECT_EQ(toolbar.items(), QList<QAbstractButton *>{item}) << "the segments' buttons belong to the segments";

    toolbar.wake();
    EXPECT_EQ(item->text(), QStringLiteral("Gruppe"));
    EXPECT_EQ(item->toolTip(), QStringLiteral("Hinweis"));
    item->setText(QStringLiteral("changed after loading"));
    // The lookup starts from the stored "Group", so the text set in code is replaced and does not
    // become a key.
    test();
    EXPECT_EQ(item->text(), QStringLiteral("Gruppe"));
    // The key is kept on the item itself, unlike in the matrix, which stores the keys of its
    // cells.
    EXPECT_EQ(item->property("_oldBaseString").toString(), QStringLiteral("Group"));
}

} // namespace
