/*
 * Implements the C calls on libsodium. Encrypt seals a length-prefixed text with
 * XChaCha20-Poly1305 under a fresh random nonce and writes "$tvm1$" followed by base64; Decrypt
 * reverses this. The exported functions copy the input, call sodium_init and run the inner encrypt
 * or decrypt through callAtBoundary. The key is loaded into a locked Key on each call, and
 * SendmailErrorText words the result codes for the user.
 */
#include "extlib/sendmail/sendmail.h"

#include "extlib/sendmail/MailKey.h"
#include "platform/core/BoundaryGuard.h"

#include <sodium.h>

#include <array>
#include <cstring>
#include <string_view>

namespace {

using tavro::sendmail::KeyStatus;

constexpr std::string_view kPrefix = SENDMAIL_PREFIX;
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr std::size_t kKeyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr std::size_t kMaxPlain = SENDMAIL_MAX_PLAIN_LENGTH;
constexpr int kVariant = sodium_base64_VARIANT_ORIGINAL;

// Worked number: 24 nonce + 16 tag + 146 plain = 186 bytes, which standard base64 writes in 248
// characters (ENCODED_LEN counts the terminator, hence the minus one); with the 6-byte prefix that
// makes 254, which fits the length byte.
static_assert(kPrefix.size()
                      + sodium_base64_ENCODED_LEN(kNonceBytes + kTagBytes + kMaxPlain,
                                                  sodium_base64_VARIANT_ORIGINAL)
                      - 1
                  <= 255,
              "the longest encrypted value must fit a 255-byte string");
// One more plain byte makes 187 bytes, 252 base64 characters and 258 with the prefix, which does
// not fit; together the two asserts pin SENDMAIL_MAX_PLAIN_LENGTH.
static_assert(kPrefix.size()
                      + sodium_base64_ENCODED_LEN(kNonceBytes + kTagBytes + kMaxPlain + 1,
                                                  sodium_base64_VARIANT_ORIGINAL)
                      - 1
                  > 255,
              "SENDMAIL_MAX_PLAIN_LENGTH is the largest length that fits");

// The key in locked memory, wiped when it goes out of scope.
class Key
{
public:
    // Locks the key bytes so they are not swapped out; sodium_munlock in the destructor zeroes
    // them before unlocking.
    Key() { sodium_mlock(m_bytes.data(), m_bytes.size()); }
    ~Key() { sodium_munlock(m_bytes.data(), m_bytes.size()); }
    Key(const Key &) = delete;
    Key &operator=(const Key &) = delete;

