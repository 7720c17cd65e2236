/*
 * Checks the log entries that a document writes about its items: the exact text, the action named
 * for each kind, and the other form used when the clock lies before the floor date. The fixture
 * makes its own clock the current one, so the time in an entry can be compared exactly. logFor
 * writes an entry through the document and hands back the newest one from the container. Expected
 * texts are put together from the same localized keys and date formatter as the entries, so the
 * tests are not tied to one language.
 */
#include "store/records/RecordsFixture.h"

#include "localisation/QXLocalizationDictionary.h"
#include "platform/Clock.h"
#include "store/AuditLog.h"
#include "store/Document.h"
#include "store/KalventoContainer.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"
#include "store/KalventoLogObject.h"

#include <gtest/gtest.h>

namespace {
QString text(const char *key)
{
    return localizedString(QString::fromLatin1(key));
}

// Both values go into one arg call, which fills the markers in a single pass. A title that itself
// contains "%2" therefore stays untouched.
QString labelLine(const char *key, const QString &value)
{
    return QStringLiteral("\t%1: %2\n").arg(text(key), value);
}

// An archive with one document of 1024 bytes, and a clock that the test sets.
class AuditLogTest : public ::testing::Test
{
protected:
    void SetUp() override { Clock::setCurrent(&m_clock); }
    // Runs before the members are destroyed, so the current clock does not point to a dead object
    // afterwards.
    void TearDown() override { Clock::setCurrent(nullptr); }

    // Relies on new entries going to the end of the list. Gives nullptr if the container has no
    // entry at all, so a test can stop there.
    std::shared_ptr<KalventoLogObject> logFor(Document &document, const KalventoDocument &item, int kind)
    {
        document.createLogObjectForDocument(item, kind);
        const auto logs = document.container()->logs();
        return logs.isEmpty() ? nullptr : logs.last();
    }

