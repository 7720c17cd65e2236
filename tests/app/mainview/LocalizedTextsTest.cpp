// Every text the archive window shows comes from the localisation table, in English and in
// German: no raw key, no English left in the German program, no text the table lacks.
#include "MainViewFixture.h"

#include "app/MainMenu.h"
#include "app/WelcomeView.h"
#include "app/localizer/QXLocalizer.h"
#include "app/mainview/popovers/PopoverPresenter.h"
#include "app/preferences/Preferences.h"
#include "app/scanner/ScannerWindow.h"
#include "controls/QXPopover.h"
#include "import/scanner/SaneTestBackend.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/UserDefaults.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Texts that are data or names, not interface texts: the fixture's groups and documents,
// the program's name, and the signs on the small buttons.
const QSet<QString> kAllowed = {QStringLiteral("Kalvento"), QStringLiteral("Eingang"), QStringLiteral("Rechnung"),
                                QStringLiteral("–"),        QStringLiteral("+"),       QStringLiteral("?")};

// The table's texts of one language, each as a pattern in which placeholders match anything.
class TableTexts
{
public:
    explicit TableTexts(const QXLocalizationDictionary::Table &table)
    {
        static const QRegularExpression placeholder(
            QStringLiteral("%(\\d+\\$)?[-+ #0]*\\d*(\\.\\d+)?(l|ll|h)?[@dDuifgsxX]|%\\d+"));
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            m_texts.insert(it.value().trimmed());
            m_keys.insert(it.key());
            if (!placeholder.match(it.value()).hasMatch())
                continue;
            QString wild = it.value().trimmed();
            QString regex;
            qsizetype from = 0;
            for (auto match = placeholder.globalMatch(wild); match.hasNext();) {
                const auto m = match.next();
                regex += QRegularExpression::escape(wild.mid(from, m.capturedStart() - from)) + QStringLiteral(".*");
                from = m.capturedEnd();
            }
            regex += QRegularExpression::escape(wild.mid(from));
            m_formats.append(QRegularExpression(QRegularExpression::anchoredPattern(regex),
                                                QRegularExpression::DotMatchesEverythingOption));
        }
    }

    // Why `text` is not an interface text of the table; empty when it is.
    QString fault(const QString &shown) const
    {
        QString text = shown;
        text.remove(QLatin1Char('&'));
        text = text.trimmed();
        if (text.isEmpty() || kAllowed.contains(text) || isNumberOrDate(text))
            return {};
        if (m_texts.contains(text) || m_texts.contains(shown.trimmed()))
            return {};
        if (m_keys.contains(text) && !m_texts.contains(text))
            return QStringLiteral("raw key");
        for (const QRegularExpression &format : m_formats)
            if (format.match(text).hasMatch())
                return {};
        // A window title "<title> (<archive title>)".
        static const QRegularExpression titled(QStringLiteral("^(.+) \\(.*\\)$"));
        if (const auto match = titled.match(text); match.hasMatch() && m_texts.contains(match.captured(1)))
            return {};
        // A text that ends in an ellipsis the menu adds.
        if (text.endsWith(QChar(0x2026)) && m_texts.contains(text.chopped(1)))
            return {};
        return QStringLiteral("not in the table");
    }

private:
    static bool isNumberOrDate(const QString &text)
    {
        static const QRegularExpression digits(QStringLiteral("^[\\d\\s.,:/%-]+$"));
        return digits.match(text).hasMatch();
    }

    QSet<QString> m_texts;
    QSet<QString> m_keys;
    QList<QRegularExpression> m_formats;
};

// The visible texts of a widget tree and of the actions and menus in it.
class TextCollector
{
public:
    void addTree(QWidget *root, const QString &where)
    {
        if (!root)
            return;
        addWidget(root, where);
        for (QWidget *child : root->findChildren<QWidget *>())
            addWidget(child, where);
    }

