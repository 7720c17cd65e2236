#pragma once

#include "controls/localize/QXNibAwaking.h"

#include <QPlainTextEdit>

// A multi-line text view that shows the localised "TEXTVIEW_PLACEHOLDER_STRING" while it holds
// no text, focused or not. The placeholder is only drawn: the view's text stays empty. One
// placeholder is shared by every view and rebuilt when any of them re-localises. A view given a
// placeholder of its own shows that one instead.
class QXPlaceholderTextView : public QPlainTextEdit, public QXNibAwaking
{
    Q_OBJECT
public:
    explicit QXPlaceholderTextView(QWidget *parent = nullptr);

    // Rebuilds the shared placeholder in the current language and redraws.
    Q_INVOKABLE void localize();
    static QString sharedPlaceholder();
    bool isShowingPlaceholder() const;

protected:
    void awakeFromNib() override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
