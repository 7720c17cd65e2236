/*
 * Pins down the text helpers of StringParse: filters that drop characters, cuts with an ellipsis,
 * transliteration to ASCII, and parsing of amounts, percentages and dates. Much of it is table
 * driven: a case carries a name, an input and the expected result, a TEST_P body makes the call
 * under test, and the INSTANTIATE block after it lists the rows. Case names become part of the
 * test names, so within a table they must be unique and hold only ASCII letters and digits.
 * Expectations that end in the localized ellipsis carry a placeholder, which is filled in when the
 * test body runs.
 */
#include "store/helpers/StringParse.h"

#include "HelpersTestSupport.h"
#include "localisation/QXLocalizationDictionary.h"

#include <QFont>
#include <gtest/gtest.h>

namespace {
// Stands for the ellipsis text in expectations, which are built before the table is.
const QString kEllipsis = QStringLiteral("\u0001");

// Works on its own copy of the expectation and leaves a text without the placeholder as it is.
// Pass upperCase where the helper under test upper-cases its whole result, because the localized
// ellipsis may contain letters.
QString withEllipsis(QString expected, bool upperCase = false)
{
    const QString text = localizedString(QStringLiteral("PRINTOUT_LOCALIZED_ELLIPSES"));
    return expected.replace(kEllipsis, upperCase ? text.toUpper() : text);
}
// A letter outside the Basic Multilingual Plane: two UTF-16 units, category Lo.
const QString kWideLetter = QString::fromUcs4(U"\U00020000");
// Also two UTF-16 units, D83D and DE00, but a symbol and not a letter: filters that keep letters
// must drop both halves together.
const QString kEmoji = QString::fromUcs4(U"\U0001F600");

// One row for the helpers that take a text and give a text.
struct TextCase
{
    const char *name;
    QString input;
    QString expected;
    // GoogleTest finds this through argument-dependent lookup. Without it a failure would print
    // the raw bytes of the struct.
    friend void PrintTo(const TextCase &c, std::ostream *out) { *out << c.name; }
};

// GoogleTest calls this for each row, giving names such as
// Cases/CsvStringFilter.KeepsLettersDigitsAndExportPunctuation/LoneSurrogateGoes, which can be
// used in a test filter.
std::string caseName(const ::testing::TestParamInfo<TextCase> &info)
{
    return info.param.name;
}

// Taking a QString lets the tables pass plain literals such as "ä", which Qt reads as UTF-8. The
// pieces used are one UTF-16 unit long, so times is also the length that the cut rules count.
QString repeated(const QString &piece, int times)
{
    return piece.repeated(times);
}
} // namespace

TEST(StringParseNonNil, MissingTextBecomesEmptyAndPresentTextStays)
{
    // Null has to be asked for by name: Qt's == calls a null and an empty QString equal, so
    // EXPECT_EQ with an empty text would accept both.
    EXPECT_FALSE(nonNilString(QString()).isNull());
    EXPECT_TRUE(nonNilString(QString()).isEmpty());
    EXPECT_EQ(nonNilString(QStringLiteral("Müller")), QStringLiteral("Müller"));
    // Filters on a missing text give the empty text too, never a missing one.
    EXPECT_FALSE(csvString(QString()).isNull());
    EXPECT_FALSE(allowedPathString(QString()).isNull());
}

class CsvStringFilter : public ::testing::TestWithParam<TextCase>
{};

TEST_P(CsvStringFilter, KeepsLettersDigitsAndExportPunctuation)
{
    EXPECT_EQ(csvString(GetParam().input), GetParam().expected);
}

