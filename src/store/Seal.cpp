#include "store/Seal.h"

#include "platform/UserDefaults.h"

#include <openssl/evp.h>

QString Seal::integrityTextDefaultsKey()
{
    return QStringLiteral("sealIntegrityText");
}

QString Seal::defaultIntegrityText()
{
    return QStringLiteral("Kalvento-Archive-Integrity-7Q3M-2R8W-K5XD");
}

QString Seal::integrityText()
{
    const QVariant stored = UserDefaults::value(integrityTextDefaultsKey());
    return stored.isValid() ? stored.toString() : defaultIntegrityText();
}

QString Seal::md5String(const QByteArray &bytes)
{
    // OpenSSL's MD5 beats QCryptographicHash's (bench_md5_digest).
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &length, EVP_md5(), nullptr) || length != 16)
        return QString();
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), 16).toHex());
}

std::optional<QString> Seal::sealOfData(const QByteArray &bytes, const QString &integrityText)
{
    for (QChar c : integrityText)
        if (c.unicode() > 0x7f)
            return std::nullopt;
    const QString mixed = md5String(bytes) + integrityText;
    return md5String(mixed.toLatin1());
}

bool Seal::dataMatchesSeal(const std::optional<QByteArray> &bytes, const std::optional<QString> &storedSeal,
                           const QString &integrityText)
{
    if (!bytes || !storedSeal)
        return false;
    const std::optional<QString> seal = sealOfData(*bytes, integrityText);
    return seal && *seal == *storedSeal;
}
