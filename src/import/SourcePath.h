#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QTemporaryDir;

// The file to import as Qt and the libraries can name it. A name that is not valid UTF-8 has no
// QString that leads back to its bytes; such a file is reached through a symbolic link in a
// private temporary folder, named by the file's displayed name (the bytes that cannot be shown
// become U+FFFD), which lives as long as this object.
class SourcePath
{
public:
    explicit SourcePath(const QByteArray &rawPath);
    ~SourcePath();
    SourcePath(const SourcePath &) = delete;
    SourcePath &operator=(const SourcePath &) = delete;

    // The path to open; empty when there is none.
    const QString &path() const { return m_path; }
    // The file's name as shown, the last component of the raw path decoded.
    QString displayedFileName() const;
    bool isAlias() const { return m_alias != nullptr; }

    // True when `rawPath` decodes to a text that encodes back to the same bytes.
    static bool isRepresentable(const QByteArray &rawPath);

private:
    QByteArray m_rawPath;
    QString m_path;
    std::unique_ptr<QTemporaryDir> m_alias;
};
