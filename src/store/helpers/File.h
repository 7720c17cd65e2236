#pragma once

#include <QString>
#include <QUrl>

// A plain file shown in the preview panel.
class File
{
public:
    File() = default;
    explicit File(const QString &path) : m_path(path) {}

    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }
    // The file URL of path.
    QUrl previewItemURL() const { return QUrl::fromLocalFile(m_path); }

private:
    QString m_path;
};