    // SENDMAIL_OK or the reason there is no usable key.
    int load()
    {
        auto setting = tavro::sendmail::readMailKey();
        if (setting.status == KeyStatus::Missing)
            return SENDMAIL_KEY_MISSING;
        if (setting.status == KeyStatus::Malformed)
            return SENDMAIL_KEY_MALFORMED;
        std::size_t length = 0;
        // The hex has already passed the 64-digit check, so this normally yields exactly 32 bytes;
        // any other outcome is still reported as a malformed key.
        const int rc = sodium_hex2bin(m_bytes.data(),
                                      m_bytes.size(),
                                      setting.hex.constData(),
                                      std::size_t(setting.hex.size()),
                                      nullptr,
                                      &length,
                                      nullptr);
        // The hex copy is wiped right after conversion, so the key's text form does not linger in
        // this copy.
        sodium_memzero(setting.hex.data(), std::size_t(setting.hex.size()));
        return rc == 0 && length == kKeyBytes ? SENDMAIL_OK : SENDMAIL_KEY_MALFORMED;
    }
    const unsigned char *data() const { return m_bytes.data(); }

private:
    std::array<unsigned char, kKeyBytes> m_bytes{};
};

const unsigned char *prefixBytes()
{
    return reinterpret_cast<const unsigned char *>(kPrefix.data());
}

// Callers keep length at most 255, which fits byte 0 and the 255 bytes after it.
void setResult(unsigned char *result, const void *bytes, std::size_t length)
{
    result[0] = static_cast<unsigned char>(length);
    std::memmove(result + 1, bytes, length);
}

bool hasPrefix(const unsigned char *source)
{
    // A length shorter than the prefix cannot hold it, so the comparison is never made beyond the
    // text.
    return source[0] >= kPrefix.size()
           && std::memcmp(source + 1, kPrefix.data(), kPrefix.size()) == 0;
}

// An empty text returns SENDMAIL_OK with result left as Encrypt emptied it; the key is loaded only
// when there is something to seal.
int encrypt(const unsigned char *source, unsigned char *result)
{
    const std::size_t plainLength = source[0];
    if (plainLength == 0)
        return SENDMAIL_OK;
    if (plainLength > kMaxPlain)
        return SENDMAIL_TOO_LONG;
    Key key;
    if (const int rc = key.load(); rc != SENDMAIL_OK)
        return rc;

    // Laid out as nonce, then ciphertext with its tag, the layout decrypt expects, and sized for
    // the longest plain text; the nonce is random on each call, so equal passwords encrypt
    // differently.
    std::array<unsigned char, kNonceBytes + kMaxPlain + kTagBytes> sealed{};
    randombytes_buf(sealed.data(), kNonceBytes);
    unsigned long long sealedLength = 0;
    // The prefix is authenticated too, so a value cannot be moved to another format.
    crypto_aead_xchacha20poly1305_ietf_encrypt(sealed.data() + kNonceBytes,
                                               &sealedLength,
                                               source + 1,
                                               plainLength,
                                               prefixBytes(),
                                               kPrefix.size(),
                                               nullptr,
                                               sealed.data(),
                                               key.data());
    // Zero-filled, so the base64 that sodium_bin2base64 writes is terminated and strlen can
    // measure it; the static_asserts keep prefix and base64 within these 256 bytes.
    std::array<char, 256> text{};
    std::memcpy(text.data(), kPrefix.data(), kPrefix.size());
    sodium_bin2base64(text.data() + kPrefix.size(),
                      text.size() - kPrefix.size(),
                      sealed.data(),
                      kNonceBytes + std::size_t(sealedLength),
                      kVariant);
    setResult(result, text.data(), std::strlen(text.data()));
    return SENDMAIL_OK;
}

int decrypt(const unsigned char *source, unsigned char *result)
{
    if (!hasPrefix(source))
        return SENDMAIL_OK; // not ours: the caller already holds the value unchanged

    // A fixed-width column may pad the stored value with blanks.
    std::size_t length = source[0];
    // source[length] is the last character because the text starts at byte 1; the loop stops at
    // the prefix. Example: "$tvm1$AAAA  " (length 12) is cut to length 10.
    while (length > kPrefix.size() && source[length] == ' ')
        --length;
    const char *encoded = reinterpret_cast<const char *>(source + 1 + kPrefix.size());
    const std::size_t encodedLength = length - kPrefix.size();

    std::array<unsigned char, 255> sealed{};
    std::size_t sealedLength = 0;
    const char *end = nullptr;
    // Not authentic when the base64 is invalid, when decoding stopped before the last character,
    // or when the decoded bytes are too few for a nonce and a tag.
    if (sodium_base642bin(sealed.data(),
                          sealed.size(),
                          encoded,
                          encodedLength,
                          nullptr,
                          &sealedLength,
                          &end,
                          kVariant)
            != 0
        || end != encoded + encodedLength || sealedLength < kNonceBytes + kTagBytes) {
        return SENDMAIL_NOT_AUTHENTIC;
    }
    // The key is loaded only after the value's form has checked out, so a damaged value reports
    // SENDMAIL_NOT_AUTHENTIC even when no key is set.
    Key key;
    if (const int rc = key.load(); rc != SENDMAIL_OK)
        return rc;
    std::array<unsigned char, 255> plain{};
    unsigned long long plainLength = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(),
                                                   &plainLength,
                                                   nullptr,
                                                   sealed.data() + kNonceBytes,
                                                   sealedLength - kNonceBytes,
                                                   prefixBytes(),
                                                   kPrefix.size(),
                                                   sealed.data(),
                                                   key.data())
        != 0) {
        return SENDMAIL_NOT_AUTHENTIC;
    }
    // The working copy of the plain text is zeroed once result holds it.
    setResult(result, plain.data(), std::size_t(plainLength));
    sodium_memzero(plain.data(), plain.size());
    return SENDMAIL_OK;
}

} // namespace

