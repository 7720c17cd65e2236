/*
 * Calls awakeFromNib by name on a widget tree, root first, skipping classes without it.
 */
#include "controls/NibLoading.h"

#include <QMetaMethod>
#include <QWidget>

namespace NibLoading {

namespace {
void awake(QWidget *widget)
{
    const QMetaObject *meta = widget->metaObject();
    if (meta->indexOfMethod("awakeFromNib()") >= 0)
        QMetaObject::invokeMethod(widget, "awakeFromNib", Qt::DirectConnection);
}
} // namespace

void awakeFromNib(QWidget *root)
{
    if (!root)
        return;
    awake(root);
    // Listed after the root's call, so children created there are included.
    const QList<QWidget *> children = root->findChildren<QWidget *>();
    for (QWidget *child : children)
        awake(child);
}

} // namespace NibLoading
