#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

struct evp_md_ctx_st;

// The archive's tamper evidence: a digest over stored bytes mixed with the integrity text.
// The seal of B is md5String(ASCII of md5String(B) + integrityText).
class Seal
{
public:
    // User-defaults key of the integrity text. Every build that reads the same archives must
    // use the same text, so the setting exists only to move the text out of the code.
    static QString integrityTextDefaultsKey();
    // The default integrity text: fixed, ASCII only.
    static QString defaultIntegrityText();
    // The integrity text in effect: the user default when set, else the default.
    static QString integrityText();

    // 32 lower-case hexadecimal characters of the MD5 digest of `bytes`.
    static QString md5String(const QByteArray &bytes);

    // Nothing when the integrity text is not ASCII.
    static std::optional<QString> sealOfData(const QByteArray &bytes, const QString &integrityText);
    // The same from the digest text of the bytes (md5String, or Md5Digest over them in pieces).
    static std::optional<QString> sealOfDigest(const QString &digestText, const QString &integrityText);
    // Exact comparison; missing bytes, a missing seal or a non-ASCII integrity text never match.
    static bool dataMatchesSeal(const std::optional<QByteArray> &bytes, const std::optional<QString> &storedSeal,
                                const QString &integrityText);
};

// MD5 of bytes handed in pieces: the same digest text as md5String of them all at once.
class Md5Digest
{
public:
    Md5Digest();
    ~Md5Digest();
    Md5Digest(const Md5Digest &) = delete;
    Md5Digest &operator=(const Md5Digest &) = delete;

    void add(const char *bytes, qsizetype size);
    // The 32 lower-case hexadecimal characters; empty when the digest failed.
    QString hexText();

private:
    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st *)> m_context;
    bool m_failed = false;
};

// The digest text of `bytes` (the data class's md5String).
inline QString md5String(const QByteArray &bytes)
{
    return Seal::md5String(bytes);
}
