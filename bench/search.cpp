// Search over a large archive as the search popover runs it: 20,000 documents with 4 KB of text
// each, one word and three words ANDed, against grep -ci over the same text in one file (one
// line per document; three words go through three greps in a pipe), in the same run. Goal:
// faster than grep (ratio < 1). The case and diacritic folding is done once per document and
// kept, so the figures are for the search as the user types; the first folding is printed too.
// Every figure is the best of five runs.
#include "BenchTiming.h"
#include "store/DocumentSearch.h"
#include "store/KalventoDocument.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
constexpr int kDocuments = 20000;
constexpr int kTextBytes = 4096;

const char *const kWords[] = {"Rechnung", "Quittung",    "Betrag",       "Mehrwertsteuer", "Lieferung", "Kunde",
                              "Zahlung",  "Überweisung", "Konto",        "Datum",          "Summe",     "Netto",
                              "Brutto",   "Skonto",      "Mahnung",      "Gutschrift",     "Porto",     "Büro",
                              "Miete",    "Strom",       "Versicherung", "Steuer",         "Finanzamt", "Lohn",
                              "invoice",  "receipt",     "payment",      "amount",         "customer",  "order"};

quint64 next(quint64 &state)
{
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

QString textOf(int index)
{
    quint64 state = 0x9E3779B97F4A7C15ull * quint64(index + 1);
    QString text;
    text.reserve(kTextBytes + 32);
    while (text.size() < kTextBytes) {
        const quint64 r = next(state);
        text += QString::fromUtf8(kWords[r % std::size(kWords)]);
        text += QLatin1Char(' ');
        text += QString::number((r >> 8) % 100000);
        text += QLatin1Char(' ');
    }
    // A few rare words, so that the AND of three narrows to a handful.
    if (index % 7 == 0)
        text += QStringLiteral("Dauerauftrag ");
    if (index % 11 == 0)
        text += QStringLiteral("Jahresabschluss ");
    if (index % 13 == 0)
        text += QStringLiteral("Vorsteuer ");
    return text;
}

// grep -ci over the file, the words piped through one grep -i each; answers the count.
int grepCount(const QString &file, const QStringList &words)
{
    QList<QProcess *> chain;
    for (int i = 0; i < words.size(); ++i) {
        auto *process = new QProcess;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        process->setProcessEnvironment(environment);
        if (!chain.isEmpty())
            chain.last()->setStandardOutputProcess(process);
        chain.append(process);
    }
    for (int i = 0; i < words.size(); ++i) {
        const bool last = i == words.size() - 1;
        QStringList arguments{last ? QStringLiteral("-ci") : QStringLiteral("-i"), words[i]};
        if (i == 0)
            arguments.append(file);
        chain[i]->start(QStringLiteral("grep"), arguments);
    }
    for (QProcess *process : chain)
        process->waitForFinished(-1);
    const int count = chain.last()->readAllStandardOutput().trimmed().toInt();
    qDeleteAll(chain);
    return count;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("texts.txt"));

    std::printf("Generating %d documents with %d bytes of text each...\n", kDocuments, kTextBytes);
    QList<std::shared_ptr<KalventoDocument>> documents;
    documents.reserve(kDocuments);
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        for (int i = 0; i < kDocuments; ++i) {
            auto document = std::make_shared<KalventoDocument>();
            const QString text = textOf(i);
            document->setContentString(text);
            document->setTitle(QStringLiteral("Beleg %1").arg(i));
            document->setSlipNumber(QStringLiteral("B-%1").arg(i));
            document->setExtension(QStringLiteral("pdf"));
            documents.append(document);
            out.write(text.toUtf8());
            out.write("\n");
        }
    }

    QElapsedTimer folding;
    folding.start();
    for (const auto &document : std::as_const(documents))
        DocumentSearch::foldedSearchText(*document);
    std::printf("first folding of all documents: %.3f s (once; kept until a document changes)\n",
                double(folding.nsecsElapsed()) / 1e9);

    const QList<QStringList> searches = {
        {QStringLiteral("dauerauftrag")},
        {QStringLiteral("dauerauftrag"), QStringLiteral("jahresabschluss"), QStringLiteral("vorsteuer")}};
    bool countsAgree = true;
    for (const QStringList &words : searches) {
        DocumentSearch::Criteria criteria;
        criteria.text = words.join(QLatin1Char(' '));
        const std::optional<DocumentSearch::Predicate> predicate = DocumentSearch::predicateFor(criteria);
        qsizetype found = 0;
        const double ours =
            BenchTiming::bestSecondsOf(5, [&] { found = DocumentSearch::filter(documents, predicate).size(); });
        int grepped = 0;
        const double grep = BenchTiming::bestSecondsOf(5, [&] { grepped = grepCount(file, words); });
        countsAgree = countsAgree && found == grepped;
        std::printf("%zd word(s) \"%s\": search %.4f s (%lld found), grep -ci %.4f s (%d lines): ratio %.3f\n",
                    size_t(words.size()), qPrintable(criteria.text), ours, static_cast<long long>(found), grep, grepped,
                    ours / grep);
    }
    std::printf("%s\n", countsAgree ? "counts agree with grep" : "COUNTS DIFFER FROM GREP");
    return countsAgree ? 0 : 1;
}
