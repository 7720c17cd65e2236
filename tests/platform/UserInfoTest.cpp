/*
 * Checks how a full user name is taken from a GECOS text, the comma-separated comment field of a
 * Unix account, and how an override replaces the name of the current user. The parsing is fed from
 * a table; the override test compares with whatever name the running account has.
 */
#include "platform/UserInfo.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {
struct GecosCase
{
    const char *name;
    QString gecos;
    QString expected;
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const GecosCase &c, std::ostream *os)
{
    *os << c.name;
}

class UserInfoGecos : public ::testing::TestWithParam<GecosCase>
{};

TEST_P(UserInfoGecos, FullNameIsTheFirstField)
{
    // The second argument comes back when the first field holds no name.
    EXPECT_EQ(UserInfo::fullNameFromGecos(GetParam().gecos, QStringLiteral("anna")), GetParam().expected);
}

// The text is cut at the first comma and then trimmed: "  Jürgen Müller  ,Büro" gives "Jürgen
// Müller", while "   ,Raum 2" leaves nothing and falls back to "anna".
INSTANTIATE_TEST_SUITE_P(
    Table, UserInfoGecos,
    ::testing::Values(GecosCase{"AllFields", QStringLiteral("Anna Schmidt,Raum 2,0711 123,0711 456,"),
                                QStringLiteral("Anna Schmidt")},
                      GecosCase{"NameOnly", QStringLiteral("Jürgen Müller"), QStringLiteral("Jürgen Müller")},
                      GecosCase{"BlanksAroundName", QStringLiteral("  Jürgen Müller  ,Büro"),
                                QStringLiteral("Jürgen Müller")},
                      GecosCase{"EmptyFieldsOnly", QStringLiteral(",,,"), QStringLiteral("anna")},
                      GecosCase{"BlankName", QStringLiteral("   ,Raum 2"), QStringLiteral("anna")},
                      GecosCase{"Nothing", QString(), QStringLiteral("anna")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UserInfo, OverrideStandsForAnotherUser)
{
    const QString own = UserInfo::fullUserName();
    EXPECT_FALSE(own.isEmpty());
    EXPECT_FALSE(UserInfo::userName().isEmpty());
    UserInfo::setFullUserNameOverride(QStringLiteral("Erika Mustermann"));
    EXPECT_EQ(UserInfo::fullUserName(), QStringLiteral("Erika Mustermann"));
    // A null string lifts the override, which would otherwise stay in force for later tests.
    UserInfo::setFullUserNameOverride(QString());
    EXPECT_EQ(UserInfo::fullUserName(), own);
}
} // namespace
