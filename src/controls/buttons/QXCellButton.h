#pragma once

#include "controls/buttons/QXButtonCell.h"
#include "controls/localize/QXNibAwaking.h"

#include <QAbstractButton>
#include <memory>

// A button that its cell draws (face, tinted image, title) and that tells its cell when the
// pointer enters or leaves it. The layout sets its named attributes as dynamic properties:
// "alignTag" (1: title left), "sizeTag" (non-zero: the small title of the rounded buttons) and
// "imagePosition" (1: image only; 2: image left of the title, the default; 5: image above).
// A disabled button is the chosen one of its row and is drawn in the cell's own look, never
// dimmed. After the layout has loaded, awakeFromNib localises it and keeps it localised.
class QXCellButton : public QAbstractButton, public QXNibAwaking
{
    Q_OBJECT
    Q_PROPERTY(int alignTag READ alignTag WRITE setAlignTag)
    Q_PROPERTY(int sizeTag READ sizeTag WRITE setSizeTag)
    Q_PROPERTY(int imagePosition READ imagePosition WRITE setImagePosition)
public:
    enum ImagePosition { NoImage = 0, ImageOnly = 1, ImageLeft = 2, ImageAbove = 5 };

    explicit QXCellButton(std::unique_ptr<QXButtonCell> cell, QWidget *parent = nullptr);
    ~QXCellButton() override;

    QXButtonCell *cell() const { return m_cell.get(); }
    int alignTag() const { return m_alignTag; }
    void setAlignTag(int tag);
    int sizeTag() const { return m_sizeTag; }
    void setSizeTag(int tag);
    int imagePosition() const { return m_imagePosition; }
    void setImagePosition(int position);

    // The title (unless the button shows only its image) and the tool tip become the texts of
    // the keys remembered the first time ("_oldBaseString", "_oldBaseTooltip").
    Q_INVOKABLE void localize();
    // Whether the button sits in a button container, which localises and lays out its buttons.
    bool isInButtonContainer() const { return isInButtonContainer(this); }
    static bool isInButtonContainer(const QWidget *button);
    // The button localisation of the kit: the title when `withTitle`, and the tool tip.
    static void localizeButton(QAbstractButton *button, bool withTitle);

    QXCellState cellState() const;
    // Where the image and the title are drawn, in the button's coordinates.
    QRectF imageRect() const;
    QRectF titleRect() const;
    bool showsTitle() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // Localises the button unless a button container does it, then follows the localisation
    // editor's tests.
    void awakeFromNib() override;
    // Localises the button now and after every test of the localisation editor.
    void localizeAndFollow();
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QSizeF imageSize() const;
    QImage image() const;

    std::unique_ptr<QXButtonCell> m_cell;
    int m_alignTag = 0;
    int m_sizeTag = 0;
    int m_imagePosition = ImageLeft;
};
