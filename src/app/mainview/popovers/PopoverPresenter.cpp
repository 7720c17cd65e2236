/*
 * Opens the archive window's popovers in answer to the main view's signals. For a layout name, the
 * open popover is closed, a controller is made from a table, given its document, and handed to
 * present(), which wraps its view in a new QXPopover and shows it. The search controller is made
 * once and reused, with its view taken back at each closing. The current popover and controllers
 * are also registered in the Document. Help texts take a separate path through MessagePopover and
 * leave that shared state alone.
 */
#include "app/mainview/popovers/PopoverPresenter.h"

#include "app/mainview/MainViewController.h"
#include "app/mainview/popovers/DocumentInfo_Popover.h"
#include "app/mainview/popovers/Search_Popover.h"
#include "app/mainview/popovers/SortOrder_Popover.h"
#include "controls/Appearance.h"
#include "controls/MessagePopover.h"
#include "controls/QXAttributedStringAdditions.h"
#include "controls/QXPopover.h"
#include "localisation/QXLocalizationDictionary.h"
#include "localisation/WebAddress.h"
#include "store/Document.h"

#include <QFont>
#include <QMap>
#include <QTextDocument>
#include <QToolButton>

namespace {
// The lambda captures nothing and returns the base type, so the factories of different controllers
// fit into one map.
template<class Controller>
PopoverPresenter::Factory factory()
{
    return [](QObject *parent) -> QXPopoverViewController * { return new Controller(parent); };
}

// Built at the first call, so it doesn't depend on the order of static initialisation. A layout
// without an entry here can't be shown by name.
const QMap<QString, PopoverPresenter::Factory> &controllerClasses()
{
    static const QMap<QString, PopoverPresenter::Factory> classes = {
        {QStringLiteral("Search_Popover"), factory<Search_Popover>()},
        {QStringLiteral("SortOrder_Popover"), factory<SortOrder_Popover>()},
        {QStringLiteral("DocumentInfo_Popover"), factory<DocumentInfo_Popover>()},
    };
    return classes;
}

// The behaviour travels as an int through the show methods and is cast back in present().
constexpr int kTransient = int(QXPopover::Behavior::Transient);
} // namespace

PopoverPresenter::PopoverPresenter(MainViewController *mainView) : QObject(mainView), m_mainView(mainView)
{
    connect(mainView, &MainViewController::searchPopoverRequested, this, &PopoverPresenter::showSearchPopover);
    connect(mainView, &MainViewController::documentInfoPopoverRequested, this,
            &PopoverPresenter::showDocumentInfoPopover);
    connect(mainView, &MainViewController::sortOrderPopoverRequested, this, &PopoverPresenter::showSortOrderPopover);
    connect(mainView, &MainViewController::helpPopoverRequested, this, &PopoverPresenter::showInfoWithTag);
}

PopoverPresenter::~PopoverPresenter()
{
    // Closed before the search controller is deleted, so the handlers connected to the closing
    // still find that controller and its view.
    if (m_popover)
        m_popover->close();
    // The search popover's view lives outside any popover between showings.
    delete m_searchPopover;
}

QXPopover *PopoverPresenter::popover() const
{
    return m_popover;
}

QXPopoverViewController *PopoverPresenter::popoverViewController() const
{
    return m_controller;
}

Search_Popover *PopoverPresenter::searchPopover() const
{
    return m_searchPopover;
}

// Null once the main view is gone, since m_mainView is a QPointer; callers test for it before
// registering anything in the archive.
Document *PopoverPresenter::document() const
{
    return m_mainView ? m_mainView->document() : nullptr;
}

QXPopoverViewController *PopoverPresenter::makeControllerForNibName(const QString &nibName, QObject *parent)
{
    // The match is exact and case-sensitive; an unknown name gives null.
    const auto found = controllerClasses().constFind(nibName);
    return found == controllerClasses().constEnd() ? nullptr : (*found)(parent);
}

void PopoverPresenter::closePopover()
{
    if (m_popover)
        m_popover->close();
    // Cleared explicitly so that popover() reports null at once, even if the closed object is
    // deleted only later.
    m_popover.clear();
}

QXPopover *PopoverPresenter::present(QXPopoverViewController *controller, QWidget *anchor, int behavior, int actionTag)
{
    // The first view() call loads the layout and runs viewDidLoad(), which may read the document,
    // so the callers set the document before they come here.
    QWidget *content = controller->view();
    auto *popover = new QXPopover(QXPopover::Behavior(behavior),
                                  anchor ? anchor->window() : (m_mainView ? m_mainView->view() : nullptr));
    // Takes the larger value in each dimension: a view of 200 x 100 with a minimum hint of 150 x
    // 120 gives 200 x 120.
    popover->setContentSize(content->size().expandedTo(content->minimumSizeHint()));
    popover->setContentView(content);
    popover->setAnimates(true);
    controller->setActionTag(actionTag);
    // The search popover's view outlives its popover: take it back before the popover goes.
    if (controller == m_searchPopover)
        connect(popover, &QXPopover::closed, content, [content] {
            content->hide();
            content->setParent(nullptr);
        });
    // Connected after the search view's handler above. Slots run in the order of connection, so
    // that view is already detached when viewWillDisappear() runs.
    connect(popover, &QXPopover::closed, controller, &QXPopoverViewController::viewWillDisappear);
    m_popover = popover;
    if (Document *archive = document())
        archive->setQxPopover(popover);
    popover->showRelativeToRect(anchor ? anchor->rect() : QRect(), anchor, QXPopover::MaxYEdge);
    // Comes after showing, so work started here, such as the integrity check, begins with the
    // popover already up.
    controller->popoverViewActions();
    return popover;
}