    TestClock m_clock{QDateTime(QDate(2024, 5, 6), QTime(10, 15), Qt::UTC)};
    RecordsFixture m_archive{{{QStringLiteral("Statement"), QStringLiteral("pdf"), QByteArray(1024, 's')}}};
};

TEST_F(AuditLogTest, EntryTextNamesTimeActionDatesAndSize)
{
    Document &document = m_archive.document();
    const auto item = m_archive.documentAt(0);
    // From here the title differs from the original name "Statement", so an entry that mixed up
    // the two lines would be noticed.
    item->setTitle(QStringLiteral("Bank statement May"));
    item->setFileKind(QStringLiteral("PDF document"));
    // Three different dates, so that each line shows its own.
    item->setCreationDate(QDateTime(QDate(2023, 1, 2), QTime(8, 0), Qt::UTC));
    item->setModificationDate(QDateTime(QDate(2023, 3, 4), QTime(9, 30), Qt::UTC));
    // A quarter of an hour before the clock's 10:15, so the line for this date cannot pass by
    // showing the time of the entry.
    item->setDateAdded(QDateTime(QDate(2024, 5, 6), QTime(10, 0), Qt::UTC));
    const auto entry = logFor(document, *item, 1);
    ASSERT_TRUE(entry);

    const DateFormatter formatter = Document::shortDateFormatter();
    EXPECT_EQ(entry->creationDate(), m_clock.currentDateTimeUtc());
    EXPECT_EQ(entry->logKind(), 1);
    EXPECT_EQ(entry->objectUniqueID(), item->uniqueID());
    // The order of the lines is part of the check. Kind 1 is the one that reads as deleted.
    const QString expected =
        QStringLiteral("\t%1: %2 (%3)\n")
            .arg(text("LOG_TIME"), formatter.stringFromDate(m_clock.currentDateTimeUtc()), text("LOG_ACTION_DELETED")) +
        QStringLiteral("\tID: %1\n").arg(item->uniqueID()) +
        labelLine("LOG_CREATED", formatter.stringFromDate(item->creationDate())) +
        labelLine("LOG_MODIFIED", formatter.stringFromDate(item->modificationDate())) +
        labelLine("LOG_ADDED", formatter.stringFromDate(item->dateAdded())) +
        labelLine("LOG_ORIGINAL_NAME", QStringLiteral("Statement")) +
        labelLine("LOG_CURRENT_TITLE", QStringLiteral("Bank statement May")) +
        labelLine("LOG_FILE_KIND", QStringLiteral("PDF document")) +
        QStringLiteral("\t%1: 1024 bytes\n").arg(text("LOG_FILE_SIZE"));
    EXPECT_EQ(entry->logText(), expected);
    // Built from the literal date and not read back from the item, so a value lost between setter
    // and getter would show up here.
    EXPECT_TRUE(entry->logText().contains(
        labelLine("LOG_MODIFIED", formatter.stringFromDate(QDateTime(QDate(2023, 3, 4), QTime(9, 30), Qt::UTC)))));
    // Appending marks nothing and gives the entry no owner.
    EXPECT_EQ(entry->parent(), nullptr);
    EXPECT_FALSE(document.isDirty());
}

TEST_F(AuditLogTest, AnyKindButOneReadsAsAdded)
{
    Document &document = m_archive.document();
    const auto item = m_archive.documentAt(0);
    const QString added = logFor(document, *item, 0)->logText();
    // The clock stands still between the two calls. If it moved on, the time line alone could make
    // the two texts differ.
    const auto other = logFor(document, *item, 2);
    // The kind is stored as given, even though the text treats it like 0.
    EXPECT_EQ(other->logKind(), 2);
    EXPECT_EQ(other->logText(), added);
    EXPECT_TRUE(added.startsWith(QStringLiteral("\t%1: ").arg(text("LOG_TIME"))));
    EXPECT_TRUE(added.contains(QStringLiteral("(%1)\n").arg(text("LOG_ACTION_CREATED"))));
    EXPECT_EQ(document.container()->logs().size(), 2);
}

TEST_F(AuditLogTest, ClockBeforeTheFloorDateGivesTheTamperForm)
{
    m_clock.setDateTime(QDateTime(QDate(2019, 6, 1), QTime(12, 0), Qt::UTC));
    // Guards the premise: should the floor date ever move before June 2019, the test stops here
    // instead of failing on the text.
    ASSERT_LT(m_clock.currentDateTimeUtc(), AuditLog::floorDate());
    const auto item = m_archive.documentAt(0);
    const auto entry = logFor(m_archive.document(), *item, 0);
    // In this form the time, the action, the three dates and the size are left out, and the ID
    // comes first. The title was not set, so it equals the original name.
    EXPECT_EQ(entry->logText(), QStringLiteral("\tID: %1\n").arg(item->uniqueID()) +
                                    QStringLiteral("\nFILE ITSELF MAY BE VALID.\nDATE STAMP TAMPERED WITH.\n"
                                                   "COMPLIANCE WITH GoBD AND OTHER LEGAL REQUIREMENTS NOT "
                                                   "GUARANTEED.\n\n") +
                                    labelLine("LOG_ORIGINAL_NAME", QStringLiteral("Statement")) +
                                    labelLine("LOG_CURRENT_TITLE", QStringLiteral("Statement")));

    // The floor day itself is genuine.
    m_clock.setDateTime(AuditLog::floorDate());
    // An entry made exactly at the floor has the normal time line, so only an earlier clock counts
    // as tampered.
    EXPECT_TRUE(
        logFor(m_archive.document(), *item, 0)->logText().startsWith(QStringLiteral("\t%1: ").arg(text("LOG_TIME"))));
}

TEST_F(AuditLogTest, DeletedDocumentIsNotFoundButItsEntryStillNamesIt)
{
    Document &document = m_archive.document();
    const auto item = m_archive.documentAt(0);
    EXPECT_EQ(document.itemForID(item->uniqueID()), item);
    const auto entry = logFor(document, *item, 1);
    // Emptying the group takes the item out of the archive; the entry is written before that.
    item->group()->setDocuments({});
    EXPECT_EQ(document.itemForID(item->uniqueID()), nullptr);
    // The ID is part of the entry's own text, so it can still be read when the lookup finds
    // nothing.
    EXPECT_TRUE(entry->logText().contains(item->uniqueID()));
    EXPECT_EQ(document.itemForID(QString()), nullptr);
}

TEST(AuditLogFormatters, ShortHasDateAndTimeMediumOnlyTheDateEachItsOwnObject)
{
    // The default locale is global to the process. It is set only while the formatters are made
    // and put back before they are used, so they must keep the locale they were created with.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    DateFormatter first = Document::shortDateFormatter();
    DateFormatter second = Document::shortDateFormatter();
    DateFormatter medium = Document::mediumDateFormatter();
    QLocale::setDefault(QLocale::system());
    const QDateTime date(QDate(2024, 1, 15), QTime(9, 5), Qt::UTC);
    // Without this the local zone of the machine would shift 9:05.
    for (DateFormatter *formatter : {&first, &second, &medium})
        formatter->setTimeZone(QTimeZone::utc());

    EXPECT_EQ(first.stringFromDate(date), QStringLiteral("1/15/24, 9:05 AM"));
    EXPECT_EQ(medium.stringFromDate(date), QStringLiteral("Jan 15, 2024"));
    // Changing one formatter must not show in the other; a shared instance would make the last
    // check print "2024".
    first.setDateFormat(QStringLiteral("yyyy"));
    EXPECT_EQ(first.stringFromDate(date), QStringLiteral("2024"));
    EXPECT_EQ(second.stringFromDate(date), QStringLiteral("1/15/24, 9:05 AM"));
}
} // namespace
