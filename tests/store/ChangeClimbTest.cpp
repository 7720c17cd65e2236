/*
 * Checks how a change made through key-value setting climbs from a record to its archive, one
 * owner per turn of the event loop. A document hands it to its group, the group to the container
 * and the container to the Document, which then emits documentEditedChanged. The tests make an
 * edit, turn the event loop by hand and count the turns until that signal arrives. Marking depends
 * on the parent links and on a window controller being set, so the fixture provides both before a
 * test starts.
 */
#include "store/Document.h"
#include "store/KalventoContainer.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"
#include "store/KalventoLogObject.h"
#include "store/KalventoPreferences.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// An archive with one group of two documents, linked up as after loading, with a window
// controller so that changes show.
class ChangeClimb : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The groups must be in the container before setParents runs, because it links the records
        // it finds there. The final drain lets changes from the set-up finish, so they are not
        // counted in a test.
        m_document.createInitialData();
        m_group = std::make_shared<KalventoGroup>();
        m_first = std::make_shared<KalventoDocument>();
        m_second = std::make_shared<KalventoDocument>();
        m_group->setDocuments({m_first, m_second});
        m_document.container()->setGroups({m_group});
        m_document.setParents();
        m_document.setDocWindowController(&m_windowController);
        drainTurns();
    }

    // One turn of the event loop.
    static void turn() { QCoreApplication::processEvents(); }
    // Ten turns are well above the longest climb tested here, which takes three.
    static void drainTurns()
    {
        for (int i = 0; i < 10; ++i)
            turn();
    }
    // Turns until the archive is marked (at most `limit`), answering how many it took.
    int turnsUntilMarked(QSignalSpy &marks, int limit = 8)
    {
        // The count starts at 1 because the signal is looked for after a turn has run; -1 means
        // the limit was reached without a mark.
        for (int turns = 1; turns <= limit; ++turns) {
            turn();
            if (marks.count() > 0)
                return turns;
        }
        return -1;
    }

    // Declared before the document so that it is destroyed after it; the document holds a pointer
    // to it.
    QObject m_windowController;
    Document m_document;
    std::shared_ptr<KalventoGroup> m_group;
    std::shared_ptr<KalventoDocument> m_first;
    std::shared_ptr<KalventoDocument> m_second;
};

TEST_F(ChangeClimb, TwoBoundEditsInOneTurnMarkTheArchiveOnceThreeTurnsLater)
{
    QSignalSpy marks(&m_document, &Document::documentEditedChanged);
    EXPECT_TRUE(m_first->setValue(QStringLiteral("title"), QStringLiteral("Invoice")));
    EXPECT_TRUE(m_second->setValue(QStringLiteral("isLocked"), true));
    // Three levels, document to group, group to container and container to archive, take one turn
    // each.
    EXPECT_EQ(turnsUntilMarked(marks), 3);
    drainTurns();
    // Both edits climb through the same group in the same turns and are merged; without that there
    // would be a second mark.
    EXPECT_EQ(marks.count(), 1);
    EXPECT_TRUE(m_document.isDirty());
    EXPECT_EQ(m_first->title(), QStringLiteral("Invoice"));
    EXPECT_TRUE(m_second->isLocked());
}

struct ClimbCase
{
    const char *name;
    std::function<bool(ChangeClimb &)> edit;
    // Also decides how many marks are expected in total: none for -1, otherwise exactly one.
    int turns; // -1: never marked
};
void PrintTo(const ClimbCase &c, std::ostream *os)
{
    *os << c.name;
}

class ChangeClimbCases : public ChangeClimb, public ::testing::WithParamInterface<ClimbCase>
{};

TEST_P(ChangeClimbCases, MarkTheArchiveAfterOneTurnPerLevel)
{
    QSignalSpy marks(&m_document, &Document::documentEditedChanged);
    // The return value is not checked, since some rows make an edit that is meant to have no
    // effect. The number of turns is what counts.
    GetParam().edit(*this);
    EXPECT_EQ(turnsUntilMarked(marks), GetParam().turns);
    drainTurns();
    EXPECT_EQ(marks.count(), GetParam().turns < 0 ? 0 : 1);
}