QXPopover *PopoverPresenter::showPopoverWithNIBName(const QString &nibName, QWidget *anchor, int behavior,
                                                    int actionTag, const QVariant &representedObject)
{
    // Runs before the name is looked up, so an unknown name still closes the open popover, while
    // m_controller stays as it was.
    closePopover();
    QXPopoverViewController *controller = makeControllerForNibName(nibName, this);
    if (!controller)
        return nullptr;
    // A new controller each time, so these popovers start fresh; the one before goes now.
    if (m_controller && m_controller != m_searchPopover)
        m_controller->deleteLater();
    // Only this method sets m_controller. Showing the search popover leaves it alone, so
    // popoverViewController() keeps giving the last controller made here.
    m_controller = controller;
    controller->setRepresentedObject(representedObject);
    // Has to precede present(), where the view is loaded: DocumentInfo_Popover builds its
    // validation from this document at that point.
    controller->setDocument(document());
    if (Document *archive = document())
        archive->setQxPopoverViewController(controller);
    return present(controller, anchor, behavior, actionTag);
}

void PopoverPresenter::showDocumentInfoPopover(QWidget *sender)
{
    showPopoverWithNIBName(QStringLiteral("DocumentInfo_Popover"), sender, kTransient, 0, QVariant());
}

void PopoverPresenter::showSortOrderPopover(QWidget *sender)
{
    showPopoverWithNIBName(QStringLiteral("SortOrder_Popover"), sender, kTransient, 0, QVariant());
}

void PopoverPresenter::showSearchPopover(QWidget *)
{
    closePopover();
    // Made at the first showing only; later showings reuse the controller and its loaded view, so
    // what the view holds carries over.
    if (!m_searchPopover) {
        // The cast holds because the table maps this name to Search_Popover; the two must be
        // changed together.
        m_searchPopover =
            static_cast<Search_Popover *>(makeControllerForNibName(QStringLiteral("Search_Popover"), this));
        m_searchPopover->setDocument(document());
        if (Document *archive = document())
            archive->setSearchPopover(m_searchPopover);
    }
    // The reused controller is reset on each showing, and its document is set again in case the
    // main view's has changed.
    m_searchPopover->setRepresentedObject(QVariant());
    m_searchPopover->setDocument(document());
    // The popover hangs on the main view's search button whatever widget sent the request, which
    // is why the parameter has no name.
    QWidget *anchor = m_mainView ? m_mainView->searchButton() : nullptr;
    present(m_searchPopover, anchor, kTransient, 0);
}

void PopoverPresenter::showInfoPopoverWithTag(QWidget *sender)
{
    // A sender without a "tag" property yields an invalid QVariant, which converts to 0 and so
    // shows "Info_Main".
    if (sender)
        showInfoWithTag(sender->property("tag").toInt(), sender);
}

QString PopoverPresenter::helpKeyForTag(int tag)
{
    // The position in the array is the tag, so new keys belong at the end. The bound follows the
    // array's size: 5 is the last tag with its own key, while 6 and -1 fall to the default.
    static const char *const keys[] = {"Info_Main",  "Info_Document", "Info_Scanner",
                                       "Info_Group", "Info_Batch",    "Info_Folder"};
    return QString::fromLatin1(tag >= 0 && tag < int(std::size(keys)) ? keys[tag] : "Info_Default");
}

QString PopoverPresenter::helpHtmlForTag(int tag)
{
    const QString head = QStringLiteral("<head><style type=\"text/css\">body {background-color: transparent;font-size: "
                                        "12px; }</style></head><body>");
    // All three values go into a single arg() call, which substitutes them in one pass. With
    // chained calls, a "%2" inside the localized text would itself be replaced.
    return QStringLiteral("%1 %2 %3 <body>").arg(head, localizedString(helpKeyForTag(tag)), WebAddress::helpInfoLink());
}

QXPopover *PopoverPresenter::showInfoWithTag(int tag, QWidget *button)
{
    // The main view decides between dark and light; the button is asked only when the main view is
    // gone.
    const bool dark = Appearance::isDark(m_mainView ? m_mainView->view() : button);
    QTextDocument html;
    // The bytes from latin1Html() are decoded with the matching fromLatin1(), so the two calls
    // have to stay a pair.
    html.setHtml(QString::fromLatin1(MessagePopover::latin1Html(helpHtmlForTag(tag))));
    QFont font(QStringLiteral("DovurErov-Regular"));
    font.setPointSizeF(12);
    const std::unique_ptr<QTextDocument> text =
        dark ? QXAttributedStringAdditions::attributedStringByReplacingDarkFont(html, font)
             : QXAttributedStringAdditions::attributedStringByReplacingLightFont(html, font);
    // Help popovers stand apart: they are not the window's popover and close nothing.
    return MessagePopover::showAttributedString(button ? button->rect() : QRect(), button, QXPopover::MaxYEdge, *text,
                                                std::nullopt, helpMaxWidth);
}