extern "C" int Encrypt(const unsigned char *source, unsigned char *result)
{
    if (!source || !result)
        return SENDMAIL_NULL_ARGUMENT;
    // Copy first: source and result may be the same buffer.
    std::array<unsigned char, 256> input{};
    // Copies the length byte and the source[0] bytes after it; the 256-byte array always has room,
    // since source[0] is at most 255.
    std::memcpy(input.data(), source, std::size_t(source[0]) + 1);
    result[0] = 0;
    // Reading the settings may fail to allocate: that ends as an internal error.
    int rc = SENDMAIL_INTERNAL_ERROR;
    // rc keeps SENDMAIL_INTERNAL_ERROR unless the inner encrypt runs and returns, for example when
    // sodium_init fails.
    tavro::callAtBoundary([&] {
        if (sodium_init() >= 0)
            rc = encrypt(input.data(), result);
    });
    if (rc != SENDMAIL_OK)
        result[0] = 0;
    // The input copy holds the plain password, so it is zeroed before returning.
    sodium_memzero(input.data(), input.size());
    return rc;
}

extern "C" int Decrypt(const unsigned char *source, unsigned char *result)
{
    if (!source || !result)
        return SENDMAIL_NULL_ARGUMENT;
    std::array<unsigned char, 256> input{};
    std::memcpy(input.data(), source, std::size_t(source[0]) + 1);
    // Start from the stored value: every way out that does not decrypt keeps it.
    std::memcpy(result, input.data(), std::size_t(input[0]) + 1);
    int rc = SENDMAIL_INTERNAL_ERROR;
    tavro::callAtBoundary([&] {
        if (sodium_init() >= 0)
            rc = decrypt(input.data(), result);
    });
    // On any failure the stored value is written back, replacing whatever the failed attempt left
    // in result.
    if (rc != SENDMAIL_OK)
        std::memcpy(result, input.data(), std::size_t(input[0]) + 1);
    return rc;
}

extern "C" const char *SendmailErrorText(int code)
{
    // Every case returns a string literal, so the pointer stays valid after the call; SENDMAIL_OK
    // gives an empty text and any unknown code the generic message.
    switch (code) {
    case SENDMAIL_OK:
        return "";
    case SENDMAIL_NULL_ARGUMENT:
        return "Cifrador de senhas chamado sem texto.";
    case SENDMAIL_KEY_MISSING:
        return "Chave do cifrador de senhas não configurada: defina a variável TAVRO_MAIL_KEY "
               "ou a chave sendmail/key do arquivo de configurações.";
    case SENDMAIL_KEY_MALFORMED:
        return "Chave do cifrador de senhas inválida: são esperados 64 dígitos hexadecimais.";
    case SENDMAIL_TOO_LONG:
        return "Senha longa demais para ser gravada cifrada: o limite é de 146 caracteres.";
    case SENDMAIL_NOT_AUTHENTIC:
        return "A senha gravada não pôde ser decifrada: foi cifrada com outra chave ou foi "
               "alterada.";
    case SENDMAIL_INTERNAL_ERROR:
        return "Falha interna do cifrador de senhas.";
    case SENDMAIL_NOT_LATIN1:
        return "A senha contém caracteres fora do conjunto Latin-1 e não pode ser gravada.";
    default:
        return "Erro desconhecido do cifrador de senhas.";
    }
}
