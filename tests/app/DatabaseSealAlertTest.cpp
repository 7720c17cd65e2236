/*
 * Opens saved archives through the shared document controller and looks for a message box under
 * the document window. An intact archive must bring up none, while one whose sealed title was
 * changed on disk must show a critical alert at once and still validate as corrupt after a save.
 * Both tests save an archive and close it before open() runs, so the package is loaded afresh.
 */
#include "AppTestSupport.h"

#include "app/QXWindow.h"
#include "localisation/QXLocalizationDictionary.h"
#include "store/DatabaseTamper.h"
#include "store/IntegrityValidation.h"

#include <QMessageBox>
#include <QTest>

namespace {
class DatabaseSealAlertTest : public AppFixture
{
protected:
    DocumentWindowController *open(const QString &package)
    {
        bool opened = false;
        // The callback writes to a local by reference and the result is read right after the call,
        // so this relies on the open completing before the call returns.
        DocumentController::sharedDocumentController()->openDocumentWithContentsOfURL(
            QUrl::fromLocalFile(package), false,
            [&opened](BaseDocument *, bool, const std::optional<DocumentError> &error) { opened = !error; });
        EXPECT_TRUE(opened);
        auto *document =
            static_cast<Document *>(DocumentController::sharedDocumentController()->documents().constLast());
        auto *controller = new DocumentWindowController(document);
        controller->showWindow();
        advance(0.01);
        return controller;
    }

    // The search is recursive but covers only boxes parented somewhere below the window. Hidden
    // ones are skipped, and null means no alert is showing.
    static QMessageBox *alertOn(QWidget *window)
    {
        for (QMessageBox *box : window->findChildren<QMessageBox *>())
            if (box->isVisible())
                return box;
        return nullptr;
    }
};

TEST_F(DatabaseSealAlertTest, AnIntactArchiveOpensWithoutAnAlert)
{
    makeSavedArchive(QStringLiteral("Intact.kvtdoc"), false);
    closeAllDocuments();
    DocumentWindowController *controller = open(path(QStringLiteral("Intact.kvtdoc")));
    EXPECT_EQ(alertOn(controller->window()), nullptr);
}

TEST_F(DatabaseSealAlertTest, ATamperedDatabaseIsToldAtOnceAndStaysReportedAfterASave)
{
    makeSavedArchive(QStringLiteral("Firma.kvtdoc"), false);
    closeAllDocuments();
    const QString package = path(QStringLiteral("Firma.kvtdoc"));
    DatabaseTamper::changeSealedTitle(package);

    DocumentWindowController *controller = open(package);
    QMessageBox *alert = alertOn(controller->window());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->icon(), QMessageBox::Critical);
    EXPECT_EQ(alert->text(), localizedString(QStringLiteral("Warning!")));
    EXPECT_TRUE(alert->informativeText().contains(QStringLiteral("\u201CFirma.kvtdoc\u201D")) ||
                alert->informativeText().contains(QStringLiteral("Firma.kvtdoc")));
    alert->accept();

    Document *document = controller->document();
    document->saveDocument();
    advance(0.01);
    // If the document were still dirty, the verdict below would say nothing about the state after
    // a save.
    ASSERT_FALSE(document->isDirty());

    IntegrityValidation validation(document);
    validation.startValidation();
    // Validation finishes later, so the event loop is run until it stops, for at most 10000 ms.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !validation.isValidating(); }, 10000));
    EXPECT_EQ(validation.integrityString(), localizedString(QStringLiteral("INTEGRITY_STRING_DATABASE_CORRUPT")));
}
} // namespace
