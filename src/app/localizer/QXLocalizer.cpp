/*
 * Runs the localisation editor: it loads the rows of the current language from the localisation
 * document, lets the user filter and translate them, and writes them back. Table rows pass through
 * a filter, so the code maps them to source rows before touching the model; m_shownRow holds the
 * source row in the text view, or -1 while typing must not reach the model. Edits stay in the
 * model until saveData, run on closing, quitting and exporting, or saveDataForTesting merges them
 * into the document. The latter also makes the running program use the new texts.
 */
#include "app/localizer/QXLocalizer.h"

#include "app/Alert.h"
#include "app/localizer/LocalizerRowsModel.h"
#include "app/localizer/LocalizerSplitRules.h"
#include "app/mainview/LayoutLocalizer.h"
#include "controls/localize/Localize.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/Dispatch.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/PanelAnswers.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "platform/archive/PropertyList.h"

#include "ui_QXLocalizer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>

namespace {
const QString kLocalization = QStringLiteral("localization");

// The translator's details, kept in the user defaults.
struct TranslatorField
{
    // Serves both as the key in the user defaults and as the key in an exported file.
    const char *defaultsKey;
    // A pointer to member, so that one loop in the constructor can fill and connect these fields.
    QXPlaceholderTextField *Ui::QXLocalizer::*field;
};
const TranslatorField kTranslatorFields[] = {{"wordrifT_name", &Ui::QXLocalizer::nameField},
                                             {"wordrifT_email", &Ui::QXLocalizer::emailField},
                                             {"wordrifT_website", &Ui::QXLocalizer::websiteField}};
} // namespace

QXLocalizer::QXLocalizer(QObject *parent)
    : QObject(parent)
    , m_window(std::make_unique<QWidget>(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint))
    , m_ui(std::make_unique<Ui::QXLocalizer>())
{
    m_ui->setupUi(m_window.get());
    m_window->setObjectName(QStringLiteral("QXLocalizer"));
    m_window->setAutoFillBackground(true);
    m_window->setBackgroundRole(QPalette::Window);
    // Brings the window's Close and Resize events to eventFilter, which saves and updates the
    // divider's limits.
    m_window->installEventFilter(this);

    m_model = new LocalizerRowsModel(this);
    m_filter = new LocalizerRowsFilter(this);
    m_filter->setSourceModel(m_model);
    m_ui->wordsTableView->setModel(m_filter);
    m_ui->wordsTableView->horizontalHeader()->setStretchLastSection(true);
    m_ui->wordsTableView->verticalHeader()->hide();

    for (const TranslatorField &entry : kTranslatorFields) {
        QLineEdit *field = (*m_ui).*(entry.field);
        const QString key = QString::fromLatin1(entry.defaultsKey);
        field->setText(UserDefaults::stringForKey(key));
        // textEdited reports typing but not setText, so filling the field above does not write the
        // default back. A cleared field removes its default.
        connect(field, &QLineEdit::textEdited, this, [key](const QString &text) {
            if (text.isEmpty())
                UserDefaults::removeValue(key);
            else
                UserDefaults::setValue(key, text);
        });
    }

    connect(m_ui->searchField, &QLineEdit::textChanged, this, &QXLocalizer::filterItems);
    connect(m_ui->filterPopupButton, &QComboBox::currentIndexChanged, this, &QXLocalizer::setKindPredicate);
    connect(m_ui->previousButton, &QPushButton::clicked, this, &QXLocalizer::selectPrevious);
    connect(m_ui->nextButton, &QPushButton::clicked, this, &QXLocalizer::selectNext);
    connect(m_ui->testButton, &QPushButton::clicked, this, &QXLocalizer::testAction);
    connect(m_ui->exportButton, &QPushButton::clicked, this, &QXLocalizer::exportAction);
    // The progress is worked out when the test tab comes up, not after every edit.
    connect(m_ui->tabView, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_ui->tabView->widget(index) == m_ui->testTab)
            computeProgress();
    });
    // Must follow setModel, which gives the table a new selection model; a connection made earlier
    // would stay with the old one.
    connect(m_ui->wordsTableView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &QXLocalizer::showSelectedRow);
    connect(m_ui->localizationTextView, &QPlainTextEdit::textChanged, this, [this] {
        // The guard keeps text that showSelectedRow puts into the view from being stored as an
        // edit.
        if (m_shownRow >= 0)
            m_model->setLocalization(m_shownRow, m_ui->localizationTextView->toPlainText());
    });

    // Resizing the window leaves the list pane as wide as it was; the editing pane takes the
    // rest. The divider's limits follow the window's width (updateSplitLimits).
    m_ui->splitView->setStretchFactor(0, 0);
    m_ui->splitView->setStretchFactor(1, 1);
    m_ui->splitView->setChildrenCollapsible(false);
    // 229 for the list and 529 for the editing pane make 758, the narrowest window in which both
    // rules hold.
    m_window->setMinimumWidth(int(LocalizerSplitRules::minimumForDivider(0, 0)) + 529);
    m_ui->splitView->setSizes({430, 570});
    m_ui->wordsTableView->setColumnWidth(0, 140);
    m_ui->wordsTableView->setColumnWidth(1, 130);

    LayoutLocalizer::localizeTreeAndFollow(m_window.get());
    // Renews what depends on the language but is set in code: the popup's entries, the table's
    // headings and the title. The title waits until loadData has read the application's name.
    Localize::localizeAndFollow(this, [this] {
        localizeFilterItems();
        m_model->relocalizeHeaders();
        if (!m_appName.isEmpty())
            m_window->setWindowTitle(
                localizedString(QStringLiteral("Wordrift for %@")).replace(QLatin1String("%@"), m_appName));
    });

    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = m_window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        m_window->move(frame.topLeft());
    }
    updateSplitLimits();
    UserDefaults::setValue(QStringLiteral("selectedLocalizerTabIndex"), 0);
    loadData();
    // Quitting need not close this window first, so the edits are saved here as well.
    if (qApp)
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { saveData(); });
}

