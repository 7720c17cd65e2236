#pragma once

#include "app/mainview/DocumentRowImageCache.h"

// Reads one stored record for its list row: the seal test over its "data" and the thumbnail
// beside it, reduced to the row size. Safe on any thread: it reads files only.
namespace StoredRecordRowImage {
RowImage load(const RowImageRequest &request);
// "Error" and "defaultFileIcon" of the bundle, at the row size.
QImage errorImage();
QImage defaultFileIcon();
} // namespace StoredRecordRowImage