// Dropped characters leave no space behind, so "a\nb\r\tc" joins up to "abc". Categories must be
// judged by whole code points: each half of a surrogate pair is by itself a surrogate and not a
// letter, so a filter going unit by unit would lose the wide letter that has to stay. A half
// without its partner is dropped. The combining accent is kept as a unit of its own, not merged
// with the "e" before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvStringFilter,
    ::testing::Values(TextCase{"BreaksTabsQuotesColons", QStringLiteral("a\nb\r\tc\"d:e"), QStringLiteral("abcde")},
                      TextCase{"AnyScriptAndCurrency", QStringLiteral("Größe Ωμέγα 漢字 12,5 € … ₽"),
                               QStringLiteral("Größe Ωμέγα 漢字 12,5 € … ₽")},
                      TextCase{"BackslashAsteriskGo", QStringLiteral("a\\b*c"), QStringLiteral("abc")},
                      TextCase{"PunctuationSetStays", QStringLiteral("_,.;·'=+-§•@#$¥£()[]&/|<>?!%®©™"),
                               QStringLiteral("_,.;·'=+-§•@#$¥£()[]&/|<>?!%®©™")},
                      TextCase{"CombiningMarkStays", QStringLiteral("e\u0301"), QStringLiteral("e\u0301")},
                      TextCase{"EmojiGoesAsOneCharacter", QStringLiteral("Beleg ") + kEmoji + QStringLiteral("1"),
                               QStringLiteral("Beleg 1")},
                      TextCase{"WideLetterStaysWhole", kWideLetter + QStringLiteral("x"),
                               kWideLetter + QStringLiteral("x")},
                      TextCase{"LoneSurrogateGoes", QString(QChar(0xD800)) + QStringLiteral("a"), QStringLiteral("a")}),
    caseName);

namespace {
// The index is the length that a long text is cut to, before capitals are taken into account; with
// shorten false it has no effect on the 300 capitals in the table.
struct ShortenCase
{
    const char *name;
    QString input;
    bool shorten;
    quint64 index;
    QString expected;
    friend void PrintTo(const ShortenCase &c, std::ostream *out) { *out << c.name; }
};
} // namespace

class CsvShortening : public ::testing::TestWithParam<ShortenCase>
{};

// One call both filters and cuts. The ellipsis is put into the expectation here and not in the
// table.
TEST_P(CsvShortening, CutsLongTextsByTheirCapitals)
{
    EXPECT_EQ(csvStringIsShortened(GetParam().input, GetParam().shorten, GetParam().index),
              withEllipsis(GetParam().expected));
}

// With index 100 a text of 101 units stays whole, while 102 units are cut to 100 plus the
// ellipsis. More than ten capitals cut earlier: 11 capitals and 64 small letters make 75 units,
// but 10 capitals still leave 10 + 90 = 100. With index 20 and 11 capitals, 10 units remain.
// Filtering comes first: 106 units lose four colons and a break, and the 101 left are not cut. In
// the last row unit 100 is the first half of a pair, so the cut moves back to 99.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvShortening,
    ::testing::Values(
        ShortenCase{"HundredAndOneUnitsStayWhole", repeated("a", 101), true, 100, repeated("a", 101)},
        ShortenCase{"LongerLowerCaseCutTo100", repeated("ä", 102), true, 100, repeated("ä", 100) + kEllipsis},
        ShortenCase{"ElevenCapitalsCutTo75", repeated("Ä", 11) + repeated("b", 91), true, 100,
                    repeated("Ä", 11) + repeated("b", 64) + kEllipsis},
        ShortenCase{"TenCapitalsCutTo100", repeated("Ö", 10) + repeated("b", 92), true, 100,
                    repeated("Ö", 10) + repeated("b", 90) + kEllipsis},
        ShortenCase{"TitleCaseCountsAsCapital", repeated("ǅ", 11) + repeated("b", 91), true, 100,
                    repeated("ǅ", 11) + repeated("b", 64) + kEllipsis},
        ShortenCase{"NoShorteningKeepsAll", repeated("A", 300), false, 100, repeated("A", 300)},
        ShortenCase{"SmallIndexWithCapitalsCutsTo10", repeated("X", 11) + repeated("y", 19), true, 20,
                    repeated("X", 10) + kEllipsis},
        ShortenCase{"LengthCountedAfterFiltering", repeated("a", 101) + QStringLiteral("::::\n"), true, 100,
                    repeated("a", 101)},
        ShortenCase{"CutNeverSplitsASurrogatePair", repeated("a", 99) + kWideLetter + QStringLiteral("bb"), true, 100,
                    repeated("a", 99) + kEllipsis}),
    [](const ::testing::TestParamInfo<ShortenCase> &info) { return std::string(info.param.name); });