// Defined here, where Ui::QXLocalizer is a complete type, which unique_ptr needs to delete it.
QXLocalizer::~QXLocalizer() = default;

void QXLocalizer::showWindow()
{
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void QXLocalizer::localizeFilterItems()
{
    QComboBox *popup = m_ui->filterPopupButton;
    for (int i = 0; i < popup->count(); ++i) {
        // The first pass stores the entry's original text beside it. Later passes translate from
        // that, since the visible text is by then a translation and no longer a key.
        QVariant base = popup->itemData(i, Qt::UserRole + 1);
        if (!base.isValid()) {
            base = popup->itemText(i);
            popup->setItemData(i, base, Qt::UserRole + 1);
        }
        popup->setItemText(i, localizedString(base.toString()));
    }
}

void QXLocalizer::loadData()
{
    const QXLocalizationDictionary *table = QXLocalizationDictionary::sharedLocalizationDictionary();
    m_shortLanguage = table->language();
    m_language = table->fullLanguageForLanguage(m_shortLanguage);
    const PlistValue document = PropertyList::fromFile(QXLocalizationDictionary::documentPath());
    m_model->setRows(LocalizerRows::rowsFromDocument(document, m_shortLanguage));
    m_appName = document[QStringLiteral("application")].toString();
    m_window->setWindowTitle(
        localizedString(QStringLiteral("Wordrift for %@")).replace(QLatin1String("%@"), m_appName));
    // The old number belongs to the replaced rows. Selecting the first row then shows it and sets
    // the number anew.
    m_shownRow = -1;
    if (m_filter->rowCount() > 0)
        m_ui->wordsTableView->selectRow(0);
}

const QList<LocalizerRows::Row> &QXLocalizer::wordsArray() const
{
    return m_model->rows();
}

int QXLocalizer::listPaneWidth() const
{
    return m_ui->listPane->width();
}

int QXLocalizer::visibleRowCount() const
{
    return m_filter->rowCount();
}

LocalizerRows::Row QXLocalizer::visibleRow(int index) const
{
    // The index counts filtered rows. One out of range maps to source row -1, for which value
    // returns an empty row.
    return m_model->rows().value(m_filter->mapToSource(m_filter->index(index, 0)).row());
}

void QXLocalizer::setLocalization(int row, const QString &text)
{
    m_model->setLocalization(row, text);
    // Refreshes the text view, which would otherwise go on showing the old translation of this
    // row.
    if (row == m_shownRow)
        showSelectedRow();
}

std::optional<PlistValue> QXLocalizer::editedDocument() const
{
    // Reads the document afresh and merges the rows into it for the current language; without a
    // value there is nothing to write.
    return LocalizerRows::writeBack(PropertyList::fromFile(QXLocalizationDictionary::documentPath()), m_model->rows(),
                                    m_shortLanguage);
}

bool QXLocalizer::saveData()
{
    qInfo("saveData: %s", qPrintable(objectName().isEmpty() ? QStringLiteral("QXLocalizer") : objectName()));
    // Writes the file but leaves the running texts as they are; saveDataForTesting is the one that
    // reloads them.
    const std::optional<PlistValue> document = editedDocument();
    return document && LocalizerRows::writeDocumentAtomically(QXLocalizationDictionary::documentPath(), *document);
}

bool QXLocalizer::saveDataForTesting()
{
    const std::optional<PlistValue> document = editedDocument();
    if (!document || !LocalizerRows::writeDocumentAtomically(QXLocalizationDictionary::documentPath(), *document))
        return false;
    // A document that does not read back would empty the table: keep the running texts then.
    if (!PropertyList::fromFile(QXLocalizationDictionary::documentPath())[QStringLiteral("baseItems")].isArray())
        return false;
    // The reload must come before the notification, so that whoever reacts to it finds the new
    // texts.
    QXLocalizationDictionary::sharedLocalizationDictionary()->reloadLocalizationDictionary();
    NotificationCenter::defaultCenter().post(QString::fromLatin1(Localize::testNotification));
    return true;
}

void QXLocalizer::showErrorSheet(const QString &messageKey)
{
    Alert(Alert::Style::Critical, localizedString(QStringLiteral("Error!")), localizedString(messageKey),
          {localizedString(QStringLiteral("OK"))})
        .beginSheetModalForWindow(m_window.get(), {});
}

void QXLocalizer::testAction()
{
    // On failure the window stays open with the error sheet on it; it is hidden once the new texts
    // are in use.
    if (!saveDataForTesting()) {
        showErrorSheet(QStringLiteral("Could not save localization. Please contact the Velto support."));
        return;
    }
    m_window->hide();
    m_ui->tabView->setCurrentIndex(1);
    m_ui->searchField->selectAll();
}

void QXLocalizer::exportAction()
{
    saveData();
    // With the application "Demo", the language "de" and the name "Anna" this gives "Demo
    // Localization (de) by Anna".
    const QString proposed =
        QStringLiteral("%1 Localization (%2) by %3")
            .arg(m_appName, m_shortLanguage, UserDefaults::stringForKey(QStringLiteral("wordrifT_name")));
    QString path;
    // A waiting answer takes the place of the dialog, which is then not shown.
    if (const std::optional<QString> answer = PanelAnswers::takeSavePanelPath()) {
        path = *answer;
    } else {
        path = QFileDialog::getSaveFileName(nullptr, QStringLiteral("Export Velto Localizer File"), proposed,
                                            QStringLiteral("(*.wordriftinter)"));
    }
    // An empty path means the dialog was cancelled; the save above has been made all the same.
    if (path.isEmpty())
        return;
    // "texts" becomes "texts.wordriftinter". The comparison minds upper and lower case.
    if (!path.endsWith(QLatin1String(".wordriftinter")))
        path += QLatin1String(".wordriftinter");
    const PlistValue bundled = PropertyList::fromFile(QXLocalizationDictionary::documentPath());
    std::optional<PlistValue> edited = LocalizerRows::writeBack(bundled, m_model->rows(), m_shortLanguage);
    bool written = false;
    if (edited) {
        PlistDictionary root = edited->toDictionary();
        // The export carries the merged items twice, under "baseItems" and under this key.
        root.insert(QStringLiteral("changedLocalizationItems"), root.value(QStringLiteral("baseItems")));
        for (const TranslatorField &entry : kTranslatorFields) {
            const QString value = UserDefaults::stringForKey(QString::fromLatin1(entry.defaultsKey));
            // Details the translator left empty are not written, so their keys are absent from the
            // file.
            if (!value.isEmpty())
                root.insert(QString::fromLatin1(entry.defaultsKey), PlistValue(value));
        }
        written = LocalizerRows::writeDocumentAtomically(path, PlistValue(root));
    }
    // Covers both a failed merge and a failed write.
    if (!written) {
        showErrorSheet(QStringLiteral("Could not export localization. Please contact the Velto support."));
        return;
    }
    m_isExported = true;
    // The path is captured by value, as this method's own variable is gone when the delayed code
    // runs. Closing the thanks hides the window and shows the exported file.
    dispatchAfter(0.35, this, [this, path] {
        m_window->raise();
        m_window->activateWindow();
        Alert(Alert::Style::Informational, localizedString(QStringLiteral("You Rock!")),
              localizedString(QStringLiteral("LOCALIZER_THANKS")), {localizedString(QStringLiteral("OK"))})
            .beginSheetModalForWindow(m_window.get(), [this, path](int) {
                m_window->hide();
                Workspace::revealInFileManager(path);
            });
    });
}

void QXLocalizer::filterItems()
{
    // An empty search also recomputes the kind filter from the popup.
    if (LocalizerRows::searchWords(m_ui->searchField->text()).isEmpty()) {
        setKindPredicate();
        return;
    }
    // m_kind is already in step with the popup, because a change there runs setKindPredicate.
    m_filter->setFilter(LocalizerRows::searchWords(m_ui->searchField->text()), m_kind);
}

void QXLocalizer::setKindPredicate()
{
    const int index = m_ui->filterPopupButton->currentIndex();
    // The popup's first entry, or none chosen (-1), means every kind. After that the kind is one
    // less than the index: entry 1 selects kind 0, entry 2 kind 1.
    m_kind = index <= 0 ? std::nullopt : std::optional<int>(index - 1);
    m_filter->setFilter(LocalizerRows::searchWords(m_ui->searchField->text()), m_kind);
}

void QXLocalizer::computeProgress()
{
    // Counts over the model's rows, so the search and the kind filter do not change the
    // percentage.
    m_percent = LocalizerRows::percentDone(m_model->rows());
    m_calculationString = LocalizerRows::calculationString(m_percent);
    m_ui->calculationLabel->setText(m_calculationString);
}

void QXLocalizer::showSelectedRow()
{
    const QModelIndex current = m_ui->wordsTableView->selectionModel()->currentIndex();
    // m_shownRow must be a source row, since edits go straight to the model. With no current row
    // it is -1, the values are empty and the text view is disabled.
    const int row = current.isValid() ? m_filter->mapToSource(current).row() : -1;
    const LocalizerRows::Row values = m_model->rows().value(row);
    m_shownRow = -1; // not an edit while the view is filled
    m_ui->baseLabel->setText(values.value(QStringLiteral("base")).toString());
    m_ui->englishLabel->setText(values.value(QStringLiteral("english")).toString());
    QString note = values.value(QStringLiteral("description")).toString();
    const QString comment = values.value(QStringLiteral("comment")).toString();
    // Puts the comment on a line of its own below the description, without a leading line break
    // when there is no description.
    if (!comment.isEmpty())
        note += (note.isEmpty() ? QString() : QStringLiteral("\n")) + comment;
    m_ui->descriptionLabel->setText(note);
    // Replacing the text would reset the cursor and the undo history, so an unchanged text is left
    // alone.
    if (m_ui->localizationTextView->toPlainText() != values.value(kLocalization).toString())
        m_ui->localizationTextView->setPlainText(values.value(kLocalization).toString());
    m_ui->localizationTextView->setEnabled(row >= 0);
    // Set last, when the view holds this row's text; from here on typing is stored in the row.
    m_shownRow = row;
}

void QXLocalizer::selectRelative(int step)
{
    const int count = m_filter->rowCount();
    if (count == 0)
        return;
    const QModelIndex current = m_ui->wordsTableView->selectionModel()->currentIndex();
    // With no current row, -step + step is 0, so either direction starts at the first row. At the
    // ends the selection stays: in 5 rows, a step of 1 from row 4 gives 5, cut back to 4.
    const int next = qBound(0, (current.isValid() ? current.row() : -step) + step, count - 1);
    m_ui->wordsTableView->selectRow(next);
    m_ui->localizationTextView->setFocus();
    // Scrolls one row further in the same direction, so that the row to come is in sight too.
    const int neighbour = next + step;
    if (neighbour >= 0 && neighbour < count)
        m_ui->wordsTableView->scrollTo(m_filter->index(neighbour, 0));
}

void QXLocalizer::selectPrevious()
{
    selectRelative(-1);
}

void QXLocalizer::selectNext()
{
    selectRelative(1);
}

void QXLocalizer::updateSplitLimits()
{
    const int minimum = int(LocalizerSplitRules::minimumForDivider(0, 0));
    // A window too narrow for both rules keeps the minimum.
    const int maximum = qMax(minimum, int(LocalizerSplitRules::maximumForDivider(m_window->width(), 0)));
    m_ui->listPane->setMinimumWidth(minimum);
    m_ui->listPane->setMaximumWidth(maximum);
}

bool QXLocalizer::eventFilter(QObject *watched, QEvent *event)
{
    // Saves but does not consume the event, so the window still closes.
    if (watched == m_window.get() && event->type() == QEvent::Close)
        saveData();
    // The window already has its new width when this event arrives, so the limits are computed
    // from it.
    if (watched == m_window.get() && event->type() == QEvent::Resize)
        updateSplitLimits();
    return QObject::eventFilter(watched, event);
}
