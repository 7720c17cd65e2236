#pragma once

#include "controls/localize/QXNibAwaking.h"

#include <QPointer>
#include <QWidget>

class QAbstractButton;

// A strip of up to nine flat tab buttons over a tabless tab view (a QTabWidget whose own tab
// bar it hides, or a QStackedWidget), named by the layout's "correspondingTabView". Every
// button gets the same width; the selected tab is the one disabled button; a click selects the
// page and a page chosen by code selects its button. "backgroundTag" chooses the tabs' shade.
class QXDMTabViewReplacementContainerView : public QWidget, public QXNibAwaking
{
    Q_OBJECT
    Q_PROPERTY(int backgroundTag READ backgroundTag WRITE setBackgroundTag)
    Q_PROPERTY(int alignTag READ alignTag WRITE setAlignTag)
    Q_PROPERTY(QString correspondingTabView READ correspondingTabViewName WRITE setCorrespondingTabViewName)
public:
    static constexpr int maximumTabCount = 9;

    explicit QXDMTabViewReplacementContainerView(QWidget *parent = nullptr);

    int backgroundTag() const { return m_backgroundTag; }
    void setBackgroundTag(int tag);
    int alignTag() const { return m_alignTag; }
    void setAlignTag(int tag) { m_alignTag = tag; }
    QString correspondingTabViewName() const { return m_correspondingTabViewName; }
    void setCorrespondingTabViewName(const QString &name) { m_correspondingTabViewName = name; }
    QWidget *correspondingTabView() const { return m_tabView; }
    // A QTabWidget or a QStackedWidget; anything else is refused.
    void setCorrespondingTabView(QWidget *tabView);

    // The button of tab `index` (its "tag"), or null.
    QAbstractButton *tabViewButton(int index) const;
    int tabViewIndex() const { return m_tabViewIndex; }

    // Every child gets the width floor(W / n) - 1, side by side from the left edge.
    void align();
    // Selects tab `index`: every button enabled, button `index` disabled, the page shown. An
    // index the tab view does not have changes nothing.
    void selectMainTabViewViewIndex(int index);
    void selectMainTabViewAction(QObject *sender);
    void tabViewDidSelectTabViewItem(int index);
    void setNeedsDisplaySubviews();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void tabViewIndexChanged(int index);

protected:
    // After the layout has loaded: wakes the buttons, finds the tab view by name, aligns the
    // buttons and selects tab 0.
    void awakeFromNib() override;
    void resizeEvent(QResizeEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    int tabCount() const;
    void connectTabView();
    QList<QAbstractButton *> buttons() const;

    QPointer<QWidget> m_tabView;
    QString m_correspondingTabViewName;
    int m_backgroundTag = 0;
    int m_alignTag = 0;
    int m_tabViewIndex = 0;
};