class AllowedPath : public ::testing::TestWithParam<TextCase>
{};

// Compares the exact result, then checks three characters that must be absent whatever the row
// expects.
TEST_P(AllowedPath, LeavesNoPathSyntax)
{
    const QString result = allowedPathString(GetParam().input);
    EXPECT_EQ(result, GetParam().expected);
    // These checks guard the table too: a row whose expectation wrongly kept a separator would
    // pass the comparison above but fail here.
    EXPECT_FALSE(result.contains(QLatin1Char('/')));
    EXPECT_FALSE(result.contains(QLatin1Char('\\')));
    EXPECT_FALSE(result.contains(QChar(0)));
}

// Dots may stay because the separators go: "../../etc/passwd" becomes "....etcpasswd", a single
// name that climbs nowhere. Removed characters are not replaced, so "04/2021:" turns into
// "042021", and two different titles can end up as the same file name. Letters outside ASCII, the
// underscore, the hyphen and the space are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, AllowedPath,
    ::testing::Values(
        TextCase{"SolidusAndColonGo", QStringLiteral("Rechnung 04/2021: Müller"),
                 QStringLiteral("Rechnung 042021 Müller")},
        TextCase{"ParentStepsCannotClimb", QStringLiteral("../../etc/passwd"), QStringLiteral("....etcpasswd")},
        TextCase{"BackslashAndDriveGo", QStringLiteral("C:\\Users\\..\\x"), QStringLiteral("CUsers..x")},
        TextCase{"NulAndControlsGo", QStringLiteral("a") + QChar(0) + QStringLiteral("b\n\tc"), QStringLiteral("abc")},
        TextCase{"NameCharactersStay", QStringLiteral("Straße_é-1.pdf"), QStringLiteral("Straße_é-1.pdf")},
        TextCase{"EmojiAndQuotesGo", kEmoji + QStringLiteral("\"x\"*?"), QStringLiteral("x")}),
    caseName);

class ExtensionBadge : public ::testing::TestWithParam<TextCase>
{};

TEST_P(ExtensionBadge, IsUpperCaseAndShortened)
{
    // The badge upper-cases its ellipsis along with the rest, hence the true.
    EXPECT_EQ(extensionUPPERCASEString(GetParam().input), withEllipsis(GetParam().expected, true));
}

// Calling toUpper on a whole expectation is fine, since the placeholder has no upper-case form and
// survives. Five units stay whole; the six of "äöüxyz" are cut to three. Three wide letters are
// six units too, but a cut after three would split the second letter, so just the first one, two
// units, remains before the ellipsis. The last row passes for a null as well as an empty result,
// as Qt's == treats them alike.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtensionBadge,
    ::testing::Values(
        TextCase{"Pdf", QStringLiteral("pdf"), QStringLiteral("PDF")},
        TextCase{"Jpeg", QStringLiteral("jpeg"), QStringLiteral("JPEG")},
        TextCase{"FiveUnitsStayWhole", QStringLiteral("pages"), QStringLiteral("PAGES")},
        TextCase{"SixUnitsAreCut", QStringLiteral("numbers"), (QStringLiteral("num") + kEllipsis).toUpper()},
        TextCase{"Umlauts", QStringLiteral("äöüxyz"), (QStringLiteral("ÄÖÜ") + kEllipsis).toUpper()},
        TextCase{"CutKeepsPairsWhole", kWideLetter + kWideLetter + kWideLetter, (kWideLetter + kEllipsis).toUpper()},
        TextCase{"Missing", QString(), QStringLiteral("")}),
    caseName);

