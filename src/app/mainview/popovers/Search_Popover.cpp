/*
 * Turns the popover's text, period and kind controls into search criteria and shows the matches. A
 * change in a control runs searchDocuments, which has DocumentSearch build a predicate and gives
 * it to the results model; the model's reset then updates the count label. Return, a double click
 * or the button passes the topmost selected result to the archive's main view. resetNow refills
 * the model and puts the controls back, while m_resetting holds searches off.
 */
#include "app/mainview/popovers/Search_Popover.h"

#include "app/mainview/LayoutLocalizer.h"
#include "app/mainview/MainViewController.h"
#include "app/mainview/popovers/SearchResultsModel.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/Dispatch.h"
#include "store/Document.h"
#include "store/KalventoDocument.h"
#include "ui_Search_Popover.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

// The model is made here and not with the view, so documentsArrayController is usable before the
// layout is loaded.
Search_Popover::Search_Popover(QObject *parent)
    : QXPopoverViewController(parent), m_results(new SearchResultsModel(this))
{}

Search_Popover::~Search_Popover() = default;

// m_ui holds only pointers to the widgets; they are children of the returned view, which has no
// parent yet.
QWidget *Search_Popover::loadView()
{
    auto *view = new QWidget;
    m_ui = std::make_unique<Ui::Search_Popover>();
    m_ui->setupUi(view);
    return view;
}

void Search_Popover::viewDidLoad()
{
    m_ui->resultsTableView->setModel(m_results);
    // The title column takes the spare width, so the last column must not stretch as well.
    m_ui->resultsTableView->header()->setStretchLastSection(false);
    m_ui->resultsTableView->header()->setSectionResizeMode(SearchResultsModel::TitleColumn, QHeaderView::Stretch);
    m_ui->resultsTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ui->resultsTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without these two filters eventFilter would not see Return or the arrow keys.
    m_ui->searchField->installEventFilter(this);
    m_ui->resultsTableView->installEventFilter(this);
    LayoutLocalizer::localizeTreeAndFollow(view());

    // The controls signal changes made by code as well as by the user, so a reset would otherwise
    // start a search at each control it touches.
    const auto search = [this] {
        if (!m_resetting)
            searchDocuments();
    };
    connect(m_ui->searchField, &QLineEdit::textChanged, this, search);
    connect(m_ui->filterPeriodCheckBox, &QCheckBox::toggled, this, search);
    connect(m_ui->filterKindCheckBox, &QCheckBox::toggled, this, search);
    connect(m_ui->startDateEdit, &QDateEdit::dateChanged, this, search);
    connect(m_ui->endDateEdit, &QDateEdit::dateChanged, this, search);
    connect(m_ui->fileKindPopUp, &QComboBox::currentTextChanged, this, search);
    connect(m_ui->resultsTableView, &QAbstractItemView::doubleClicked, this, &Search_Popover::selectSearchResult);
    connect(m_ui->showResultButton, &QAbstractButton::clicked, this, &Search_Popover::selectSearchResult);
    connect(m_results, &QAbstractItemModel::modelReset, this, &Search_Popover::updateCount);
    // No model reset has reached the connection above yet, so the label gets its first text here.
    updateCount();
    awakeFromNib();
}

void Search_Popover::awakeFromNib()
{
    resetArrayAndFilter();
}

QString Search_Popover::fileKind() const
{
    return m_ui ? m_ui->fileKindPopUp->currentText() : QString();
}

// Both period bounds are midnight at the start of the chosen day: an end date of 31 March gives 31
// March, 00:00. Before the view is loaded they are invalid.
QDateTime Search_Popover::startDate() const
{
    return m_ui ? QDateTime(m_ui->startDateEdit->date(), QTime(0, 0)) : QDateTime();
}

QDateTime Search_Popover::endDate() const
{
    return m_ui ? QDateTime(m_ui->endDateEdit->date(), QTime(0, 0)) : QDateTime();
}

bool Search_Popover::filterPeriod() const
{
    return m_ui && m_ui->filterPeriodCheckBox->isChecked();
}

bool Search_Popover::filterKind() const
{
    return m_ui && m_ui->filterKindCheckBox->isChecked();
}

void Search_Popover::popoverViewActions()
{
    // The main view's order may have changed while the popover was closed. Setting the descriptor
    // alone moves no row, hence the rearrange, which keeps the current filter.
    if (auto *mainView = qobject_cast<MainViewController *>(document() ? document()->mainView() : nullptr)) {
        m_results->setSortDescriptor(mainView->sortDescriptor());
        m_results->rearrangeObjects();
    }
    // The earlier text survives closing, so it is selected and typing replaces it.
    if (m_ui) {
        m_ui->searchField->setFocus();
        m_ui->searchField->selectAll();
    }
}

void Search_Popover::resetArrayAndFilter()
{
    // After a sheet closes, the reset lands after that sheet's model changes.
    dispatchAfter(resetDelay, this, [this] { resetNow(); });
}

