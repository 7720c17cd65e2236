#pragma once

#include <QFileDialog>
#include <QStringList>

// The open panel's dialog. An archive is a folder package, but here it is a file: it shows
// with a document icon, and Open or a double click on it opens it at once, where a plain folder
// is opened to look inside.
class ArchiveOpenDialog : public QFileDialog
{
    Q_OBJECT
public:
    explicit ArchiveOpenDialog(QWidget *parent, const QString &folder);

    // The chosen paths, once the dialog has been accepted.
    QStringList chosenPaths() const { return m_chosen; }

    static bool isArchivePackage(const QString &path);

public slots:
    void accept() override;

private:
    void choose(const QStringList &paths);

    QStringList m_chosen;
};