class Transliteration : public ::testing::TestWithParam<TextCase>
{};

TEST_P(Transliteration, DeumlautizedSpellsOutInAscii)
{
    EXPECT_EQ(deumlautizedString(GetParam().input), GetParam().expected);
}

// A capital umlaut gets a capital and a small letter whatever follows it, so "ÄRGER" becomes
// "AeRGER". Both pound signs give the same word. Plain ASCII passes through, apart from signs with
// a spelling of their own such as |, @ and $.
INSTANTIATE_TEST_SUITE_P(Cases, Transliteration,
                         ::testing::Values(TextCase{"SharpS", QStringLiteral("Straße"), QStringLiteral("Strasse")},
                                           TextCase{"CapitalUmlautsCapitalised", QStringLiteral("Äpfel Öl Übel ÄRGER"),
                                                    QStringLiteral("Aepfel Oel Uebel AeRGER")},
                                           TextCase{"AsciiCapitalsUntouched", QStringLiteral("KASSE STRASSE"),
                                                    QStringLiteral("KASSE STRASSE")},
                                           TextCase{"SignsSpelledOut", QStringLiteral("5 € 3 £ 2 ₤ | § 1 · a@b $"),
                                                    QStringLiteral("5 EUR 3 POUND 2 POUND - Paragraf 1 - a(at)b USD")}),
                         caseName);

class UmlautReplacement : public ::testing::TestWithParam<TextCase>
{};

