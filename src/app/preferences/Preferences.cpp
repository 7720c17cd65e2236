/*
 * Builds an archive's settings window and switches its pages. The constructor sets up the layout,
 * lets the page objects bind their controls, wires the buttons and shows page 0; setMainDocument
 * then hands the archive to the pages, which fill the controls. showPreferencesWindow is the way
 * in: it reuses the window kept by the document or makes one, and renews the title before showing
 * it.
 */
#include "app/preferences/Preferences.h"

#include "app/mainview/LayoutLocalizer.h"
#include "app/preferences/ArchivePreferencesPage.h"
#include "app/preferences/ExportPreferencesPage.h"
#include "app/preferences/ImportDatePreferencesPage.h"
#include "app/preferences/LockingPreferencesPage.h"
#include "app/preferences/RecognitionPreferencesPage.h"
#include "app/preferences/SavingPreferencesPage.h"
#include "app/preferences/TagsPreferencesPage.h"
#include "app/preferences/VoucherPreferencesPage.h"
#include "controls/Appearance.h"
#include "localisation/QXLocalizationDictionary.h"
#include "store/Document.h"
#include "store/KalventoContainer.h"
#include "ui_Preferences.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

Preferences::Preferences(QObject *parent) : QObject(parent), m_ui(std::make_unique<Ui::Preferences>())
{
    // CustomizeWindowHint turns off the default title bar buttons, so that only the title and the
    // close button asked for here remain.
    auto *window =
        new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_window = window;
    m_ui->setupUi(window);
    // The pages take widget pointers out of m_ui, so setupUi must have run before. As children of
    // this object they are deleted with it.
    m_pages = {new ArchivePreferencesPage(*m_ui, this),    new SavingPreferencesPage(*m_ui, this),
               new LockingPreferencesPage(*m_ui, this),    new VoucherPreferencesPage(*m_ui, this),
               new TagsPreferencesPage(*m_ui, this),       new ExportPreferencesPage(*m_ui, this),
               new ImportDatePreferencesPage(*m_ui, this), new RecognitionPreferencesPage(*m_ui, this)};
    for (int i = 0; i < pageCount; ++i) {
        QAbstractButton *button = prefButton(i);
        connect(button, &QAbstractButton::clicked, this, [this, button] { selectViewAction(button); });
    }
    m_ui->containerDescriptionTextField->installEventFilter(this);
    LayoutLocalizer::localizeTreeAndFollow(window);
    awakeFromNib();
}

Preferences::~Preferences()
{
    // The window has no parent that would delete it. If it is already gone, the QPointer is null
    // and the delete does nothing.
    delete m_window;
}

Preferences *Preferences::showPreferencesWindow(Document *document)
{
    if (!document)
        return nullptr;
    auto *preferences = qobject_cast<Preferences *>(document->prefsWindow());
    if (!preferences) {
        // It lives as long as its archive.
        preferences = new Preferences(document);
        // The constructor took the document only as its QObject parent; the pages have no values
        // to show until this call.
        preferences->setMainDocument(document);
        document->setPrefsWindow(preferences);
    }
    preferences->viewActions();
    preferences->window()->show();
    preferences->window()->raise();
    preferences->window()->activateWindow();
    return preferences;
}

void Preferences::setMainDocument(Document *document)
{
    m_mainDocument = document;
    for (PreferencesPage *page : std::as_const(m_pages))
        page->setDocument(document);
}

QStackedWidget *Preferences::tabView() const
{
    return m_ui->tabView;
}

QAbstractButton *Preferences::prefButton(int index) const
{
    const QList<QAbstractButton *> buttons{m_ui->prefButton_0, m_ui->prefButton_1, m_ui->prefButton_2,
                                           m_ui->prefButton_3, m_ui->prefButton_4, m_ui->prefButton_5,
                                           m_ui->prefButton_6, m_ui->prefButton_7};
    // An index outside the list gives null.
    return buttons.value(index);
}

QPlainTextEdit *Preferences::containerDescriptionTextField() const
{
    return m_ui->containerDescriptionTextField;
}

void Preferences::awakeFromNib()
{
    Appearance::useControlBackgroundForWindow(m_window);
    // Centres the frame in the area left free by panels: a 600 by 400 frame in 1920 by 1040 at the
    // origin goes to 660, 320. With no screen the window stays where it is.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = m_window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        m_window->move(frame.topLeft());
    }
    selectViewWithIndex(0);
}

void Preferences::viewActions()
{
    // Both texts are filled in by one arg call, so a "%1" inside an archive title stays as it is.
    // Without a container the parentheses are empty.
    const std::shared_ptr<KalventoContainer> container = m_mainDocument ? m_mainDocument->container() : nullptr;
    m_window->setWindowTitle(QStringLiteral("%1 (%2)").arg(localizedString(QStringLiteral("PREFERENCES_WINDOW")),
                                                           container ? container->containerTitle() : QString()));
}

void Preferences::selectViewWithIndex(int index)
{
    if (index < 0 || index >= pageCount)
        return;
    m_viewIndex = index;
    // Enabling all the buttons first frees the one of the page being left: going from page 2 to 5
    // enables button 2 and disables button 5.
    for (int i = 0; i < pageCount; ++i)
        prefButton(i)->setEnabled(true);
    m_ui->tabView->setCurrentIndex(index);
    prefButton(index)->setEnabled(false);
}

void Preferences::selectViewAction(QObject *sender)
{
    // The page number is the button's "tag" property. A sender without one yields 0 and so selects
    // the first page.
    if (sender)
        selectViewWithIndex(sender->property("tag").toInt());
}

bool Preferences::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->containerDescriptionTextField && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Keypad Enter carries KeypadModifier, so that flag is allowed, as is Shift. Return with
        // Control or Alt goes on to the normal handling.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))) {
            // The insertion emits textChanged, so the page's binding stores the new line like
            // typed text.
            m_ui->containerDescriptionTextField->insertPlainText(QStringLiteral("\n"));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
