/*
 * Chooses where an archive is saved and makes sure the path ends in the archive extension. A
 * waiting prepared answer replaces the dialog; otherwise the dialog opens with a name taken from
 * the document. Both routes finish in the same extension helper, and an empty address means
 * cancelled.
 */
#include "app/SavePanel.h"

#include "app/DocumentWindowController.h"
#include "app/QXWindow.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/PanelAnswers.h"
#include "store/Document.h"
#include "store/KalventoContainer.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

QString SavePanel::withArchiveExtension(const QString &path)
{
    // An empty path stays empty, so that it cannot turn into a file named by the extension alone.
    if (path.isEmpty() || path.endsWith(QStringLiteral(".kvtdoc")))
        return path;
    return path + QStringLiteral(".kvtdoc");
}

QString SavePanel::proposedFileName(const Document *document)
{
    QString name;
    // The window controller's name comes first; the container's title serves a document that has
    // no controller.
    if (const DocumentWindowController *controller = DocumentWindowController::forDocument(document))
        name = controller->prepareSavePanel(controller->displayName());
    else if (document && document->container())
        name = document->container()->containerTitle();
    // A title may hold a slash, which a file name cannot.
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    // Trimming precedes the empty test, so a title of spaces gets the default name. " A/B "
    // becomes " A-B ", then "A-B", then "A-B.kvtdoc".
    name = name.trimmed();
    if (name.isEmpty())
        name = localizedString(QStringLiteral("NEW_CONTAINER_TITLE"));
    return withArchiveExtension(name);
}

QUrl SavePanel::runForDocument(Document *document, QWidget *parent)
{
    if (const std::optional<QString> answer = PanelAnswers::takeSavePanelPath()) {
        // An empty waiting answer stands for a cancelled panel.
        if (answer->isEmpty())
            return {};
        // Cleaning has to come first: "/tmp/a/" becomes "/tmp/a" and then "/tmp/a.kvtdoc", not
        // "/tmp/a/.kvtdoc".
        return QUrl::fromLocalFile(withArchiveExtension(QDir::cleanPath(*answer)));
    }
    if (!parent)
        if (const DocumentWindowController *controller = DocumentWindowController::forDocument(document))
            parent = controller->window();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    QFileDialog dialog(parent, localizedString(QStringLiteral("Save")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(localizedString(QStringLiteral("KALVENTO_DOCUMENT_TYPE")) + QStringLiteral(" (*.kvtdoc)"));
    dialog.setDefaultSuffix(QStringLiteral("kvtdoc"));
    dialog.setDirectory(folder);
    dialog.selectFile(proposedFileName(document));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // The dialog adds its default suffix only to names without one. "Plan 1.2" already counts as
    // having a suffix, so the extension is ensured here: "Plan 1.2.kvtdoc".
    return QUrl::fromLocalFile(withArchiveExtension(dialog.selectedFiles().constFirst()));
}
