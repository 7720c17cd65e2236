#pragma once

#include "controls/localize/QXNibAwaking.h"

#include <QPushButton>

// A button drawn as a hyperlink (blue, underlined, 11-point system font, pointing hand). A
// click opens the address that the layout put into its tool tip in the default browser; only
// web addresses (http, https) open. Its title is a localisation key; inside a
// QXLinkButtonContainerView the container localises it.
class QXLinkButton : public QPushButton, public QXNibAwaking
{
    Q_OBJECT
public:
    explicit QXLinkButton(QWidget *parent = nullptr);

    static QColor linkColor();

    // The four differ only in the alignment of the title: natural, left, centre, right.
    Q_INVOKABLE void localize();
    Q_INVOKABLE void localizeLeft();
    Q_INVOKABLE void localizeCenter();
    Q_INVOKABLE void localizeRight();
    // False when the tool tip is no web address: nothing opens then.
    bool openURLInBrowser();

protected:
    void awakeFromNib() override;

private:
    void localizeAligned(const QString &alignment);
    void applyLinkStyle(const QString &alignment);
};
