#pragma once

class QObject;
class QXGenericTableCellView;

// The rows of the main view's two lists.
namespace ListCellLayouts {
// Colour dot, title, one line of description, lock and the document count.
QXGenericTableCellView *makeGroupCellView(QObject *parent);
// Thumbnail, title and voucher number, date, kind and size, tags and comment, extension,
// colour dot and lock.
QXGenericTableCellView *makeDocumentCellView(QObject *parent);
} // namespace ListCellLayouts
