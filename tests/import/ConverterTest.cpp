// Word and RTF files go through external converters; a converter that misbehaves must not
// stall or fool the import.
#include "import/FileIngest.h"
#include "import/ImportFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// The eight bytes that open a compound file, the container of old Word documents. With the 504
// zero bytes added below, a stub fills exactly one 512-byte header.
const QByteArray kCompoundSignature = QByteArray::fromHex("D0CF11E0A1B11AE1");

class Converters : public ::testing::Test
{
protected:
    // Installs the given shell lines as the catdoc program and imports a stub file through it. The
    // stub has the signature but no text, so whatever comes back was printed by the script.
    QString docText(const QByteArray &converterBody, const QString &fileName = QStringLiteral("letter.doc"))
    {
        IngestOptions options;
        options.converters.catdocProgram = fixtures.script(QStringLiteral("catdoc"), converterBody);
        // One second is well below the five seconds that the hanging script sleeps, and the limit
        // of 1 MiB is far above what the well-behaved scripts print.
        options.converters.timeoutMs = 1000;
        options.converters.maxOutputBytes = 1024 * 1024;
        const FileIngest ingest(options);
        const QString path = fixtures.write(fileName, kCompoundSignature + QByteArray(504, '\0'));
        return ingest.contenStringFromURL(QUrl::fromLocalFile(path), QStringLiteral("doc"));
    }

    ImportFixtures fixtures;
};

TEST_F(Converters, WordDocumentGivesItsText)
{
    // The fixture ends paragraphs with a carriage return. The import must turn these into line
    // feeds and drop the one after the last paragraph.
    const QString path =
        fixtures.wordDocument(QStringLiteral("letter.doc"), QStringLiteral("Rechnung über 12,50 €\rZweite Zeile\r"));
    const FileIngest ingest;
    EXPECT_EQ(ingest.contenStringFromURL(QUrl::fromLocalFile(path), QStringLiteral("doc")),
              QStringLiteral("Rechnung über 12,50 €\nZweite Zeile"));
    // The extension must be matched without regard to case.
    EXPECT_EQ(ingest.contenStringFromURL(QUrl::fromLocalFile(path), QStringLiteral("DOC")),
              QStringLiteral("Rechnung über 12,50 €\nZweite Zeile"));
}

TEST_F(Converters, WordTextIsWhatTheConverterPrints)
{
    // The octal escapes are UTF-8 bytes: 303 274 is ü and 342 202 254 is €. The backslashes are
    // doubled so that the shell's printf decodes them, not the C++ compiler. The final line feed
    // must not reach the result.
    EXPECT_EQ(docText("printf 'Rechnung \\303\\274ber 12,50 \\342\\202\\254\\n'"),
              QStringLiteral("Rechnung über 12,50 €"));
}

TEST_F(Converters, FileNameReachesTheConverterAsOneArgumentWithoutAShell)
{
    // The name begins like an option and holds spaces, a semicolon and two forms of command
    // substitution. A shell would split it and run the touch commands.
    const QString name = QStringLiteral("-x; touch pwned $(touch pwned2) `touch pwned3`.doc");
    // The script reports its argument count and the first three arguments. A count of 3 shows that
    // the name stayed in one piece, and the absolute path begins with a slash, so its leading dash
    // cannot be taken for an option.
    const QString text = docText("printf '%s|%s|%s|%s' \"$#\" \"$1\" \"$2\" \"$3\"", name);
    EXPECT_EQ(text, QStringLiteral("3|-w|-dutf-8|") + QFileInfo(fixtures.path(name)).absoluteFilePath());
    EXPECT_FALSE(QFileInfo::exists(fixtures.path(QStringLiteral("pwned"))));
    EXPECT_FALSE(QFileInfo::exists(fixtures.path(QStringLiteral("pwned2"))));
    EXPECT_FALSE(QFileInfo::exists(fixtures.path(QStringLiteral("pwned3"))));
}

TEST_F(Converters, HangingConverterIsStoppedAndGivesNoText)
{
    // Without the time-out this would answer "late" after five seconds.
    EXPECT_EQ(docText("sleep 5; echo late"), QString());
}

TEST_F(Converters, ConverterPrintingWithoutEndGivesNoText)
{
    // exec replaces the shell with yes, so the process that the import stops is the one that
    // prints, and no child is left behind.
    EXPECT_EQ(docText("exec yes 'flood'"), QString());
}

TEST_F(Converters, FailingConverterGivesNoText)
{
    // The text arrives complete before the script ends with status 3; the exit status alone must
    // be enough to discard it.
    EXPECT_EQ(docText("echo 'half a text'; exit 3"), QString());
}

TEST_F(Converters, MissingConverterGivesNoText)
{
    IngestOptions options;
    // Nothing was written under this name, so the program cannot even be started. That must end as
    // an empty text, like a failed run.
    options.converters.catdocProgram = fixtures.path(QStringLiteral("no-such-program"));
    const FileIngest ingest(options);
    const QString path = fixtures.write(QStringLiteral("letter.doc"), kCompoundSignature + QByteArray(504, '\0'));
    EXPECT_EQ(ingest.contenStringFromURL(QUrl::fromLocalFile(path), QStringLiteral("doc")), QString());
}

TEST_F(Converters, FileWithoutWordSignatureNeverReachesTheConverter)
{
    IngestOptions options;
    // The script would answer any file, so an empty result shows that the signature is checked
    // before its output can count.
    options.converters.catdocProgram = fixtures.script(QStringLiteral("catdoc"), "echo 'converter ran'");
    const FileIngest ingest(options);
    const QString path = fixtures.write(QStringLiteral("plain.doc"), "just some bytes that are no Word file");
    EXPECT_EQ(ingest.contenStringFromURL(QUrl::fromLocalFile(path), QStringLiteral("doc")), QString());
}

TEST_F(Converters, HangingRtfConverterIsStoppedToo)
{
    IngestOptions options;
    // The word "late" is in the script's answer and in the RTF file itself, so the empty result
    // also rules out falling back to the raw file after the time-out.
    options.converters.unrtfProgram = fixtures.script(QStringLiteral("unrtf"), "sleep 5; echo '<p>late</p>'");
    options.converters.timeoutMs = 1000;
    const FileIngest ingest(options);
    const QString path = fixtures.write(QStringLiteral("letter.rtf"), "{\\rtf1\\ansi late\\par}");
    EXPECT_EQ(ingest.contenStringFromURL(QUrl::fromLocalFile(path), QStringLiteral("rtf")), QString());
}

TEST_F(Converters, RtfConverterWritesNothingBesideTheFile)
{
    // unrtf saves embedded pictures into its working folder unless told not to.
    const QString path = fixtures.write(QStringLiteral("picture.rtf"),
                                        "{\\rtf1\\ansi Bild{\\pict\\pngblip\\picw10\\pich10 89504e470d0a1a0a}\\par}");
    const FileIngest ingest;
    const QString text = ingest.contenStringFromURL(QUrl::fromLocalFile(path), QStringLiteral("rtf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Bild"))) << text.toStdString();
    // The listing must hold the source file and nothing else. The current folder is searched as
    // well, because a converter started without a folder of its own inherits that one.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("picture.rtf")});
    EXPECT_TRUE(QDir::current().entryList({QStringLiteral("pict*")}, QDir::Files).isEmpty());
}

} // namespace