// The turns follow from the starting level: 3 for a document, 2 for a group, 1 for the container.
// The settings belong directly to the archive and also take 1.
INSTANTIATE_TEST_SUITE_P(
    Table, ChangeClimbCases,
    ::testing::Values(
        ClimbCase{"documentKeyValue", [](ChangeClimb &f) { return f.m_first->setValue(QStringLiteral("note"), "n"); },
                  3},
        ClimbCase{"documentKeyPathIntoProperties",
                  [](ChangeClimb &f) {
                      // A key path into the properties counts as a change of the document itself,
                      // so it needs the same three turns as a plain key.
                      return f.m_first->setValueForKeyPath(QStringLiteral("properties.origin"), QStringLiteral("scan"));
                  },
                  3},
        ClimbCase{"groupKeyValue",
                  [](ChangeClimb &f) { return f.m_group->setValue(QStringLiteral("groupTitle"), "G"); }, 2},
        ClimbCase{
            "containerKeyValue",
            [](ChangeClimb &f) { return f.m_document.container()->setValue(QStringLiteral("containerTitle"), "C"); },
            1},
        ClimbCase{"settingsReachTheDocumentInOneStep",
                  [](ChangeClimb &f) {
                      // The key has to be spelled exactly as the property is, or the edit would be
                      // refused as unknown.
                      return f.m_document.preferences()->setValue(QStringLiteral("validationPosssible"), true);
                  },
                  1},
        ClimbCase{"plainSetterMarksNothing",
                  [](ChangeClimb &f) {
                      // Setters called directly change the value without starting a climb; just
                      // key-value setting does that.
                      f.m_first->setTitle(QStringLiteral("plain"));
                      f.m_document.preferences()->setIsSetupDone(true);
                      return true;
                  },
                  -1},
        ClimbCase{"logEntryHasNoOwner",
                  [](ChangeClimb &) {
                      // This entry has no parent to pass the change to, and it is gone when the
                      // function returns, before the first turn.
                      KalventoLogObject log;
                      return log.setValue(QStringLiteral("logText"), QStringLiteral("edited"));
                  },
                  -1},
        ClimbCase{"unknownKeySetsNothing",
                  [](ChangeClimb &f) { return !f.m_first->setValue(QStringLiteral("noSuchKey"), 1); }, -1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ChangeClimb, WithoutAWindowControllerNothingIsMarked)
{
    // The links between the records are still in place, so the missing controller is the one thing
    // that keeps the edit from showing.
    m_document.setDocWindowController(nullptr);
    QSignalSpy marks(&m_document, &Document::documentEditedChanged);
    m_first->setValue(QStringLiteral("title"), QStringLiteral("x"));
    drainTurns();
    EXPECT_EQ(marks.count(), 0);
    EXPECT_FALSE(m_document.isDirty());
}

TEST_F(ChangeClimb, KeyValueSettingConvertsAndNilsValues)
{
    // Text given for a number is converted, so "3" is stored as 3.
    EXPECT_TRUE(m_first->setValue(QStringLiteral("documentColorTag"), QStringLiteral("3")));
    EXPECT_EQ(m_first->documentColorTag(), 3);
    EXPECT_TRUE(m_first->setValue(QStringLiteral("tags"), QStringList{"a", "b"}));
    EXPECT_EQ(m_first->tags(), (QStringList{"a", "b"}));
    // An invalid QVariant clears the value; it is then stored as nil.
    EXPECT_TRUE(m_first->setValue(QStringLiteral("fileID"), QVariant()));
    EXPECT_TRUE(m_first->storedValue(QStringLiteral("fileID")).isNil());
    // The first part of the path leads from the document to its group, so the title is set on the
    // group. A path whose first part is unknown returns false, as the last check shows.
    EXPECT_TRUE(m_first->setValueForKeyPath(QStringLiteral("parent.groupTitle"), QStringLiteral("Via parent")));
    EXPECT_EQ(m_group->groupTitle(), QStringLiteral("Via parent"));
    EXPECT_FALSE(m_first->setValueForKeyPath(QStringLiteral("nothing.here"), 1));
}

} // namespace
