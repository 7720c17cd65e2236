#pragma once

#include <QString>

// Qt's own texts (the standard buttons, the file dialog, a field's context menu) in the
// interface language: without them a German program shows "Cancel" and "Copy".
namespace QtTranslations {

// Installs Qt's translation catalogue for `language` in the application, replacing the one
// installed before; false when Qt has none for it (English needs none and yields true).
bool install(const QString &language);
// Where Qt's catalogues are read from: Qt's translations folder.
QString directory();

} // namespace QtTranslations