TEST_P(UmlautReplacement, AppliesTheListInOrder)
{
    EXPECT_EQ(umlautString(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UmlautReplacement,
    ::testing::Values(TextCase{"Umlauts", QStringLiteral("Grüße\tÄÖÜ äöü"), QStringLiteral("GruesseAEOEUE aeoeue")},
                      TextCase{"Signs", QStringLiteral("€5 $ a@b | ·"), QStringLiteral("EUR5 DOLLAR a(at)b - -")},
                      TextCase{"LinkPrefixes", QStringLiteral("https://a.de http://b.de (c/)"),
                               QStringLiteral("www.a.de www.b.de (c)")},
                      TextCase{"Missing", QString(), QStringLiteral("")}),
    caseName);

// Covers the plain conversion and the variants built on filtering: one that also drops breaks, and
// two that put the result in quotes.
TEST(StringParseGobd, ConvertsToSevenBitAscii)
{
    // Umlauts and "ß" are spelled out with two letters, while other accented letters only lose
    // their accent: "é" gives "e" and "ï" gives "i".
    EXPECT_EQ(gobdString(QStringLiteral("Café Müller Straße naïve")), QStringLiteral("Cafe Mueller Strasse naive"));
    // One replacement per character, a surrogate pair included.
    EXPECT_EQ(gobdString(QStringLiteral("x") + kEmoji + QStringLiteral("æ")), QStringLiteral("x??"));
    EXPECT_EQ(gobdString(QString()), QStringLiteral(""));
    // For these characters only the upper bound is fixed, not which replacement each one gets.
    for (QChar c : gobdString(QStringLiteral("Ωμέγα 漢字 ½ – ẞ")))
        EXPECT_LT(c.unicode(), 128);
    // The break and the colon go without a space in their place, so the two words around the break
    // run together.
    EXPECT_EQ(gobdWithoutBreaksString(QStringLiteral("Grüße\nan: Sie")), QStringLiteral("Gruessean Sie"));
    // The quotes go round the filtered text, and only if something is left of it: "::" filters
    // down to nothing and gives an empty text, not a pair of quotes.
    EXPECT_EQ(gobdStringExclamation(QStringLiteral("ä")), QStringLiteral("\"ae\""));
    EXPECT_EQ(gobdStringExclamation(QStringLiteral("::")), QStringLiteral(""));
    // The same rule with the CSV filter: the colon is dropped before the quotes are added, and a
    // lone break leaves nothing to quote.
    EXPECT_EQ(csvStringExclamation(QStringLiteral("a:b")), QStringLiteral("\"ab\""));
    EXPECT_EQ(csvStringExclamation(QStringLiteral("\n")), QStringLiteral(""));
}

// The filters share one signature, so a row can hold a pointer to the function next to its input
// and expected text.
class SmallFilters
    : public ::testing::TestWithParam<std::tuple<const char *, QString (*)(const QString &), QString, QString>>
{};

TEST_P(SmallFilters, KeepWhatTheyName)
{
    const auto &[name, filter, input, expected] = GetParam();
    // No name generator is given for this table, so the tests are only numbered; the streamed name
    // tells which filter failed.
    EXPECT_EQ(filter(input), expected) << name;
}

// Some results are narrower or wider than the names suggest. crlfString puts a carriage return
// before every line feed, even one that has it already, so running it twice adds another.
// nonWhiteSpaceString drops spaces but keeps tabs and breaks. greaterThanNullNumberString reads up
// to the comma: "0,50" counts as 0 and goes, "12,50 €" counts as 12 and comes back whole, and "-5"
// stays because it is not zero. escapedUnicode writes one escape for each UTF-16 unit, so the
// emoji needs two.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmallFilters,
    ::testing::Values(
        std::make_tuple("crlf", &crlfString, QStringLiteral("a\nb\r\nc"), QStringLiteral("a\r\nb\r\r\nc")),
        std::make_tuple("datev", &datevStringString, QStringLiteral("Ä-1/2*3%4+5 :x."), QStringLiteral("Ä-1/2*3%4+5x")),
        std::make_tuple("esl", &eslString, QStringLiteral("DE 123-456/ü"), QStringLiteral("DE123456ü")),
        std::make_tuple("onlyNumbers", &onlyNumbersString, QStringLiteral("EUR -1.234,56 ٣"),
                        QStringLiteral("-1.234,56٣")),
        std::make_tuple("pureDigits", &pureDigitsString, QStringLiteral("ab12-3,5"), QStringLiteral("1235")),
        std::make_tuple("pureDigitsOfEmpty", &pureDigitsString, QStringLiteral(""), QStringLiteral("")),
        std::make_tuple("accountDigits", &accountNumberAsPureDigits, QStringLiteral("SKR 4400"),
                        QStringLiteral("4400")),
        std::make_tuple("nonWhiteSpace", &nonWhiteSpaceString, QStringLiteral(" a b\tc\n"), QStringLiteral("ab\tc\n")),
        std::make_tuple("zeroAmountGoes", &greaterThanNullNumberString, QStringLiteral("0.00 EUR"), QStringLiteral("")),
        std::make_tuple("commaStopsTheNumber", &greaterThanNullNumberString, QStringLiteral("0,50"),
                        QStringLiteral("")),
        std::make_tuple("noNumberGoes", &greaterThanNullNumberString, QStringLiteral("abc"), QStringLiteral("")),
        std::make_tuple("amountStays", &greaterThanNullNumberString, QStringLiteral("12,50 €"),
                        QStringLiteral("12,50 €")),
        std::make_tuple("negativeStays", &greaterThanNullNumberString, QStringLiteral("-5"), QStringLiteral("-5")),
        std::make_tuple("escaped", &escapedUnicode, QStringLiteral("aé\x7f"), QStringLiteral("a\\u00e9\\u007f")),
        std::make_tuple("escapedPair", &escapedUnicode, kEmoji, QStringLiteral("\\ud83d\\ude00"))));

TEST(StringParseSanitize, LoneSurrogatesHaveNoUtf8Form)
{
    EXPECT_EQ(archiverSanitizedString(QStringLiteral("Grüße ") + kEmoji), QStringLiteral("Grüße ") + kEmoji);
    // An empty text still gives a value, which keeps it apart from the failures below that give
    // none.
    EXPECT_EQ(archiverSanitizedString(QStringLiteral("")), QStringLiteral(""));
    // A high half at the end of the text has nothing left to pair with.
    EXPECT_FALSE(archiverSanitizedString(QStringLiteral("a") + QChar(0xD83D)).has_value());
    EXPECT_FALSE(archiverSanitizedString(QString(QChar(0xDE00)) + QStringLiteral("a")).has_value());
    // Both halves are present but swapped, so their order has to be checked and not just their
    // number.
    EXPECT_FALSE(archiverSanitizedString(kEmoji.right(1) + kEmoji.left(1)).has_value());
}

// The path is split at its dots, each piece is looked up by itself, and the results are joined
// with dots again.
TEST(StringParseLocalized, KeyPathLocalisesEachPiece)
{
    EXPECT_EQ(localizedKeyPath(QStringLiteral("NEW_GROUP_TITLE.OK")),
              localizedString(QStringLiteral("NEW_GROUP_TITLE")) + QStringLiteral(".") +
                  localizedString(QStringLiteral("OK")));
    // The empty piece between the two dots is kept, otherwise one dot would be lost. Keys without
    // an entry, here "a" and "b", come back as they are.
    EXPECT_EQ(localizedKeyPath(QStringLiteral("a..b")), QStringLiteral("a..b"));
}

TEST(StringParseEsl, KindLettersAreExact)
{
    EXPECT_EQ(eslKindString(QStringLiteral("D")), QStringLiteral("Dreiecksgeschäft"));
    EXPECT_EQ(eslKindString(QStringLiteral("L")), QStringLiteral("Innergemeinschaftliche Lieferung"));
    EXPECT_EQ(eslKindString(QStringLiteral("S")), QStringLiteral("Sonstige Leistung"));
    // Case counts: a small letter is not a kind.
    EXPECT_EQ(eslKindString(QStringLiteral("d")), QStringLiteral(""));
    // The whole text has to match, so a known first letter is not enough.
    EXPECT_EQ(eslKindString(QStringLiteral("DL")), QStringLiteral(""));
}

TEST(StringParseAccountClass, ReadsTheFirstOfFourDigits)
{
    // 999 is the answer for a text without a digit. It cannot be confused with a class, which is a
    // single digit in the rows below.
    EXPECT_EQ(accountClass(QStringLiteral("")), 999);
    EXPECT_EQ(accountClass(QStringLiteral("Kasse")), 999);
    // A short number counts as if filled up with zeros in front: "12" stands for 0012, so its
    // class is 0.
    EXPECT_EQ(accountClass(QStringLiteral("12")), 0);
    EXPECT_EQ(accountClass(QStringLiteral("8400")), 8);
    // Letters, the space and the hyphen are skipped. That leaves the five digits 44001, and the
    // class is still the first of them.
    EXPECT_EQ(accountClass(QStringLiteral("SKR 4400-1")), 4);
    // Arabic-Indic digits are read by their value, 8400 here, and not by their character code.
    EXPECT_EQ(accountClass(QStringLiteral("٨٤٠٠")), 8);
}

TEST(StringParseSize, HeightGrowsWhenTheTextWraps)
{
    const QFont font(QStringLiteral("DejaVu Sans"), 12);
    const QString text = QStringLiteral("Rechnung über Büromaterial und Versand ").repeated(4);
    const QSizeF wide = sizeWithWidth(text, 4000, font);
    const QSizeF narrow = sizeWithWidth(text, 80, font);
    EXPECT_EQ(narrow.width(), 80);
    EXPECT_GT(wide.height(), 0);
    // A generous factor instead of exact heights, so the test does not hang on the metrics of
    // whichever font is installed.
    EXPECT_GT(narrow.height(), 3 * wide.height());
}

namespace {
// An expected nullopt means that there was no text to read, while NaN means that there was text
// but no number in it.
struct DecimalTextCase
{
    const char *name;
    QString input;
    std::optional<DecimalNumber> expected;
    friend void PrintTo(const DecimalTextCase &c, std::ostream *out) { *out << c.name; }
};
} // namespace

class DecimalFromText : public ::testing::TestWithParam<DecimalTextCase>
{};

TEST_P(DecimalFromText, ReadsGermanAndEnglishAmounts)
{
    // The NaN row passes only because DecimalNumber's == calls two NaNs equal, unlike the == of
    // double.
    EXPECT_EQ(decimalNumberFromString(GetParam().input), GetParam().expected);
}

// Where both separators occur, the last one is the decimal point: "1.234,56" is 1234.56 and
// "1,234,567.89" is 1234567.89. A single separator followed by exactly three digits marks
// thousands, whichever sign it is, so "1.234" and "1,234" are both 1234, but "12,5" is 12.5. A
// currency after the amount is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalFromText,
    ::testing::Values(DecimalTextCase{"German", QStringLiteral("1.234,56"), dec("1234.56")},
                      DecimalTextCase{"ThreeDigitGroupIsThousands", QStringLiteral("1.234"), dec("1234")},
                      DecimalTextCase{"EnglishThousands", QStringLiteral("1,234"), dec("1234")},
                      DecimalTextCase{"GermanFraction", QStringLiteral("12,5"), dec("12.5")},
                      DecimalTextCase{"NegativeWithCurrency", QStringLiteral("-12,50 EUR"), dec("-12.5")},
                      DecimalTextCase{"Whole", QStringLiteral("12"), dec("12")},
                      DecimalTextCase{"English", QStringLiteral("1,234,567.89"), dec("1234567.89")},
                      DecimalTextCase{"NoDigitsIsNaN", QStringLiteral("EUR"), DecimalNumber::notANumber()},
                      DecimalTextCase{"EmptyIsNone", QStringLiteral(""), std::nullopt}),
    [](const ::testing::TestParamInfo<DecimalTextCase> &info) { return std::string(info.param.name); });

