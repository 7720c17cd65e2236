/*
 * Opens an archive window, replaces the localisation document by a marked copy and checks that the
 * window's texts change with it. Each translated element keeps the key of its text in a property
 * such as _oldBaseString; the test reads that key, works out the expected text from it and
 * compares it with what is shown. The window must be complete before the switch, and the
 * dictionary must be reloaded before the notification is posted, since the elements are to fetch
 * their new texts then. Counters make sure that enough elements were really compared.
 */
#include "AppTestSupport.h"

#include "app/QXWindow.h"
#include "controls/QXButtonContainerView.h"
#include "controls/localize/QXSegmentedControl.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/NotificationCenter.h"
#include "platform/archive/PropertyList.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabWidget>
#include <QToolButton>

namespace {

// After a test of the localisation editor every text of an open archive window that came from
// a key shows that key's new text.
class RelocalisationTest : public AppFixture
{
protected:
    void TearDown() override
    {
        // The path is cleared before the reload; the other way round the shared dictionary would
        // read the marked document once more and carry it into later tests.
        QXLocalizationDictionary::setDocumentPathForTesting(QString());
        QXLocalizationDictionary::sharedLocalizationDictionary()->reloadLocalizationDictionary();
        AppFixture::TearDown();
    }

    // The bundle's document with every key's text of the interface language replaced by "«key»".
    void writeMarkedDocument()
    {
        // Just this language's entry is replaced in each item, so the marks show up only if the
        // window looks its texts up in the same language.
        const QString language = QXLocalizationDictionary::sharedLocalizationDictionary()->language();
        const PlistValue document = PropertyList::fromFile(QXLocalizationDictionary::documentPath());
        ASSERT_TRUE(document.isDictionary());
        PlistArray items = document[QStringLiteral("baseItems")].toArray();
        // Guards against a document that was read but holds next to nothing, with which the
        // comparisons would prove little.
        ASSERT_GT(items.size(), 50);
        for (PlistValue &item : items) {
            PlistDictionary entries = item.toDictionary();
            const QString base = entries.value(QStringLiteral("base")).toString();
            // The key "Save" gets the text "«Save»", which no real translation looks like, so an
            // old text left standing is noticed.
            entries.insert(language, PlistValue(marked(base)));
            m_keys.insert(base);
            item = PlistValue(entries);
        }
        PlistDictionary root = document.toDictionary();
        // The items were changed in a copy, so the array has to be put back into the root before
        // it is written.
        root.insert(QStringLiteral("baseItems"), PlistValue(items));
        const QString path = path_(QStringLiteral("marked.wordriftdoc"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PropertyList::toXml(PlistValue(root)));
        file.close();
        QXLocalizationDictionary::setDocumentPathForTesting(path);
    }

    // Needed because writeMarkedDocument has a local variable called path, which hides the
    // fixture's function of that name even in its own initialiser.
    QString path_(const QString &name) const { return path(name); }

    static QString marked(const QString &key) { return QStringLiteral("«") + key + QStringLiteral("»"); }
    // A key without a text in the document stays visible as itself.
    QString expected(const QString &base) const
    {
        // A title may be its key plus an ellipsis. If "Open" is a key and "Open…" is not, "Open…"
        // is expected as "«Open»…"; if "Open…" is a key itself, the result is "«Open…»". Each
        // recursion drops one character, so it ends.
        static const QChar ellipsis(0x2026);
        if (base.endsWith(ellipsis) && !m_keys.contains(base))
            return expected(base.chopped(1)) + ellipsis;
        return m_keys.contains(base) ? marked(base) : base;
    }

    // Filled by writeMarkedDocument. Until then expected() hands each key back unchanged.
    QSet<QString> m_keys;
};

TEST_F(RelocalisationTest, EveryVisibleControlOfAnArchiveWindowShowsTheNewTextAfterATest)
{
    auto *document =
        static_cast<Document *>(DocumentController::sharedDocumentController()->openUntitledDocumentAndDisplay(false));
    auto *controller = new DocumentWindowController(document);
    controller->showWindow();
    advance(DocumentWindowController::welcomeDelay);
    advance(controller->welcomeDuration() + 0.01);
    ASSERT_TRUE(document->isMainViewLoaded());
    // Gives delayed work of the freshly loaded main view time to finish, so that no element
    // appears or changes after the switch.
    for (int i = 0; i < 10; ++i)
        advance(0.5);
    QWidget *window = controller->window();

    writeMarkedDocument();
    QXLocalizationDictionary::sharedLocalizationDictionary()->reloadLocalizationDictionary();
    NotificationCenter::defaultCenter().post(QStringLiteral("VELTOWORDRIFTTESTNF"));

    int checked = 0;
    int marks = 0;
    // Compares one text of one element. Elements without a stored key, or showing nothing, are
    // passed over, so the counters tell how much was really tested: checked counts comparisons,
    // marks those whose key is in the document.
    const auto expectSlot = [&](QObject *element, const char *baseKey, const QString &shown) {
        const QVariant base = element->property(baseKey);
        if (!base.isValid() || shown.isEmpty())
            return;
        if (m_keys.contains(base.toString()))
            ++marks;
        EXPECT_EQ(shown, expected(base.toString()))
            << element->metaObject()->className() << " " << qPrintable(element->objectName()) << " " << baseKey;
        ++checked;
        if (qEnvironmentVariableIsSet("KALVENTO_TEST_VERBOSE"))
            qInfo() << element << baseKey << shown;
    };
    // Hidden widgets are left out here. The button rows of the sheets are therefore looked up
    // separately further down.
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        if (auto *label = qobject_cast<QLabel *>(widget))
            expectSlot(label, "_oldBaseString", label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            expectSlot(button, "_oldBaseString", button->text());
        else if (auto *box = qobject_cast<QGroupBox *>(widget))
            expectSlot(box, "_oldBaseString", box->title());
        expectSlot(widget, "_oldBaseTooltip", widget->toolTip());
        if (auto *segments = qobject_cast<QXSegmentedControl *>(widget)) {
            // A segmented control keeps the keys of its segments on itself, numbered from zero:
            // _oldBaseLabel_0, _oldBaseTooltip_0 and so on.
            for (int i = 0; i < segments->segmentCount(); ++i) {
                expectSlot(segments, QByteArray("_oldBaseLabel_" + QByteArray::number(i)).constData(),
                           segments->labelForSegment(i));
                expectSlot(segments, QByteArray("_oldBaseTooltip_" + QByteArray::number(i)).constData(),
                           segments->buttonForSegment(i)->toolTip());
            }
        }
        if (auto *field = qobject_cast<QLineEdit *>(widget))
            expectSlot(field, "_oldBasePlaceholderString", field->placeholderText());
        if (auto *text = qobject_cast<QPlainTextEdit *>(widget))
            expectSlot(text, "_oldBasePlaceholderString", text->placeholderText());
    }
    // Remembers the count so that the menus are measured alone: with 8 comparisons so far, the
    // total must exceed 28 after them.
    const int widgetSlots = checked;
    EXPECT_GT(widgetSlots, 3) << "the toolbar's segments and the main view's labels";

    // Menus are not filtered by visibility, since a closed menu is hidden and would never be
    // compared.
    for (QMenu *menu : window->findChildren<QMenu *>()) {
        expectSlot(menu, "_oldBaseString", menu->title());
        for (QAction *item : menu->actions())
            expectSlot(item, "_oldBaseString", item->text());
    }
    EXPECT_GT(checked, widgetSlots + 20) << "the menus and their items";
    EXPECT_GT(marks, 20) << "the menus and the toolbar take their texts from the document";

    // The sheets' button rows take the new titles and line up again, still ending where they did.
    const QList<QXButtonContainerView *> containers = window->findChildren<QXButtonContainerView *>();
    EXPECT_GE(containers.size(), 3) << "the group, document and batch sheets";
    for (QXButtonContainerView *container : containers) {
        QList<QWidget *> buttons = container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        ASSERT_FALSE(buttons.isEmpty());
        // Children come in the order they were made, but the checks below compare neighbours on
        // screen, so they are sorted by their left edge.
        std::sort(buttons.begin(), buttons.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
        // QRect::right() is one less than the real edge: a button at 100 with width 80 gives 179,
        // so 180 is compared with the container's width.
        EXPECT_EQ(buttons.last()->geometry().right() + 1, container->width()) << qPrintable(container->objectName());
        for (int i = 0; i < buttons.size(); ++i) {
            auto *button = qobject_cast<QAbstractButton *>(buttons[i]);
            ASSERT_TRUE(button);
            EXPECT_EQ(button->text(), expected(button->property("_oldBaseString").toString()));
            // Widget widths are whole pixels, so the measured text width is cut: 81.6 becomes 81.
            EXPECT_EQ(button->width(), int(container->widthOfString(button->text())));
            if (i > 0) {
                EXPECT_EQ(buttons[i - 1]->geometry().right() + 1, button->x()) << "each touches the next";
            }
        }
    }
}

} // namespace