    void addMenu(QMenu *menu, const QString &where)
    {
        add(menu->title(), where + QStringLiteral(" menu"));
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            if (action->menu())
                addMenu(action->menu(), where);
            else
                add(action->text(), where + QStringLiteral(" menu item"));
        }
    }

    QList<QPair<QString, QString>> texts;

private:
    void add(const QString &text, const QString &where)
    {
        if (!text.trimmed().isEmpty())
            texts.append({text, where});
    }

    static bool isShowable(QWidget *widget)
    {
        for (QWidget *w = widget; w; w = w->parentWidget()) {
            if (w->isHidden() && !w->isWindow())
                return false;
        }
        return true;
    }

    void addWidget(QWidget *widget, const QString &where)
    {
        // Fields that show the archive's data.
        if (widget->property("noLocalize").toBool() || !isShowable(widget))
            return;
        const QString name = where + QLatin1Char('/') + widget->objectName();
        add(widget->toolTip(), name + QStringLiteral(" tooltip"));
        if (widget->isWindow())
            add(widget->windowTitle(), name + QStringLiteral(" title"));
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            add(label->text(), name);
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            add(button->text(), name);
        } else if (auto *field = qobject_cast<QLineEdit *>(widget)) {
            add(field->placeholderText(), name + QStringLiteral(" placeholder"));
        } else if (auto *text = qobject_cast<QPlainTextEdit *>(widget)) {
            add(text->placeholderText(), name + QStringLiteral(" placeholder"));
        } else if (auto *box = qobject_cast<QGroupBox *>(widget)) {
            add(box->title(), name);
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            if (!combo->isEditable())
                for (int i = 0; i < combo->count(); ++i)
                    add(combo->itemText(i), name + QStringLiteral(" item"));
        } else if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i), name + QStringLiteral(" tab"));
        } else if (auto *header = qobject_cast<QHeaderView *>(widget)) {
            if (header->model() && !header->isHidden())
                for (int i = 0; i < header->count(); ++i)
                    add(header->model()->headerData(i, header->orientation()).toString(),
                        name + QStringLiteral(" header"));
        }
        for (QAction *action : widget->actions())
            if (!action->isSeparator())
                add(action->text(), name + QStringLiteral(" action"));
    }
};

class LocalizedTextsTest : public MainViewFixture, public ::testing::WithParamInterface<const char *>
{
protected:
    void SetUp() override
    {
        UserDefaults::setValue(QStringLiteral("AppleLanguages"), QStringList{QString::fromLatin1(GetParam())});
        QXLocalizationDictionary::resetSharedLocalizationDictionaryForTesting();
        MainViewFixture::SetUp();
        archive.document.setMainView(controller);
    }

    void TearDown() override
    {
        delete m_preferences;
        MainViewFixture::TearDown();
        UserDefaults::removeValue(QStringLiteral("AppleLanguages"));
        QXLocalizationDictionary::resetSharedLocalizationDictionaryForTesting();
    }

    void prepareArchive() override
    {
        auto inbox = archive.addGroup(QStringLiteral("Eingang"));
        auto item = ArchiveFixture::addDocument(inbox, QStringLiteral("Rechnung"));
        item->setSlipNumber(QStringLiteral("R-1"));
        archive.storeRecord(*item, QByteArray("record"));
    }

    // Every text of the collector that the table does not account for.
    static QStringList faults(const TextCollector &collector)
    {
        const TableTexts table(QXLocalizationDictionary::sharedLocalizationDictionary()->localizationDictionary());
        QStringList found;
        for (const auto &[text, where] : collector.texts) {
            // The bundle's copyright line is a name and a year.
            if (text == WelcomeView::startupCopyright())
                continue;
            const QString fault = table.fault(text);
            if (!fault.isEmpty())
                found << QStringLiteral("%1: \"%2\" (%3)").arg(where, text, fault);
        }
        found.removeDuplicates();
        return found;
    }

    Preferences *m_preferences = nullptr;
};

} // namespace