class PercentFromText : public ::testing::TestWithParam<DecimalTextCase>
{};

TEST_P(PercentFromText, ReadsAFraction)
{
    EXPECT_EQ(percentDecimalNumberFromString(GetParam().input), GetParam().expected);
}

// Small values are taken as fractions already and larger ones as percentages: 0.19 and 1 stay as
// they are, while 7 becomes 0.07 and 19 becomes 0.19. A plain "1" therefore means the whole, not
// one percent. Thousands are resolved before dividing: "1.234,5" is 1234.5 and gives 12.345. The
// percent sign itself does not change the result.
INSTANTIATE_TEST_SUITE_P(
    Cases, PercentFromText,
    ::testing::Values(DecimalTextCase{"WholePercent", QStringLiteral("19 %"), dec("0.19")},
                      DecimalTextCase{"GermanFraction", QStringLiteral("0,19"), dec("0.19")},
                      DecimalTextCase{"Seven", QStringLiteral("7"), dec("0.07")},
                      DecimalTextCase{"OneStaysOne", QStringLiteral("1"), dec("1")},
                      DecimalTextCase{"LastSeparatorIsThePoint", QStringLiteral("1.234,5"), dec("12.345")},
                      DecimalTextCase{"HalfPercent", QStringLiteral("19,5%"), dec("0.195")},
                      DecimalTextCase{"NoDigitsIsNaN", QStringLiteral("%"), DecimalNumber::notANumber()},
                      DecimalTextCase{"EmptyIsNone", QStringLiteral(""), std::nullopt}),
    [](const ::testing::TestParamInfo<DecimalTextCase> &info) { return std::string(info.param.name); });

