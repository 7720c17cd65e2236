#pragma once

#include <QPointer>
#include <QTableView>

class QXTableViewDelegate;

// The lists' table view: localised column titles that follow the localisation editor's test,
// and the space bar handed to its delegate instead of the selection.
class QXTableView : public QTableView
{
    Q_OBJECT
public:
    explicit QXTableView(QWidget *parent = nullptr);
    ~QXTableView() override;

    // Localises the column titles and follows "VELTOWORDRIFTTESTNF" from now on.
    void awakeFromNib();
    // Each column title becomes the lookup of the title the table first had (kept under
    // "_oldBaseLabel_<column>"), so a second run translates from the same base texts.
    void localize();

    QXTableViewDelegate *qlDelegate() const { return m_qlDelegate; }
    void setQlDelegate(QXTableViewDelegate *delegate) { m_qlDelegate = delegate; }

    // Selected rows are drawn emphasised while the table has the focus in the active window.
    bool isEmphasized() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QXTableViewDelegate *m_qlDelegate = nullptr;
};
