#pragma once

#include "app/mainview/popovers/QXPopoverViewController.h"
#include "store/DocumentSearch.h"

#include <QDateTime>
#include <memory>
#include <optional>

class KalventoDocument;
class SearchResultsModel;
namespace Ui {
class Search_Popover;
}

// The search popover over every document of the archive. Made once per archive window and
// reused, so its text, filters and results survive closing and reopening until the next
// resetArrayAndFilter. The matching itself is DocumentSearch's.
class Search_Popover : public QXPopoverViewController
{
    Q_OBJECT
public:
    static constexpr double resetDelay = 0.36;

    explicit Search_Popover(QObject *parent = nullptr);
    ~Search_Popover() override;

    Ui::Search_Popover *ui() const { return m_ui.get(); }
    SearchResultsModel *documentsArrayController() const { return m_results; }
    QList<QVariantMap> fileKinds() const { return m_fileKinds; }

    std::optional<DocumentSearch::Predicate> predicate() const { return m_predicate; }
    QString fileKind() const;
    QDateTime startDate() const;
    QDateTime endDate() const;
    bool filterPeriod() const;
    bool filterKind() const;

    void awakeFromNib();
    void popoverViewActions() override;
    // 0.36 s from now: selections gone, content and kinds from the archive, filters off, the
    // period the span of all file dates, no text and no filter.
    Q_INVOKABLE void resetArrayAndFilter();
    void searchDocuments();
    void selectSearchResult();

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void resetNow();
    void selectFirstResultWhenNoneIs();
    void updateCount();
    QList<std::shared_ptr<KalventoDocument>> selectedResults() const;

    std::unique_ptr<Ui::Search_Popover> m_ui;
    SearchResultsModel *m_results;
    QList<QVariantMap> m_fileKinds;
    std::optional<DocumentSearch::Predicate> m_predicate;
    bool m_resetting = false;
};
