/*
 * Shows the archive's sort order and direction and stores what the user picks. The settings are
 * read into the controls once, when the view loads; after that each choice goes through
 * setSetting, which stores it and then has the documents list sorted again.
 */
#include "app/mainview/popovers/SortOrder_Popover.h"

#include "app/DocumentWindowController.h"
#include "app/MainView.h"
#include "app/mainview/LayoutLocalizer.h"
#include "localisation/QXLocalizationDictionary.h"
#include "store/Document.h"
#include "store/KalventoPreferences.h"
#include "ui_SortOrder_Popover.h"

SortOrder_Popover::SortOrder_Popover(QObject *parent) : QXPopoverViewController(parent) {}

SortOrder_Popover::~SortOrder_Popover() = default;

// The position in this list is the stored sortOrder value, so 0 is the file date and 5 the title.
// Moving an entry would change the meaning of settings already saved.
QStringList SortOrder_Popover::sortOrderTitleKeys()
{
    return {QStringLiteral("SORT_BY_FILE_DATE"),     QStringLiteral("SORT_BY_DATE_ADDED"),
            QStringLiteral("SORT_BY_CREATION_DATE"), QStringLiteral("SORT_BY_MODIFICATION_DATE"),
            QStringLiteral("SORT_BY_SLIP_NUMBER"),   QStringLiteral("SORT_BY_TITLE"),
            QStringLiteral("SORT_BY_TAGS"),          QStringLiteral("SORT_BY_FILE_KIND"),
            QStringLiteral("SORT_BY_FILE_SIZE")};
}

QWidget *SortOrder_Popover::loadView()
{
    auto *view = new QWidget;
    m_ui = std::make_unique<Ui::SortOrder_Popover>();
    m_ui->setupUi(view);
    return view;
}

void SortOrder_Popover::viewDidLoad()
{
    const QStringList keys = sortOrderTitleKeys();
    for (int order = 0; order < keys.size(); ++order)
        m_ui->sortOrderPopUp->addItem(localizedString(keys[order]), order);
    // The titles were localised when added, so the mark has to be in place before LayoutLocalizer
    // goes over the view.
    m_ui->sortOrderPopUp->setProperty("noLocalize", true);
    LayoutLocalizer::localizeTreeAndFollow(view());
    showSettings();
    // activated and clicked do not fire when code sets the index or the checked state, so
    // showSettings never writes back what it shows.
    connect(m_ui->sortOrderPopUp, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { setSetting("sortOrder", m_ui->sortOrderPopUp->itemData(index).toInt()); });
    connect(m_ui->sortAscendingRadio, &QRadioButton::clicked, this, [this] { setSetting("sortKind", 1); });
    connect(m_ui->sortDescendingRadio, &QRadioButton::clicked, this, [this] { setSetting("sortKind", 0); });
}

void SortOrder_Popover::showSettings()
{
    // Without settings the controls show order 0, descending. A stored 42 has no item, so findData
    // gives -1 and the item for 1 is shown.
    const std::shared_ptr<KalventoPreferences> preferences = document() ? document()->preferences() : nullptr;
    const int order = preferences ? preferences->sortOrder() : 0;
    const int index = m_ui->sortOrderPopUp->findData(order);
    // Any other value sorts by the date added.
    m_ui->sortOrderPopUp->setCurrentIndex(index >= 0 ? index : m_ui->sortOrderPopUp->findData(1));
    const bool ascending = preferences && preferences->sortKind();
    m_ui->sortAscendingRadio->setChecked(ascending);
    m_ui->sortDescendingRadio->setChecked(!ascending);
}

void SortOrder_Popover::setSetting(const char *key, int value)
{
    Document *archive = document();
    if (!archive || !archive->preferences())
        return;
    // The value is stored before the list is told to sort, so the sort can use it. The main view
    // is addressed directly only if the archive has no window controller.
    archive->preferences()->setValue(QString::fromLatin1(key), value);
    if (DocumentWindowController *window = DocumentWindowController::forDocument(archive))
        window->mainViewApplySortDescriptor();
    else if (auto *mainView = qobject_cast<MainView *>(archive->mainView()))
        mainView->applySortDescriptor();
}
