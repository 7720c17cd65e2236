/*
 * Checks how the computer's display name is read from machine-info text and how an override
 * replaces it. The parser is fed byte arrays, so the table does not depend on the machine that
 * runs it. The override test does ask the real host, and compares the name before and after.
 */
#include "platform/Host.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {
struct MachineInfoCase
{
    const char *name;
    QByteArray contents;
    QString expected; // null: no PRETTY_HOSTNAME
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const MachineInfoCase &c, std::ostream *os)
{
    *os << c.name;
}

class HostMachineInfo : public ::testing::TestWithParam<MachineInfoCase>
{};

TEST_P(HostMachineInfo, ReadsPrettyHostName)
{
    const QString got = Host::prettyHostNameFromMachineInfo(GetParam().contents);
    EXPECT_EQ(got, GetParam().expected);
    // A null and an empty QString compare equal, so the line above would not notice an empty name
    // returned where the key is absent.
    EXPECT_EQ(got.isNull(), GetParam().expected.isNull());
}

// Backslash escapes are resolved in double quotes and in unquoted text but stay literal in single
// quotes. Trailing blanks and a carriage return are not part of the value. A commented line or a
// longer key that merely starts with PRETTY_HOSTNAME does not count.
INSTANTIATE_TEST_SUITE_P(
    Table, HostMachineInfo,
    ::testing::Values(
        MachineInfoCase{"DoubleQuoted", "PRETTY_HOSTNAME=\"Annas Rechner\"\n", QStringLiteral("Annas Rechner")},
        MachineInfoCase{"EscapesInDoubleQuotes", "PRETTY_HOSTNAME=\"Jo's \\\"Mac\\\" \\\\ 2\"\n",
                        QStringLiteral("Jo's \"Mac\" \\ 2")},
        MachineInfoCase{"SingleQuotedIsLiteral", "PRETTY_HOSTNAME='Büro \\n PC'\n", QStringLiteral("Büro \\n PC")},
        MachineInfoCase{"UnquotedWithEscapedSpaceAndTrailingBlanks", "PRETTY_HOSTNAME=Büro\\ PC   \n",
                        QStringLiteral("Büro PC")},
        MachineInfoCase{"AmongOtherKeysAndComments",
                        "# PRETTY_HOSTNAME=commented\nICON_NAME=computer-laptop\nCHASSIS=laptop\n"
                        "PRETTY_HOSTNAME=\"Empfang\"\nDEPLOYMENT=production\n",
                        QStringLiteral("Empfang")},
        MachineInfoCase{"CrLfLineEnds", "CHASSIS=desktop\r\nPRETTY_HOSTNAME=\"Kasse 1\"\r\n",
                        QStringLiteral("Kasse 1")},
        MachineInfoCase{"NotThere", "CHASSIS=desktop\nICON_NAME=computer\n", QString()},
        MachineInfoCase{"KeyPrefixIsNotTheKey", "PRETTY_HOSTNAME_OLD=x\n", QString()},
        MachineInfoCase{"Empty", "", QString()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Host, OverrideStandsForAnotherComputer)
{
    const QString own = Host::localizedName();
    EXPECT_FALSE(own.isEmpty());
    Host::setLocalizedNameOverride(QStringLiteral("Rechner im Lager"));
    EXPECT_EQ(Host::localizedName(), QStringLiteral("Rechner im Lager"));
    // A null name lifts the override. Without this the replaced name would stay in force for later
    // tests in the same process.
    Host::setLocalizedNameOverride(QString());
    EXPECT_EQ(Host::localizedName(), own);
}
} // namespace