namespace {
struct DateTextCase
{
    const char *name;
    QString input;
    QDateTime expected; // invalid: no date
    friend void PrintTo(const DateTextCase &c, std::ostream *out) { *out << c.name; }
};
} // namespace

class DateFromText : public ::testing::TestWithParam<DateTextCase>
{};

TEST_P(DateFromText, FindsTheLastDate)
{
    // The calendar is passed in, so the expected times do not depend on the time zone of the
    // machine.
    const std::optional<QDateTime> found = dateFromString(GetParam().input, berlinCalendar());
    if (!GetParam().expected.isValid()) {
        EXPECT_FALSE(found.has_value()) << found.value_or(QDateTime()).toString(Qt::ISODate).toStdString();
        return;
    }
    // Has to be ASSERT: with EXPECT the test would go on and dereference an empty optional.
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, GetParam().expected);
}

// A date without a time is set to noon. With slashes the month comes first, unless that number
// cannot be a month: "31/12/2023" is read day first. 02:30 on 31 March 2024 does not exist in
// Berlin, where clocks jump from 02:00 to 03:00, so it becomes 03:30. A link or phone number after
// the date cancels it, while a link before it does no harm. Digits touching the date on either
// side, as in "131.12.20234", mean that it is part of a longer number.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateFromText,
    ::testing::Values(
        DateTextCase{"GermanNumeric", QStringLiteral("Rechnung vom 31.12.2023"), berlin(2023, 12, 31, 12)},
        DateTextCase{"GermanShortYear", QStringLiteral("am 1.2.23 bezahlt"), berlin(2023, 2, 1, 12)},
        DateTextCase{"Iso", QStringLiteral("2023-12-31"), berlin(2023, 12, 31, 12)},
        DateTextCase{"UsSlashes", QStringLiteral("12/31/2023"), berlin(2023, 12, 31, 12)},
        DateTextCase{"SlashesDayFirstWhenMonthCannotBe", QStringLiteral("31/12/2023"), berlin(2023, 12, 31, 12)},
        DateTextCase{"EnglishLong", QStringLiteral("due 31 December 2023."), berlin(2023, 12, 31, 12)},
        DateTextCase{"GermanLong", QStringLiteral("Berlin, 31. Dezember 2023"), berlin(2023, 12, 31, 12)},
        DateTextCase{"GermanUmlautMonth", QStringLiteral("3. MÄRZ 2024"), berlin(2024, 3, 3, 12)},
        DateTextCase{"EnglishMonthFirst", QStringLiteral("Dec 31, 2023"), berlin(2023, 12, 31, 12)},
        DateTextCase{"Ordinal", QStringLiteral("the 1st of January 2024"), berlin(2024, 1, 1, 12)},
        DateTextCase{"WithTime", QStringLiteral("31.12.2023 14:30 Uhr"), berlin(2023, 12, 31, 14, 30)},
        DateTextCase{"WithPmTime", QStringLiteral("Dec 31, 2023 at 2:05 pm"), berlin(2023, 12, 31, 14, 5)},
        DateTextCase{"IsoWithTime", QStringLiteral("2024-03-31T02:30:00"), berlin(2024, 3, 31, 3, 30)},
        DateTextCase{"LastDateWins", QStringLiteral("Lieferung 01.12.2023, Rechnung 15.12.2023"),
                     berlin(2023, 12, 15, 12)},
        DateTextCase{"LinkAfterDateMeansNone", QStringLiteral("31.12.2023 siehe www.example.de"), QDateTime()},
        DateTextCase{"PhoneAfterDateMeansNone", QStringLiteral("31.12.2023 Tel. +49 30 1234567"), QDateTime()},
        DateTextCase{"DateAfterLinkCounts", QStringLiteral("info@example.de 2.1.2024"), berlin(2024, 1, 2, 12)},
        DateTextCase{"ImpossibleDayIsNoDate", QStringLiteral("31.02.2023"), QDateTime()},
        DateTextCase{"NumberIsNoDate", QStringLiteral("Rechnung 2023-4711, 12.50 EUR"), QDateTime()},
        DateTextCase{"DigitsAroundAreNoDate", QStringLiteral("131.12.20234"), QDateTime()},
        DateTextCase{"Empty", QStringLiteral(""), QDateTime()}),
    [](const ::testing::TestParamInfo<DateTextCase> &info) { return std::string(info.param.name); });
