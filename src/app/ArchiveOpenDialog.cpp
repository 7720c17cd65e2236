#include "app/ArchiveOpenDialog.h"

#include "localisation/QXLocalizationDictionary.h"
#include "platform/Bundle.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>

namespace {
// Archive packages get the archive's icon instead of a folder's.
class ArchiveIconProvider : public QFileIconProvider
{
public:
    QIcon icon(const QFileInfo &info) const override
    {
        if (ArchiveOpenDialog::isArchivePackage(info.filePath()))
            return archiveIcon();
        return QFileIconProvider::icon(info);
    }
    using QFileIconProvider::icon;

    QString type(const QFileInfo &info) const override
    {
        if (ArchiveOpenDialog::isArchivePackage(info.filePath()))
            return localizedString(QStringLiteral("KALVENTO_DOCUMENT_TYPE"));
        return QFileIconProvider::type(info);
    }

private:
    static QIcon archiveIcon()
    {
        static const QIcon icon = QIcon::fromTheme(QStringLiteral("application-x-kalvento-document"),
                                                   QIcon(Bundle::resourcePath(QStringLiteral("images/kalvento.png"))));
        return icon;
    }
};
} // namespace

ArchiveOpenDialog::ArchiveOpenDialog(QWidget *parent, const QString &folder)
    : QFileDialog(parent, localizedString(QStringLiteral("Open")), folder)
{
    // Qt's own dialog: it takes the icons and the one-step choice of packages from here.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFiles);
    setNameFilter(localizedString(QStringLiteral("KALVENTO_DOCUMENT_TYPE")) + QStringLiteral(" (*.kvtdoc)"));
    // One for the whole program: the panel's file model asks it from its own thread, up to the
    // model's very end.
    static ArchiveIconProvider provider;
    setIconProvider(&provider);
    // Reached when a package is entered some other way (its path typed, a double click).
    connect(this, &QFileDialog::directoryEntered, this, [this](const QString &directory) {
        if (isArchivePackage(directory))
            choose({directory});
    });
}

bool ArchiveOpenDialog::isArchivePackage(const QString &path)
{
    const QFileInfo info(path);
    return info.suffix() == QLatin1String("kvtdoc") && info.isDir();
}

void ArchiveOpenDialog::accept()
{
    const QStringList selected = selectedFiles();
    const bool allPackages = !selected.isEmpty() && std::all_of(selected.cbegin(), selected.cend(), isArchivePackage);
    if (allPackages) {
        choose(selected);
        return;
    }
    // Files are chosen, folders opened to look inside.
    QFileDialog::accept();
    if (result() == QDialog::Accepted)
        m_chosen = selectedFiles();
}

void ArchiveOpenDialog::choose(const QStringList &paths)
{
    m_chosen.clear();
    for (const QString &path : paths)
        m_chosen << QDir::cleanPath(path);
    done(QDialog::Accepted);
}
