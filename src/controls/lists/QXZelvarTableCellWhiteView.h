#pragma once

#include <QVariant>
#include <QWidget>

// A white patch in place of the kind marker on an emphasised row.
class QXZelvarTableCellWhiteView : public QWidget
{
    Q_OBJECT
public:
    explicit QXZelvarTableCellWhiteView(QWidget *parent = nullptr);

    QVariant kind() const { return m_kind; }
    void setKind(const QVariant &kind) { m_kind = kind; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVariant m_kind;
};
