#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QVariant>

// The parts of a list row: text fields by role, images, badges and the kind markers.
enum class QXCellOutlet {
    BlackTextField,
    DarkGreyTextField,
    GreyTextField,
    LightGreyTextField,
    IconImageView,  // the row's icon; an emphasised selected row shows the button instead
    Button,         // takes the icon's place on an emphasised selected row
    ImageImageView, // the lock image, tinted by row state
    ImageView,      // a plain image (colour dots), never recoloured
    BadgeTextField,
    BadgeSquareTextField,
    KindView,
    WhiteView,
};

// Where a part sits in its row. Horizontally: left and width, left and right (stretching), or
// right and width; distances are from the row's edges. Vertically: top and height, or centred
// when top is negative.
struct QXCellFrame
{
    qreal left = 0;
    qreal top = -1;
    qreal width = -1;
    qreal height = 16;
    qreal right = -1;

    QRectF resolvedIn(const QRectF &row) const;
};

// One part of a row layout and the model role that feeds it.
struct QXCellField
{
    QXCellOutlet outlet = QXCellOutlet::BlackTextField;
    int index = 1; // 1..4 (1..6 for dark grey fields of kind cells)
    int role = Qt::DisplayRole;
    QXCellFrame frame;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString transformerName; // a QXValueTransformer applied to the role's value
    int visibleRole = -1;    // when set, the part shows only while this role's value is true
};

// The colours and visibilities of a row's parts for one row state.
struct QXCellAppearance
{
    QColor black[6];
    QColor darkGrey[6];
    QColor grey[6];
    QColor lightGrey[6];
    bool iconHidden = false;
    bool buttonHidden = true;
    bool kindViewHidden = true;
    bool whiteViewHidden = true;
    QColor lockTint;
    QColor badgeBackground;
    QColor badgeText;
    int badgeBackgroundStyle = 0;
    bool drawsBar = false;
    QColor barColor;
    QColor rowBackground; // invalid: the table's own background shows

    QColor textColor(QXCellOutlet outlet, int index) const;
};

// One part as it is drawn for one row (tests read these instead of pixels).
struct QXCellDrawItem
{
    QXCellOutlet outlet;
    int index = 1;
    QRectF rect;
    bool hidden = false;
    QColor color;            // text colour, lock tint or badge background
    QColor color2;           // badge text
    int backgroundStyle = 0; // 1: the badge glows on an emphasised row
    QString text;
    QImage image;
    QVariant value; // the kind of a kind view
};
