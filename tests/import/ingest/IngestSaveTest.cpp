/*
 * Ingests an image, a PDF and a file with an awkward name, saves the archive as a package and
 * opens it again in a second document. Each reopened document is compared with the one from before
 * the save, and its record is read directly from the package on disk. This shows that name, seal,
 * paths and bytes still belong together after the round trip.
 */
#include "IngestFixture.h"

#include <QFile>
#include <QImage>
#include <QPainter>

namespace {

// Gives empty bytes when the file cannot be opened, so a lost source or icon shows up as a
// mismatch with non-empty data.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(IngestTest, IngestedDocumentsAndTheirRecordsSurviveASaveAndReopen)
{
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is saved.
        QPainter painter(&image);
        painter.fillRect(40, 40, 120, 80, Qt::blue);
    }
    const QString png = m_files.path(QStringLiteral("Beleg 7.png"));
    ASSERT_TRUE(image.save(png));
    const QString pdf = m_files.textPdf(QStringLiteral("Invoice 2021.final.pdf"), {QStringLiteral("Summe 99")});
    // Splits into the name "." and the extension "txt", so the record file needs a substitute name
    // while the document keeps the dot.
    const QString odd = m_files.write(QStringLiteral("..txt"), "dot name");

    QList<std::shared_ptr<KalventoDocument>> documents;
    for (const QString &source : {png, pdf, odd}) {
        const IngestResult result = ingest(source);
        ASSERT_TRUE(result.isStored()) << source.toStdString();
        documents.append(result.document);
    }
    // The ingest does not add documents to the group; without this the saved archive would not
    // list them.
    m_group->setDocuments(documents);
    drainTurns();

    const QString package = m_files.path(QStringLiteral("Archiv.kvtdoc"));
    bool saved = false;
    m_document.saveDocumentAs(QUrl::fromLocalFile(package),
                              [&](const std::optional<DocumentError> &error) { saved = !error; });
    // Read right after the call, so the save has to report its result before it returns.
    ASSERT_TRUE(saved);

    Document reopened;
    DocumentError error;
    ASSERT_TRUE(reopened.readFromURL(QUrl::fromLocalFile(package), Document::typeName(), &error));
    reopened.setParents();
    const QList<std::shared_ptr<KalventoDocument>> loaded = reopened.allDocuments();
    // Stops here on a wrong count, since the loop below indexes both lists in the same order.
    ASSERT_EQ(loaded.size(), 3);
    const QStringList sources = {png, pdf, odd};
    for (int i = 0; i < 3; ++i) {
        const KalventoDocument &before = *documents[i];
        const KalventoDocument &after = *loaded[i];
        EXPECT_EQ(after.uniqueID(), before.uniqueID());
        EXPECT_EQ(after.name(), before.name());
        EXPECT_EQ(after.title(), before.title());
        EXPECT_EQ(after.extension(), before.extension());
        EXPECT_EQ(after.path(), before.path());
        EXPECT_EQ(after.string(), before.string());
        EXPECT_EQ(after.fileSize(), before.fileSize());
        EXPECT_EQ(after.fileDate(), before.fileDate());

        // Follows the stored path into the package, so a path that no longer points to its record
        // fails here.
        const PlistDictionary stored =
            KeyedUnarchiver::unarchiveObjectWithFile(package + QLatin1Char('/') + after.path()).toDictionary();
        const QByteArray data = stored.value(QStringLiteral("data")).data();
        EXPECT_EQ(data, contentsOf(sources[i]));
        EXPECT_TRUE(Seal::dataMatchesSeal(data, after.string(), Seal::integrityText()));
        EXPECT_EQ(contentsOf(package + QLatin1Char('/') + after.iconPath()),
                  stored.value(QStringLiteral("quickLook")).data());
    }
    EXPECT_EQ(loaded[2]->name(), QStringLiteral("."));
    EXPECT_TRUE(loaded[1]->contentString().contains(QStringLiteral("Summe 99")));
}

} // namespace
