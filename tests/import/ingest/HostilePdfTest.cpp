// PDFs are parsed and drawn in the worker process under the converters' limits: a PDF that
// keeps the parser busy, or a worker that never ends or floods its output, is stopped there,
// and the file is archived all the same.
#include "IngestFixture.h"

#include "import/extract/PdfWorker.h"

#include <QElapsedTimer>
#include <QFile>

namespace {

// One page of `glyphs` single letters drawn on top of each other: text extraction merges them
// into words at a cost that grows much faster than their number (20 000 take about 1.5 s).
QByteArray slowTextPdf(int glyphs)
{
    QByteArray content = "BT /F1 2 Tf 300 400 Td ";
    for (int i = 0; i < glyphs; ++i)
        content += QByteArray::number(i * 7 % 13 - 6) + ' ' + QByteArray::number(i * 5 % 11 - 5) + " Td (a) Tj ";
    content += "ET";
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 4 0 R >> >> "
        "/Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

class HostilePdfTest : public IngestTest
{
public:
    IngestResult ingestWith(const ConverterOptions &converters, const QString &path)
    {
        IngestOptions options = KalventoIngest::optionsForPreferences(m_document.preferences().get(), converters);
        const KalventoIngest ingest(&m_document, options);
        return ingest.kalventoForURL(QUrl::fromLocalFile(path), m_group.get());
    }

    void expectArchivedWithoutText(const IngestResult &result, const QByteArray &bytes)
    {
        ASSERT_TRUE(result.isStored()) << result.reason.toStdString();
        const KalventoDocument &document = *result.document;
        EXPECT_EQ(document.contentString(), QString());
        const PlistDictionary stored = record(document, document.name());
        EXPECT_EQ(stored.value(QStringLiteral("data")).data(), bytes);
        EXPECT_TRUE(Seal::dataMatchesSeal(bytes, document.string(), Seal::integrityText()));
        EXPECT_TRUE(stored.value(QStringLiteral("quickLook")).data().startsWith("\x89PNG"));
    }
};

TEST_F(HostilePdfTest, APdfThatKeepsTheParserBusyIsCutOffAtTheLimitAndStillArchived)
{
    const QByteArray bytes = slowTextPdf(20000);
    const QString path = m_files.write(QStringLiteral("Angebot.pdf"), bytes);
    ConverterOptions converters;
    converters.timeoutMs = 300;
    converters.pdfTimeoutMsPerMegabyte = 0;
    expectArchivedWithoutText(ingestWith(converters, path), bytes);

    // Given the time, the same file has its text: it was the limit that cut it off.
    converters.timeoutMs = 600000;
    EXPECT_TRUE(
        PdfWorker::text(path, 150, 4400000, converters).text.value_or(QString()).contains(QStringLiteral("aaa")));
}

struct WorkerCase
{
    const char *label;
    QByteArray body;
};
void PrintTo(const WorkerCase &c, std::ostream *os)
{
    *os << c.label;
}

class MisbehavingWorker : public HostilePdfTest, public ::testing::WithParamInterface<WorkerCase>
{};

TEST_P(MisbehavingWorker, IsStoppedAndTheFileIsArchivedWithoutText)
{
    const QString pdf = m_files.textPdf(QStringLiteral("Rechnung.pdf"), {QStringLiteral("Summe 12,50")});
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ConverterOptions converters;
    converters.timeoutMs = 500;
    converters.maxOutputBytes = 1024 * 1024;
    converters.pdfWorkerProgram = m_files.script(QStringLiteral("worker.sh"), GetParam().body);
    expectArchivedWithoutText(ingestWith(converters, pdf), bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, MisbehavingWorker,
                         ::testing::Values(WorkerCase{"NeverEnds", "exec sleep 600"},
                                           WorkerCase{"FloodsItsOutput", "printf T; exec yes Rechnung"},
                                           WorkerCase{"Fails", "printf TRechnung; exit 3"},
                                           WorkerCase{"AnswersGarbage", "printf 'I\\001\\002'"}));

} // namespace
