/*
 * Describes the row layouts of the two lists as data. A layout is a QXGenericTableCellView holding
 * fields, and a field ties an outlet to a model role, a frame, a font and, where needed, a
 * transformer. Both builders hand the finished cell to the caller, with the given object as its
 * parent. The frames of one row are tuned to each other, so a changed width or height usually
 * means changing its neighbours too.
 */
#include "app/mainview/ListCellLayouts.h"

#include "app/mainview/ListRoles.h"
#include "controls/lists/QXGenericTableCellView.h"

namespace {

QFont font(int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// The index tells fields of the same outlet apart, as with the grey texts 1, 2 and 3 of the
// document row.
QXCellField field(QXCellOutlet outlet, int index, int role, QXCellFrame frame, QFont textFont = QFont(),
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    QXCellField result;
    result.outlet = outlet;
    result.index = index;
    result.role = role;
    result.frame = frame;
    result.font = textFont;
    result.alignment = alignment;
    return result;
}

} // namespace

namespace ListCellLayouts {

QXGenericTableCellView *makeGroupCellView(QObject *parent)
{
    auto *cell = new QXGenericTableCellView(parent);
    cell->setRowHeight(46);
    // A starting value: setUpList in the main view replaces it with the table's own highlightKind
    // property.
    cell->setHighlightKind(1);
    QXCellField dot = field(QXCellOutlet::ImageView, 1, ListRoles::ColorTag, QXCellFrame{12, -1, 12, 12});
    dot.transformerName = QStringLiteral("NumberToImageTransformer");
    cell->addField(dot);
    // The two text lines stack without overlap: 6 + 18 = 24 is where the description starts, and
    // 24 + 16 = 40 stays inside the row height of 46.
    cell->addField(field(QXCellOutlet::BlackTextField, 1, ListRoles::Title, QXCellFrame{32, 6, -1, 18, 66},
                         font(13, QFont::DemiBold)));
    QXCellField description =
        field(QXCellOutlet::GreyTextField, 1, ListRoles::Description, QXCellFrame{32, 24, -1, 16, 66}, font(11));
    description.transformerName = QStringLiteral("QXStringLineBreakTransformer");
    cell->addField(description);
    // The last frame numbers fit together: badge 8 + 40 = 48, lock 50 + 11 = 61, texts 66. A wider
    // badge would need the other two raised.
    QXCellField lock = field(QXCellOutlet::ImageImageView, 1, ListRoles::IsLocked, QXCellFrame{-1, -1, 11, 11, 50});
    lock.visibleRole = ListRoles::IsLocked;
    cell->addField(lock);
    cell->addField(field(QXCellOutlet::BadgeTextField, 1, ListRoles::BadgeText, QXCellFrame{-1, -1, 40, 18, 8}));
    return cell;
}

QXGenericTableCellView *makeDocumentCellView(QObject *parent)
{
    auto *cell = new QXGenericTableCellView(parent);
    cell->setRowHeight(58);
    cell->setHighlightKind(1);
    cell->addField(field(QXCellOutlet::IconImageView, 1, ListRoles::Thumbnail, QXCellFrame{10, -1, 40, 40}));
    // Same role and same frame as the icon above, so the button lies exactly on the thumbnail.
    cell->addField(field(QXCellOutlet::Button, 1, ListRoles::Thumbnail, QXCellFrame{10, -1, 40, 40}));
    // Three lines share the height of 58: 5 + 18 = 23, 23 + 16 = 39 and 39 + 15 = 54.
    cell->addField(field(QXCellOutlet::BlackTextField, 1, ListRoles::Title, QXCellFrame{62, 5, -1, 18, 150},
                         font(13, QFont::DemiBold)));
    cell->addField(field(QXCellOutlet::DarkGreyTextField, 1, ListRoles::SlipNumber, QXCellFrame{-1, 5, 130, 18, 14},
                         font(12, QFont::Medium), Qt::AlignRight | Qt::AlignVCenter));
    // 62 + 80 = 142, where the file kind begins.
    cell->addField(
        field(QXCellOutlet::GreyTextField, 1, ListRoles::ShortFileDate, QXCellFrame{62, 23, 80, 16}, font(11)));
    cell->addField(
        field(QXCellOutlet::GreyTextField, 2, ListRoles::FileKind, QXCellFrame{142, 23, -1, 16, 260}, font(11)));
    cell->addField(field(QXCellOutlet::GreyTextField, 3, ListRoles::FileSizeText, QXCellFrame{-1, 23, 100, 16, 156},
                         font(11), Qt::AlignRight | Qt::AlignVCenter));
    // Ends at 62 + 160 = 222, four pixels before the comment at 226.
    cell->addField(field(QXCellOutlet::DarkGreyTextField, 2, ListRoles::TagsText, QXCellFrame{62, 39, 160, 15},
                         font(11, QFont::Medium)));
    QXCellField comment =
        field(QXCellOutlet::LightGreyTextField, 1, ListRoles::Comment, QXCellFrame{226, 39, -1, 15, 150}, font(11));
    comment.transformerName = QStringLiteral("QXStringLineBreakTransformer");
    cell->addField(comment);
    cell->addField(field(QXCellOutlet::BadgeSquareTextField, 1, ListRoles::BadgeText, QXCellFrame{-1, 25, 52, 16, 92}));
    QXCellField dot = field(QXCellOutlet::ImageView, 1, ListRoles::ColorTag, QXCellFrame{-1, 27, 12, 12, 56});
    dot.transformerName = QStringLiteral("NumberToImageTransformer");
    cell->addField(dot);
    QXCellField lock = field(QXCellOutlet::ImageImageView, 1, ListRoles::IsLocked, QXCellFrame{-1, 27, 11, 11, 38});
    lock.visibleRole = ListRoles::IsLocked;
    cell->addField(lock);
    return cell;
}

} // namespace ListCellLayouts
