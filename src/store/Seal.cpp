/*
 * Hashes bytes with OpenSSL's MD5 and binds the resulting hex text to the integrity text by
 * hashing the two joined together. A whole buffer goes through md5String and piecewise input
 * through Md5Digest; both give sealOfDigest the same kind of text. A failed content digest travels
 * as an empty text, which sealOfDigest turns into nothing.
 */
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
    // A valid stored value wins even when it converts to an empty text; the default steps in only
    // for an invalid one.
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
    return sealOfDigest(md5String(bytes), integrityText);
}

std::optional<QString> Seal::sealOfDigest(const QString &digestText, const QString &integrityText)
{
    // ASCII only, so that toLatin1 below loses nothing: a 10-character text after the 32 digits
    // gives exactly 42 bytes to hash.
    for (QChar c : integrityText)
        if (c.unicode() > 0x7f)
            return std::nullopt;
    if (digestText.isEmpty())
        return std::nullopt;
    const QString mixed = digestText + integrityText;
    return md5String(mixed.toLatin1());
}

Md5Digest::Md5Digest() : m_context(EVP_MD_CTX_new(), EVP_MD_CTX_free)
{
    // A failure here is kept, not thrown: add then does nothing and hexText returns an empty text.
    m_failed = !m_context || !EVP_DigestInit_ex(m_context.get(), EVP_md5(), nullptr);
}

Md5Digest::~Md5Digest() = default;

void Md5Digest::add(const char *bytes, qsizetype size)
{
    if (!m_failed && size > 0)
        m_failed = !EVP_DigestUpdate(m_context.get(), bytes, size_t(size));
}

QString Md5Digest::hexText()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (m_failed || !EVP_DigestFinal_ex(m_context.get(), digest, &length) || length != 16)
        return QString();
    m_failed = true; // finished: a second answer would be wrong
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), 16).toHex());
}

bool Seal::dataMatchesSeal(const std::optional<QByteArray> &bytes, const std::optional<QString> &storedSeal,
                           const QString &integrityText)
{
    if (!bytes || !storedSeal)
        return false;
    const std::optional<QString> seal = sealOfData(*bytes, integrityText);
    return seal && *seal == *storedSeal;
}
