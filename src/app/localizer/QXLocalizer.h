#pragma once

#include "localisation/LocalizerRows.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QWidget;
namespace Ui {
class QXLocalizer;
}
class LocalizerRowsModel;
class LocalizerRowsFilter;

// The localisation editor: lists every item of the localisation document with its key, its
// English text and the text of the interface language, which the user edits, filters, writes
// back into the document, tries out in the running program and exports for the maker.
class QXLocalizer : public QObject
{
    Q_OBJECT
public:
    explicit QXLocalizer(QObject *parent = nullptr);
    ~QXLocalizer() override;

    QWidget *window() const { return m_window.get(); }
    void showWindow();

    void loadData();
    // Writes the edited language back into the document; a failure is only logged.
    bool saveData();
    // Writes, then reloads the table and lets every control re-localise. False when the
    // document could not be written or read back: the running texts then stay as they were.
    bool saveDataForTesting();

    void testAction();
    void exportAction();
    void filterItems();
    void setKindPredicate();
    void selectPrevious();
    void selectNext();

    double percent() const { return m_percent; }
    QString calculationString() const { return m_calculationString; }
    QString appName() const { return m_appName; }
    QString language() const { return m_language; }
    QString shortLanguage() const { return m_shortLanguage; }
    std::optional<int> predicate() const { return m_kind; }
    const QList<LocalizerRows::Row> &wordsArray() const;
    // The list pane's width, which the divider sets.
    int listPaneWidth() const;
    // The rows the list shows, in order.
    int visibleRowCount() const;
    LocalizerRows::Row visibleRow(int index) const;
    // Edits a row's text as typing into the text view does.
    void setLocalization(int row, const QString &text);

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void computeProgress();
    void updateSplitLimits();
    void showSelectedRow();
    void selectRelative(int step);
    void localizeFilterItems();
    std::optional<PlistValue> editedDocument() const;
    void showErrorSheet(const QString &messageKey);

    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<Ui::QXLocalizer> m_ui;
    LocalizerRowsModel *m_model = nullptr;
    LocalizerRowsFilter *m_filter = nullptr;
    double m_percent = 0;
    QString m_appName;
    QString m_calculationString;
    std::optional<int> m_kind;
    QString m_language;
    QString m_shortLanguage;
    bool m_isExported = false;
    int m_shownRow = -1;
};
