/*
 * Builds the menu bar and routes each chosen item through two callbacks. The constructor adds the
 * items, localises them and sets their first enabled state; addAction ties every item to trigger,
 * which asks the validator and then calls the performer. A hash from action to item lets
 * validateMenuItems refresh the states when a top-level menu opens. The recent list stands apart:
 * its submenu is rebuilt from a provider on each opening, and its entries go straight to an
 * opener. The free functions tell which actions need an archive and whether the others can run.
 */
#include "app/MainMenu.h"

#include "controls/localize/QXMenu.h"
#include "localisation/QXLocalizationDictionary.h"
#include "localisation/WebAddress.h"

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

// A new enumerator falls into the default and counts as an archive action; one that does not
// depend on an archive has to be listed here.
bool isDocumentAction(MenuAction action)
{
    switch (action) {
    case MenuAction::NewDocument:
    case MenuAction::OpenDocument:
    case MenuAction::ClearRecentDocuments:
    case MenuAction::CloseWindow:
    case MenuAction::Quit:
    case MenuAction::ShowLocalizer:
    case MenuAction::OpenManualWebsite:
    case MenuAction::OpenSupportWebsite:
        return false;
    default:
        return true;
    }
}

// The result is nullptr, not an empty string, for an action without a web page, so a caller tests
// the pointer first.
const char *webAddressKey(MenuAction action)
{
    switch (action) {
    case MenuAction::OpenManualWebsite:
        return "KALVENTO_MANUAL_URL";
    case MenuAction::OpenSupportWebsite:
        return "VELTO_SUPPORT_URL";
    default:
        return nullptr;
    }
}

bool isApplicationActionAvailable(MenuAction action)
{
    const char *key = webAddressKey(action);
    // Without a key the answer is true at once, and the short circuit keeps nullptr out of the
    // lookup. Archive actions have no key either, so true here says nothing about the archive's
    // own rule.
    return !key || !WebAddress::forKey(QString::fromLatin1(key)).isEmpty();
}

namespace {
// The menus localise their items themselves; a key with "…" shows the key's text with it.
QString ellipsis(const QString &key)
{
    return key + QChar(0x2026);
}
} // namespace

