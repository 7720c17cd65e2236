#pragma once

#include <Qt>

// The roles the groups and documents lists answer, beside Qt::DisplayRole (the title).
namespace ListRoles {
enum : int {
    Object = Qt::UserRole + 1, // the row's KalventoGroup* or KalventoDocument* as QObject*
    Title,
    Description,
    ColorTag,
    IsLocked,  // a group's own lock; a document's isFileLocked
    BadgeText, // a group's document count; a document's extension in upper case
    SlipNumber,
    ShortFileDate,
    FileKind,
    FileSizeText,
    TagsText,
    Comment,
    Thumbnail,   // QImage; a document's row image once its record has been read
    IsCorrupted, // a document whose record is missing or does not match its seal
};
} // namespace ListRoles
