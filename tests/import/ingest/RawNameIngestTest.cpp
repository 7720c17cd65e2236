#include "IngestFixture.h"

#include "import/ImportQueue.h"
#include "platform/ExtendedAttributes.h"
#include "platform/FileNumber.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Latin-1 bytes, as an old Windows share or a USB stick writes them: not valid UTF-8.
const QByteArray kLatin1Name = "Rechnung M\xFCller \xC4rger.txt";
const QByteArray kContents = "Rechnung 4711\nSumme 12,50 EUR\n";

QByteArray writeRaw(const QString &folder, const QByteArray &name, const QByteArray &bytes)
{
    const QByteArray path = QFile::encodeName(folder) + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return QByteArray();
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(fd);
    return written ? path : QByteArray();
}

// A file whose name is not valid UTF-8 is archived like any other: its bytes, a valid seal, its
// attributes and text; its name as shown, with U+FFFD for the bytes that cannot be shown.
TEST_F(IngestTest, AFileWhoseNameIsNotUtf8IsArchivedWithItsBytesAndAValidSeal)
{
    const QByteArray raw = writeRaw(m_files.path(QString()), kLatin1Name, kContents);
    ASSERT_FALSE(raw.isEmpty());
    ASSERT_FALSE(QFile::exists(QFile::decodeName(raw))); // Qt alone cannot reach it
    preferences().setReadFinderTags(true);

    ImportQueue queue(&m_document, KalventoIngest::optionsForPreferences(m_document.preferences().get()));
    std::shared_ptr<KalventoDocument> stored;
    QObject::connect(&queue, &ImportQueue::stored,
                     [&](int, std::shared_ptr<KalventoDocument> document) { stored = std::move(document); });
    QSignalSpy finished(&queue, &ImportQueue::finished);
    queue.start({raw}, m_group.get());
    ASSERT_TRUE(finished.wait(30000));
    ASSERT_TRUE(stored);

    const KalventoDocument &document = *stored;
    const QString shown = QFile::decodeName(QByteArray(kLatin1Name).chopped(4));
    EXPECT_EQ(document.name(), shown);
    EXPECT_TRUE(document.name().contains(QChar(QChar::ReplacementCharacter)));
    EXPECT_EQ(document.extension(), QStringLiteral("txt"));
    EXPECT_EQ(document.storedValue(QStringLiteral("fileSize")), PlistValue(qint64(kContents.size())));
    EXPECT_NE(document.fileID(), QStringLiteral("0"));
    EXPECT_TRUE(document.contentString().contains(QStringLiteral("Rechnung 4711")));
    EXPECT_FALSE(document.fileKind().isEmpty());

    const PlistDictionary record = this->record(document, document.name());
    EXPECT_EQ(record.value(QStringLiteral("data")).data(), kContents);
    EXPECT_TRUE(Seal::dataMatchesSeal(kContents, document.string(), Seal::integrityText()));
    EXPECT_TRUE(record.value(QStringLiteral("quickLook")).data().startsWith("\x89PNG"));
    // No link of ours is left behind.
    EXPECT_TRUE(QDir(QDir::tempPath())
                    .entryList({QStringLiteral("Kalvento-import-*")}, QDir::AllEntries | QDir::System)
                    .isEmpty());
}

} // namespace
