// The monitored-folder sweep ingests on a background thread while the user imports on the
// main thread: every operation must give the same answer from several threads at once.
#include "import/FileIngest.h"
#include "import/ImportFixtures.h"

#include <QUrl>
#include <dlfcn.h>
#include <future>
#include <gtest/gtest.h>
#include <vector>

namespace {

const QStringList kLines = {QStringLiteral("Rechnung Nr. 4711 über 12,50 €"), QStringLiteral("Zahlbar an Müller GmbH")};

// Four tasks share one FileIngest and one image by reference, so state kept between recognitions
// would show up as mixed or missing text.
TEST(Concurrency, RecognitionsOnSeveralThreadsDoNotDisturbEachOther)
{
    const FileIngest ingest;
    const QImage image = ImportFixtures::textImage(kLines);
    std::vector<std::future<QString>> results;
    // std::launch::async forces a thread for each task; the default policy may put a task off
    // until get() and so run them one after the other.
    for (int index = 0; index < 4; ++index)
        results.push_back(std::async(std::launch::async, [&] { return ingest.textForImage(image); }));
    // The text of an image starts with a space, and the break between its two lines comes back as
    // a space too.
    for (auto &result : results)
        EXPECT_EQ(result.get(), QStringLiteral(" Rechnung Nr. 4711 über 12,50 € Zahlbar an Müller GmbH"));
}

using GetInt = int (*)();

// Looks the function up among the libraries already loaded, so the test needs no link to OpenMP.
// The result is null when none of them exports the name, and callers must check it before calling.
GetInt openMpQuery(const char *name)
{
    return reinterpret_cast<GetInt>(dlsym(RTLD_DEFAULT, name));
}

TEST(Concurrency, RecognitionRunsOnOneThreadOnly)
{
    // The recognition has to come first: the limit is read afterwards on the same thread, where
    // the recognition has left it.
    FileIngest().textForImage(ImportFixtures::textImage({QStringLiteral("Beleg")}));
    const GetInt getMaxActiveLevels = openMpQuery("omp_get_max_active_levels");
    if (!getMaxActiveLevels)
        GTEST_SKIP() << "Tesseract runs without OpenMP here";
    // With zero active levels no parallel region may run on more than one thread.
    EXPECT_EQ(getMaxActiveLevels(), 0);
}

// OpenMP keeps its team settings per thread: a recognition on a second thread is as limited as
// the first one.
TEST(Concurrency, EveryRecognisingThreadRunsOneOpenMpThread)
{
    const GetInt getMaxActiveLevels = openMpQuery("omp_get_max_active_levels");
    const GetInt getMaxThreads = openMpQuery("omp_get_max_threads");
    if (!getMaxActiveLevels || !getMaxThreads)
        GTEST_SKIP() << "Tesseract runs without OpenMP here";
    const FileIngest ingest;
    const QImage image = ImportFixtures::textImage({QStringLiteral("Beleg")});
    // The main thread recognises first, so a limit set just once per process would already be used
    // up when the other threads start.
    ingest.textForImage(image);
    for (int round = 0; round < 2; ++round) {
        // The settings are read inside the task because they belong to the thread that asks. Each
        // round waits for its task before the next begins.
        const auto settings = std::async(std::launch::async, [&] {
                                  ingest.textForImage(image);
                                  return std::pair(getMaxActiveLevels(), getMaxThreads());
                              }).get();
        EXPECT_EQ(settings.first, 0) << round;
        EXPECT_EQ(settings.second, 1) << round;
    }
}

TEST(Concurrency, IconsAndThumbnailsOnSeveralThreadsMatchTheMainThread)
{
    ImportFixtures fixtures;
    const FileIngest ingest;
    const QStringList paths = {fixtures.textPdf(QStringLiteral("a.pdf"), kLines),
                               fixtures.write(QStringLiteral("b.txt"), "Notiz"),
                               fixtures.docx(QStringLiteral("c.docx"), kLines)};
    // Icon and thumbnail alternate for each path, six entries in all. The tasks must fill their
    // lists in this same order, since the vectors are compared element by element.
    std::vector<QByteArray> expected;
    for (const QString &path : paths) {
        expected.push_back(ingest.fileIconFromURL(QUrl::fromLocalFile(path)));
        expected.push_back(ingest.quickLookFromURL(QUrl::fromLocalFile(path)));
    }
    std::vector<std::future<std::vector<QByteArray>>> results;
    for (int index = 0; index < 4; ++index) {
        results.push_back(std::async(std::launch::async, [&] {
            std::vector<QByteArray> images;
            for (const QString &path : paths) {
                images.push_back(ingest.fileIconFromURL(QUrl::fromLocalFile(path)));
                images.push_back(ingest.quickLookFromURL(QUrl::fromLocalFile(path)));
            }
            return images;
        }));
    }
    for (auto &result : results)
        EXPECT_EQ(result.get(), expected);
}

} // namespace