void Search_Popover::resetNow()
{
    if (!m_ui)
        return;
    // Stays set until the last control is restored. A search in between would work with half-reset
    // criteria, store a predicate and select a row.
    m_resetting = true;
    m_ui->resultsTableView->clearSelection();
    const QList<std::shared_ptr<KalventoDocument>> all =
        document() ? document()->allDocuments() : QList<std::shared_ptr<KalventoDocument>>();
    m_results->setContent(all);
    m_fileKinds = document() ? document()->allFileKinds() : QList<QVariantMap>();
    QStringList kinds;
    for (const QVariantMap &kind : std::as_const(m_fileKinds))
        kinds.append(kind.value(QStringLiteral("fileKind")).toString());
    m_ui->fileKindPopUp->clear();
    m_ui->fileKindPopUp->addItems(kinds);
    m_ui->filterKindCheckBox->setChecked(false);
    m_ui->filterPeriodCheckBox->setChecked(false);
    // The period becomes the span of the valid file dates: 3 May, no date and 9 January of one
    // year give 9 January to 3 May. Without a valid date both ends are today.
    QDateTime first, last;
    for (const std::shared_ptr<KalventoDocument> &item : all) {
        const QDateTime date = item->fileDate();
        if (!date.isValid())
            continue;
        if (!first.isValid() || date < first)
            first = date;
        if (!last.isValid() || date > last)
            last = date;
    }
    const QDate today = QDate::currentDate();
    m_ui->startDateEdit->setDate(first.isValid() ? first.date() : today);
    m_ui->endDateEdit->setDate(last.isValid() ? last.date() : today);
    // Unlike a search with nothing to filter by, a reset also forgets the predicate built last.
    m_predicate.reset();
    m_ui->searchField->clear();
    // Needed although the controls are already cleared, since their signals were ignored. It is
    // also what makes the new content visible, as setContent does not rearrange.
    m_results->setFilterPredicate(std::nullopt);
    m_resetting = false;
}

void Search_Popover::searchDocuments()
{
    if (!m_ui)
        return;
    DocumentSearch::Criteria criteria;
    criteria.text = m_ui->searchField->text();
    criteria.filterPeriod = filterPeriod();
    criteria.startDate = startDate();
    criteria.endDate = endDate();
    criteria.filterKind = filterKind();
    criteria.fileKind = fileKind();
    const std::optional<DocumentSearch::Predicate> built = DocumentSearch::predicateFor(criteria);
    if (built)
        m_predicate = built;
    // Nothing to filter by: the filter goes, the predicate built last stays.
    m_results->setFilterPredicate(built);
    selectFirstResultWhenNoneIs();
}

// The model reset of a new filter drops the selection, so the first hit is selected and Return
// works right after typing. An existing selection stays, and an empty list gets none.
void Search_Popover::selectFirstResultWhenNoneIs()
{
    QItemSelectionModel *selection = m_ui->resultsTableView->selectionModel();
    if (selection && !selection->hasSelection() && m_results->rowCount() > 0)
        m_ui->resultsTableView->setCurrentIndex(m_results->index(0, 0));
}

QList<std::shared_ptr<KalventoDocument>> Search_Popover::selectedResults() const
{
    QList<std::shared_ptr<KalventoDocument>> found;
    if (!m_ui || !m_ui->resultsTableView->selectionModel())
        return found;
    // The selection model promises no row order, so the rows are sorted to make the first result
    // the topmost one.
    QModelIndexList rows = m_ui->resultsTableView->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    for (const QModelIndex &row : std::as_const(rows))
        if (const std::shared_ptr<KalventoDocument> document = m_results->documentAt(row.row()))
            found.append(document);
    return found;
}

void Search_Popover::selectSearchResult()
{
    const QList<std::shared_ptr<KalventoDocument>> selected = selectedResults();
    if (selected.isEmpty())
        return;
    if (auto *mainView = qobject_cast<MainViewController *>(document() ? document()->mainView() : nullptr))
        mainView->selectSearchResultForKalventoDocument(selected.first());
}

void Search_Popover::updateCount()
{
    if (m_ui)
        m_ui->resultsCountLabel->setText(
            localizedString(QStringLiteral("SEARCH_RESULTS_COUNT")).arg(m_results->rowCount()));
}

bool Search_Popover::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Return and keypad Enter are consumed here even when nothing is selected, so neither
        // widget handles them itself.
        if (isReturn && m_ui && (watched == m_ui->searchField || watched == m_ui->resultsTableView)) {
            selectSearchResult();
            return true;
        }
        // Arrow keys in the field move through the results.
        if (m_ui && watched == m_ui->searchField && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
            // The table gets the key while the focus stays in the field, so typing can go on. The
            // event passes this filter again with the table as the watched object and then reaches
            // the table's own handling.
            QApplication::sendEvent(m_ui->resultsTableView, event);
            return true;
        }
    }
    return QXPopoverViewController::eventFilter(watched, event);
}
