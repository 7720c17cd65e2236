/*
 * Offers a way out of a refused save: a sheet with save-as and cancel, then the save panel, then
 * the save itself. Each step starts from the callback or result of the one before, and cancelling
 * at any of them ends the chain silently.
 */
#include "app/SaveConflictAlert.h"

#include "app/Alert.h"
#include "app/DocumentAlerts.h"
#include "app/SavePanel.h"
#include "localisation/QXLocalizationDictionary.h"
#include "store/Document.h"

void SaveConflictAlert::present(Document *document, QWidget *window)
{
    const DocumentError error = DocumentError::changedOnDisk();
    // The sheet and the save answer later, when the document or window may be gone; guarded
    // pointers make that detectable.
    const QPointer<Document> target(document);
    const QPointer<QWidget> parent(window);
    Alert(Alert::Style::Warning, error.localizedDescription,
          error.localizedFailureReason + QStringLiteral("\n\n") + error.localizedRecoverySuggestion,
          {localizedString(QStringLiteral("SAVE_CONFLICT_SAVE_AS")), localizedString(QStringLiteral("Cancel"))})
        .beginSheetModalForWindow(window, [target, parent](int button) {
            // Button 0 is the first title in the list above, save-as.
            if (button != 0 || !target)
                return;
            const QUrl place = SavePanel::runForDocument(target, parent);
            if (place.isEmpty())
                return;
            target->saveDocumentAs(place, [target, parent](const std::optional<DocumentError> &failure) {
                if (!failure || failure->isUserCancelled())
                    return;
                // The newly chosen place may conflict as well. The same alert then starts over,
                // while other failures get the general error alert.
                if (failure->isChangedOnDisk() && target)
                    SaveConflictAlert::present(target, parent);
                else
                    DocumentAlerts::presentError(*failure, parent);
            });
        });
}
