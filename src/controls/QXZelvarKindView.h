#pragma once

#include <QLinearGradient>
#include <QVariant>
#include <QWidget>

// A kind marker: a red that fades from left to right for kind 0 (or no kind), a green that
// fades for every other kind.
class QXZelvarKindView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QVariant kind READ kind WRITE setKind)
public:
    using QWidget::QWidget;

    QVariant kind() const { return m_kind; }
    void setKind(const QVariant &kind);

    // The fill across `width` points, left to right.
    static QLinearGradient gradientForKind(const QVariant &kind, double width);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVariant m_kind;
};