MainMenu::MainMenu(QMenuBar *menuBar, Validator validator, Performer performer, QObject *parent)
    : QObject(parent), m_menuBar(menuBar), m_validator(std::move(validator)), m_performer(std::move(performer))
{
    QMenu *file = addMenu(QStringLiteral("File"));
    addAction(file, MenuAction::NewDocument, QStringLiteral("New Archive"), QKeySequence::New);
    // addAction has already set the bare key as object name; setText changes only the text, so the
    // item is still found as "Open" while its text is "Open…".
    addAction(file, MenuAction::OpenDocument, QStringLiteral("Open"), QKeySequence::Open)->setText(ellipsis("Open"));
    m_recentMenu = file->addMenu(QStringLiteral("Open Recent"));
    m_recentMenu->setObjectName(QStringLiteral("recentMenu"));
    // Filled on opening, because the provider arrives through setRecentDocuments only after
    // construction.
    connect(m_recentMenu, &QMenu::aboutToShow, this, &MainMenu::fillRecentMenu);
    file->addSeparator();
    addAction(file, MenuAction::CloseWindow, QStringLiteral("Close"), QKeySequence(Qt::CTRL | Qt::Key_W));
    addAction(file, MenuAction::SaveDocument, QStringLiteral("Save"), QKeySequence::Save);
    file->addSeparator();
    addAction(file, MenuAction::ExportDocument, QStringLiteral("EXPORT_DOCUMENT_MENU"))
        ->setText(ellipsis(QStringLiteral("EXPORT_DOCUMENT_MENU")));
    addAction(file, MenuAction::ExportLog, QStringLiteral("EXPORT_LOG_MENU"))
        ->setText(ellipsis(QStringLiteral("EXPORT_LOG_MENU")));
    file->addSeparator();
    addAction(file, MenuAction::ShowPreferencesWindow, QStringLiteral("PREFERENCES_WINDOW"),
              QKeySequence(Qt::CTRL | Qt::Key_Comma))
        ->setText(ellipsis(QStringLiteral("PREFERENCES_WINDOW")));
    file->addSeparator();
    addAction(file, MenuAction::Quit, QStringLiteral("Quit_App"), QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu *group = addMenu(QStringLiteral("Group"));
    addAction(group, MenuAction::MainViewNewGroup, QStringLiteral("New Group"),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    addAction(group, MenuAction::MainViewNewFolderGroup, QStringLiteral("New Folder Group"))
        ->setText(ellipsis(QStringLiteral("New Folder Group")));
    group->addSeparator();
    addAction(group, MenuAction::MainViewEditGroup, QStringLiteral("Edit Group"))
        ->setText(ellipsis(QStringLiteral("Edit Group")));
    addAction(group, MenuAction::MainViewDeleteGroup, QStringLiteral("Delete Group"));
    group->addSeparator();
    addAction(group, MenuAction::MainViewExportGroup, QStringLiteral("EXPORT_GROUP_TITLE"))
        ->setText(ellipsis(QStringLiteral("EXPORT_GROUP_TITLE")));

    QMenu *document = addMenu(QStringLiteral("Document"));
    addAction(document, MenuAction::MainViewNewDocument, QStringLiteral("New Document"),
              QKeySequence(Qt::CTRL | Qt::Key_I))
        ->setText(ellipsis(QStringLiteral("New Document")));
    addAction(document, MenuAction::MainViewNewBatchDocuments, QStringLiteral("New Batch Documents"))
        ->setText(ellipsis(QStringLiteral("New Batch Documents")));
    addAction(document, MenuAction::ShowScannerSheet, QStringLiteral("Scanner"))
        ->setText(ellipsis(QStringLiteral("Scanner")));
    document->addSeparator();
    addAction(document, MenuAction::MainViewEditDocument, QStringLiteral("Edit Document"))
        ->setText(ellipsis(QStringLiteral("Edit Document")));
    addAction(document, MenuAction::MainViewDeleteDocument, QStringLiteral("Delete Document"));
    document->addSeparator();
    addAction(document, MenuAction::MainViewQuickLookDocument, QStringLiteral("Quick Look"),
              QKeySequence(Qt::CTRL | Qt::Key_Y));
    addAction(document, MenuAction::MainViewCopyDocument, QStringLiteral("Copy Document"))
        ->setText(ellipsis(QStringLiteral("Copy Document")));
    addAction(document, MenuAction::MainViewCreateFileCopy, QStringLiteral("Export File Copy"))
        ->setText(ellipsis(QStringLiteral("Export File Copy")));
    document->addSeparator();
    addAction(document, MenuAction::MainViewApplySortDescriptor, QStringLiteral("Sort Documents"));

    QMenu *help = addMenu(QStringLiteral("Help"));
    addAction(help, MenuAction::OpenManualWebsite, QStringLiteral("Kalvento Manual"), QKeySequence::HelpContents);
    addAction(help, MenuAction::OpenSupportWebsite, QStringLiteral("Kalvento Support"));
    help->addSeparator();
    addAction(help, MenuAction::ShowLocalizer, QStringLiteral("Localization Editor"))
        ->setText(ellipsis(QStringLiteral("Localization Editor")));

    // The cast holds because only addMenu appends to m_menus, and it makes QXMenu objects; the
    // recent submenu is a plain QMenu and stays out of the list. This runs after the last setText,
    // so the keys with "…" are included.
    for (QMenu *menu : std::as_const(m_menus))
        static_cast<QXMenu *>(menu)->localize();
    // The validator is called while the constructor still runs, so whatever it uses must be ready
    // before the MainMenu is made.
    validateMenuItems();
}

QMenu *MainMenu::addMenu(const QString &key)
{
    auto *menu = new QXMenu(key, m_menuBar);
    m_menuBar->addMenu(menu);
    menu->setObjectName(key);
    // Opening one menu refreshes the items of all of them, since validateMenuItems walks the whole
    // hash.
    connect(menu, &QMenu::aboutToShow, this, &MainMenu::validateMenuItems);
    m_menus.append(menu);
    return menu;
}

QAction *MainMenu::addAction(QMenu *menu, MenuAction action, const QString &key, const QKeySequence &shortcut)
{
    QAction *item = menu->addAction(key);
    item->setObjectName(key);
    if (!shortcut.isEmpty())
        item->setShortcut(shortcut);
    connect(item, &QAction::triggered, this, [this, action] { trigger(action); });
    // One item per action: a second insert would replace the first, which would then no longer be
    // revalidated.
    m_actions.insert(action, item);
    return item;
}

void MainMenu::setRecentDocuments(RecentProvider provider, RecentOpener opener)
{
    m_recentProvider = std::move(provider);
    m_recentOpener = std::move(opener);
}

void MainMenu::fillRecentMenu()
{
    // Clearing also deletes the items this menu owns, and their connections go with them, so
    // repeated openings do not pile up handlers.
    m_recentMenu->clear();
    const QStringList paths = m_recentProvider ? m_recentProvider() : QStringList();
    for (const QString &path : paths) {
        // Only the last suffix is dropped: "/a/letters.old.zip" shows as "letters.old". Equal
        // names from different folders are told apart by the tooltip.
        QAction *item = m_recentMenu->addAction(QFileInfo(path).completeBaseName());
        item->setToolTip(path);
        // The path is captured by value because the list is gone by the time of the click. The
        // opener is read at the click, so a later setRecentDocuments applies.
        connect(item, &QAction::triggered, this, [this, path] {
            if (m_recentOpener)
                m_recentOpener(path);
        });
    }
    if (!paths.isEmpty())
        m_recentMenu->addSeparator();
    // Made anew each time and not kept in m_actions, so action() gives null for it and the list
    // alone decides its enabled state. With no paths it stands alone and disabled, without a
    // separator.
    QAction *clear = m_recentMenu->addAction(localizedString(QStringLiteral("Clear Menu")));
    clear->setEnabled(!paths.isEmpty());
    connect(clear, &QAction::triggered, this, [this] { trigger(MenuAction::ClearRecentDocuments); });
}

void MainMenu::validateMenuItems()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(!m_validator || m_validator(it.key()));
}

void MainMenu::trigger(MenuAction action)
{
    // A shortcut may fire while the item's state is stale: the validator has the last word.
    if (m_validator && !m_validator(action))
        return;
    if (m_performer)
        m_performer(action);
}