TEST_P(LocalizedTextsTest, TheLanguageIsTheOneAskedFor)
{
    EXPECT_EQ(QXLocalizationDictionary::sharedLocalizationDictionary()->language(), QString::fromLatin1(GetParam()));
    EXPECT_EQ(localizedString(QStringLiteral("NEW_GROUP_TITLE")),
              QString::fromUtf8(GetParam() == QStringLiteral("de") ? "Neue Gruppe" : "New Group"));
}

TEST_P(LocalizedTextsTest, MainViewSheetsAndMenusShowOnlyTableTexts)
{
    TextCollector collector;
    collector.addTree(window, QStringLiteral("main view"));
    for (QDialog *sheet : {controller->addGroupSheet(), controller->addDocumentSheet(),
                           controller->addBatchDocumentsSheet(), controller->folderImportSheet()})
        collector.addTree(sheet, sheet ? sheet->objectName() : QString());

    WelcomeView welcome;
    collector.addTree(welcome.view(), QStringLiteral("welcome view"));

    QMenuBar bar;
    MainMenu menu(
        &bar, [](MenuAction) { return true; }, [](MenuAction) {});
    for (QMenu *each : menu.menus())
        collector.addMenu(each, QStringLiteral("menu bar"));

    m_preferences = Preferences::showPreferencesWindow(&archive.document);
    ASSERT_NE(m_preferences, nullptr);
    for (int page = 0; page < Preferences::pageCount; ++page) {
        m_preferences->selectViewWithIndex(page);
        collector.addTree(m_preferences->window(), QStringLiteral("preferences %1").arg(page));
    }

    EXPECT_GT(collector.texts.size(), 60);
    const QStringList found = faults(collector);
    EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(QLatin1Char('\n')));
}

TEST_P(LocalizedTextsTest, PopoversShowOnlyTableTexts)
{
    auto *presenter = controller->findChild<PopoverPresenter *>();
    ASSERT_NE(presenter, nullptr);
    TextCollector collector;
    for (const char *name : {"searchButton", "sortOrderButton", "infoButton"}) {
        auto *button = controller->view()->findChild<QToolButton *>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
        QApplication::processEvents();
        ASSERT_NE(presenter->popover(), nullptr) << name;
        collector.addTree(presenter->popover(), QString::fromLatin1(name));
    }
    for (int tag = 0; tag <= 6; ++tag) {
        QXPopover *help = presenter->showInfoWithTag(tag, controller->searchButton());
        ASSERT_NE(help, nullptr) << tag;
        collector.addTree(help, QStringLiteral("help %1").arg(tag));
    }

    const QStringList found = faults(collector);
    EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(QLatin1Char('\n')));
}

TEST_P(LocalizedTextsTest, ScannerWindowShowsOnlyTableTexts)
{
    useSaneTestBackend();
    ScannerWindow *scanner = ScannerWindow::showScannerSheet(&archive.document);
    ASSERT_NE(scanner, nullptr);
    auto *sources = scanner->findChild<QComboBox *>(QStringLiteral("sourcePopUp"));
    ASSERT_NE(sources, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sources->count() > 0; }, 20000));
    TextCollector collector;
    collector.addTree(scanner, QStringLiteral("scanner"));
    delete scanner;

    EXPECT_GT(collector.texts.size(), 10);
    const QStringList found = faults(collector);
    EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(QLatin1Char('\n')));
}

TEST_P(LocalizedTextsTest, LocalisationEditorShowsOnlyTableTexts)
{
    QXLocalizer localizer;
    localizer.loadData();
    ASSERT_NE(localizer.window(), nullptr);
    TextCollector collector;
    collector.addTree(localizer.window(), QStringLiteral("localisation editor"));

    EXPECT_GT(collector.texts.size(), 5);
    const QStringList found = faults(collector);
    EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(Languages, LocalizedTextsTest, ::testing::Values("en", "de"));
