#pragma once

#include <QPlainTextEdit>

// A multi-line text view that shows the localised "TEXTVIEW_PLACEHOLDER_STRING" while it holds
// no text, focused or not. The placeholder is only drawn: the view's text stays empty. One
// placeholder is shared by every view and rebuilt when any of them re-localises. A view given a
// placeholder of its own shows that one instead.
class QXPlaceholderTextView : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit QXPlaceholderTextView(QWidget *parent = nullptr);

    // Rebuilds the shared placeholder in the current language and redraws.
    void localize();
    static QString sharedPlaceholder();
    bool isShowingPlaceholder() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
