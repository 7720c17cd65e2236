/*
 * Checks the MD5 text helper, the seal built on it and where the integrity text comes from. A
 * table of cases starts from one valid seal and varies the bytes, the text or the seal itself, and
 * only the unchanged case may match. The last test goes through the user defaults, which are
 * shared state, and removes its value again.
 */
#include "store/Seal.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

TEST(Md5String, IsLowerCaseHexOfTheDigest)
{
    EXPECT_EQ(md5String(QByteArray()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(md5String("abc"), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    // The explicit length keeps the zero byte; a plain C string would end after "a".
    EXPECT_EQ(md5String(QByteArray("a\0b", 3)), QStringLiteral("70350f6027bce3713f6b76473084309b"));
}

TEST(Seal, IsTheDigestOfTheDigestTextFollowedByTheIntegrityText)
{
    const QByteArray bytes("record bytes");
    // The inner digest enters as its 32 hex characters, not as 16 raw bytes.
    const QString expected = md5String((md5String(bytes) + QStringLiteral("secret")).toLatin1());
    EXPECT_EQ(Seal::sealOfData(bytes, QStringLiteral("secret")), expected);
    EXPECT_EQ(expected.size(), 32);
}

struct SealCase
{
    // Becomes part of the test's name, so it must be unique and free of spaces.
    const char *name;
    std::optional<QByteArray> testedBytes;
    bool upperCaseSeal;
    QString testIntegrityText;
    bool dropSeal;
    bool matches;
};

// GoogleTest finds this overload and prints the case by name instead of dumping its bytes.
void PrintTo(const SealCase &c, std::ostream *os)
{
    *os << c.name;
}

class SealTestCases : public ::testing::TestWithParam<SealCase>
{};

TEST_P(SealTestCases, MatchOnlyTheSameBytesSealedWithTheSameText)
{
    // 22 characters of text and three binary bytes make 25; length 26 takes in the literal's
    // closing zero. kOriginal below must hold the same bytes, or the "same" case fails.
    const QByteArray original("%PDF-1.4 stored bytes \x01\x02\xff", 26);
    const QString sealText = QStringLiteral("integrity-A");
    std::optional<QString> seal = Seal::sealOfData(original, sealText);
    ASSERT_TRUE(seal);
    if (GetParam().upperCaseSeal)
        seal = seal->toUpper();
    if (GetParam().dropSeal)
        seal.reset();
    EXPECT_EQ(Seal::dataMatchesSeal(GetParam().testedBytes, seal, GetParam().testIntegrityText), GetParam().matches);
}

const QByteArray kOriginal("%PDF-1.4 stored bytes \x01\x02\xff", 26);
QByteArray oneByteChanged()
{
    QByteArray bytes = kOriginal;
    // Index 10 is the "t" of "stored"; flipping its lowest bit turns 0x74 into 0x75, a "u".
    bytes[10] = char(bytes[10] ^ 0x01);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SealTestCases,
    ::testing::Values(SealCase{"same", kOriginal, false, QStringLiteral("integrity-A"), false, true},
                      SealCase{"oneByteChanged", oneByteChanged(), false, QStringLiteral("integrity-A"), false, false},
                      SealCase{"otherIntegrityText", kOriginal, false, QStringLiteral("integrity-B"), false, false},
                      SealCase{"upperCaseSeal", kOriginal, true, QStringLiteral("integrity-A"), false, false},
                      SealCase{"missingData", std::nullopt, false, QStringLiteral("integrity-A"), false, false},
                      SealCase{"missingSeal", kOriginal, false, QStringLiteral("integrity-A"), true, false},
                      SealCase{"nonAsciiText", kOriginal, false, QStringLiteral("integrit\u00e4-A"), false, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Seal, NonAsciiIntegrityTextGivesNoSeal)
{
    // U+00FC would fit into Latin-1, so this shows that the limit is ASCII.
    EXPECT_FALSE(Seal::sealOfData("x", QStringLiteral("\u00fcber")));
}

TEST(SealIntegrityText, DefaultsToOneFixedAsciiTextAndCanBeMovedToTheUserDefaults)
{
    // A value left in the defaults would hide the built-in text.
    UserDefaults::removeValue(Seal::integrityTextDefaultsKey());
    const QString builtIn = Seal::defaultIntegrityText();
    EXPECT_FALSE(builtIn.isEmpty());
    for (QChar c : builtIn)
        EXPECT_LT(c.unicode(), 0x80);
    EXPECT_EQ(Seal::integrityText(), builtIn);
    // The text is what every archive's seals depend on: changing it is a format break.
    EXPECT_EQ(builtIn, QStringLiteral("Kalvento-Archive-Integrity-7Q3M-2R8W-K5XD"));

    UserDefaults::setValue(Seal::integrityTextDefaultsKey(), QStringLiteral("site-specific"));
    EXPECT_EQ(Seal::integrityText(), QStringLiteral("site-specific"));
    UserDefaults::removeValue(Seal::integrityTextDefaultsKey());
}

} // namespace
