/*
 * Composes the names of exported copies and of the summary, passing each through plainFileName as
 * the last step, so that a "/" in a name or extension is replaced too.
 */
#include "export/FileCopyName.h"

#include "export/ExportFile.h"
#include "localisation/QXLocalizationDictionary.h"
#include "store/KalventoDocument.h"
#include "store/helpers/StringParse.h"

QString FileCopyName::copyName(const KalventoDocument &document)
{
    return copyName(document, 1);
}

QString FileCopyName::copyName(const KalventoDocument &document, int occurrence)
{
    const QString label = localizedString(QStringLiteral("FILE_COPY_LABEL"));
    const QString slipNumber = document.slipNumber();
    QString name = slipNumber.isEmpty()
                       ? QStringLiteral("(%1) %2").arg(label, document.name())
                       : QStringLiteral("(%1) %2_%3").arg(label, allowedPathString(slipNumber), document.name());
    // The number goes before the extension, so the file keeps its type: slip number 12, name Bill
    // and occurrence 2 give "(<label>) 12_Bill 2.pdf".
    if (occurrence > 1)
        name += QStringLiteral(" %1").arg(occurrence);
    const QString extension = document.extension();
    if (!extension.isEmpty())
        name += QLatin1Char('.') + extension;
    return ExportFile::plainFileName(name);
}

QString FileCopyName::summaryFileName()
{
    return ExportFile::plainFileName(
        QStringLiteral(" %1.pdf").arg(localizedString(QStringLiteral("EXPORT_SUMMARY_PDF"))));
}
