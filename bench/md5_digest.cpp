// MD5 of record-sized and database-sized buffers: OpenSSL EVP against QCryptographicHash.
// The store's digest uses whichever is faster.
#include "BenchTiming.h"
#include <QByteArray>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstdio>
#include <openssl/evp.h>

namespace {
// The one-shot call sets up and frees its own context, so that cost is part of each call. Returns
// the 16 raw bytes, not hex.
QByteArray evpMd5(const QByteArray &bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &length, EVP_md5(), nullptr);
    return QByteArray(reinterpret_cast<const char *>(digest), int(length));
}

QByteArray qtMd5(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
}

// Returns the best round's time for all repeat calls together, not for one call. Checking each
// digest also makes use of the result, so the call cannot be dropped as unused.
template<typename F>
double bestOfMs(int rounds, int repeat, const QByteArray &bytes, F digest)
{
    return BenchTiming::bestMillisecondsOf(rounds, [&] {
        for (int i = 0; i < repeat; ++i)
            if (digest(bytes).isEmpty())
                std::abort();
    });
}
} // namespace

int main()
{
    struct Case
    {
        const char *name;
        qsizetype size;
        int repeat;
    };
    // The repeats keep the volume per round similar: 20,000 times 4096 bytes is about 82 million,
    // the others about 67 million. Small buffers bring out the cost per call.
    const Case cases[] = {{"4 KB x 20000", 4096, 20000}, {"1 MB x 64", 1 << 20, 64}, {"64 MB x 1", 64 << 20, 1}};
    for (const Case &c : cases) {
        QByteArray bytes(c.size, Qt::Uninitialized);
        QRandomGenerator gen(42);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char(gen.generate());
        // Both must agree before their speeds are compared.
        if (evpMd5(bytes) != qtMd5(bytes))
            std::abort();
        const double evp = bestOfMs(5, c.repeat, bytes, evpMd5);
        const double qt = bestOfMs(5, c.repeat, bytes, qtMd5);
        // A ratio below 1 means EVP was faster.
        std::printf("md5 %-14s OpenSSL EVP %8.2f ms  QCryptographicHash %8.2f ms  ratio EVP/Qt %.2f\n", c.name, evp, qt,
                    evp / qt);
    }
    return 0;
}
