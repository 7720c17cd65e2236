#pragma once

#include <QVariant>
#include <QtDebug>

// Logs "collectAllFilesFail: " with the object's description and does nothing else; the
// argument is not read.
template<typename T>
void collectAllFiles(const T &object, const QVariant &files = QVariant())
{
    Q_UNUSED(files)
    qInfo().nospace() << "collectAllFilesFail: " << object;
}
