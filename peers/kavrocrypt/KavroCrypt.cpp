// Stand-in for the maker's crypto library: AES-256-GCM for stored passwords, MD5 for user passwords (the form
// the rest of the ERP compares) and Base64, behind the C interface of peerapi/KavroCryptApi.h.
#include "peerapi/KavroCryptApi.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

namespace {

// Used when KAVROCRYPT_KEY is not set. Sites should set their own key; this one only keeps existing files
// readable.
constexpr std::string_view kBuiltInKey = "Kavro-Zarvek/ClaveIncorporada/2026";

// These constants give the layout of an enciphered value: a version byte, a 12-byte GCM nonce and
// a 16-byte tag, 29 bytes of overhead around the cipher text.
constexpr unsigned char kFormatVersion = 1;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;

// Carries a KAVROCRYPT_* code and its message from inside a helper up to run, which turns it into
// the C return value.
struct Failure {
    int code;
    std::string message;
};

[[noreturn]] void fail(int code, std::string message)
{
    throw Failure{code, std::move(message)};
}

// Lead bytes C2-DF, E0-EF and F0-F4 start 2, 3 and 4-byte forms, and C0, C1 and F5-FF are refused
// outright. For example, C3 A9 gives cp = (0x03 << 6) | 0x29 = 0xE9. E0 80 80 gives 0, which is
// below 0x800, so it is refused as overlong.
bool isUtf8(std::string_view s)
{
    std::size_t i = 0;
    const auto n = s.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra;
        char32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // All continuation bytes must lie inside s, so a lead byte cut off at the end is refused.
        if (i + extra >= n)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs each 3 bytes into 24 bits and emits four 6-bit digits; a 1- or 2-byte tail is padded with
// == or =. For example, "Ma" gives v = 0x4D6100, digits 19, 22 and 4, and so "TWE=".
std::string toBase64(std::string_view bytes)
{
    std::string out;
    // This reserves ceil(n / 3) * 4 characters, the exact output length.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    const auto rest = bytes.size() - i;
    if (rest > 0) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2)
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += rest == 2 ? kAlphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

int base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Line breaks and blanks are skipped; anything else outside the alphabet, or a pad in the middle, is an
// error.
std::string fromBase64(std::string_view text)
{
    const std::string invalid = "El texto no es Base64 válido";
    std::string digits;
    std::size_t pads = 0;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        if (c == '=') {
            ++pads;
            continue;
        }
        if (pads > 0 || base64Value(c) < 0)
            fail(KAVROCRYPT_INVALID_INPUT, invalid);
        digits += c;
    }
    // A single leftover digit holds only 6 bits and can't make a byte, and padding, when present,
    // must complete a 4-digit group. So "QQ==" and unpadded "QQ" pass, but "QQ=" is refused.
    if (digits.size() % 4 == 1 || pads > 2 || (pads > 0 && (digits.size() + pads) % 4 != 0))
        fail(KAVROCRYPT_INVALID_INPUT, invalid);
    std::string out;
    out.reserve(digits.size() * 3 / 4);
    unsigned acc = 0;
    int bits = 0;
    // Collects 6 bits per digit and emits a byte once 8 are gathered; leftover bits of the last
    // group are dropped. For "QQ", acc is 1040 after two digits and bits go 12 then 4, giving one
    // byte (1040 >> 4) & 0xFF = 65.
    for (char c : digits) {
        acc = (acc << 6) | static_cast<unsigned>(base64Value(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    return out;
}

void requireUtf8(std::string_view s, const char* what)
{
    if (!isUtf8(s))
        fail(KAVROCRYPT_INVALID_INPUT, what);
}

// Owns one OpenSSL cipher context and frees it on every exit, including a throw from fail. Copying
// is deleted so the context is never freed twice.
struct CipherContext {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    CipherContext()
    {
        if (!ctx)
            fail(KAVROCRYPT_INTERNAL, "No se pudo crear el contexto de cifrado");
    }
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
    CipherContext(const CipherContext&) = delete;
    CipherContext& operator=(const CipherContext&) = delete;
};

// SHA-256 of the key text gives exactly the 32 bytes AES-256 needs. The environment is read on
// each call, and the bytes are wiped when the Key goes out of scope.
struct Key {
    unsigned char bytes[32];
    Key()
    {
        const char* setting = std::getenv(KAVROCRYPT_KEY_VARIABLE);
        const std::string_view text = setting && *setting ? std::string_view(setting) : kBuiltInKey;
        unsigned int size = 0;
        if (!EVP_Digest(text.data(), text.size(), bytes, &size, EVP_sha256(), nullptr) ||
            size != sizeof bytes)
            fail(KAVROCRYPT_INTERNAL, "No se pudo preparar la clave de cifrado");
    }
    ~Key() { OPENSSL_cleanse(bytes, sizeof bytes); }
};

void internalUnless(int ok)
{
    if (ok != 1)
        fail(KAVROCRYPT_INTERNAL, "Falló la biblioteca de cifrado");
}

// Layout before Base64: version byte, nonce, cipher text, tag. The version byte is authenticated too.
std::string encrypt(std::string_view plain)
{
    requireUtf8(plain, "El texto a cifrar no es UTF-8 válido");
    // An empty password stays an empty INI value.
    if (plain.empty())
        return {};
    Key key;
    // For an 8-byte password the blob is 1 + 12 + 8 + 16 = 37 bytes, which Base64 turns into 52
    // characters.
    std::string blob(1 + kNonceSize + plain.size() + kTagSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(blob.data());
    out[0] = kFormatVersion;
    // A fresh random nonce on each call means enciphering the same password twice gives different
    // texts.
    internalUnless(RAND_bytes(out + 1, kNonceSize));
    CipherContext c;
    int len = 0;
    internalUnless(EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr));
    // The nonce length must be set between choosing the cipher and giving the key and nonce, which
    // is why the init is split in two.
    internalUnless(EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr));
    internalUnless(EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, key.bytes, out + 1));
    // With a null output the version byte goes in as additional authenticated data. It is not
    // enciphered, but changing it makes the tag check fail.
    internalUnless(EVP_EncryptUpdate(c.ctx, nullptr, &len, out, 1));
    internalUnless(EVP_EncryptUpdate(c.ctx, out + 1 + kNonceSize, &len,
                                     reinterpret_cast<const unsigned char*>(plain.data()),
                                     static_cast<int>(plain.size())));
    int tail = 0;
    // GCM adds no padding, so the final step writes nothing more and the tag lands right after the
    // plain.size() cipher bytes.
    internalUnless(EVP_EncryptFinal_ex(c.ctx, out + 1 + kNonceSize + len, &tail));
    internalUnless(
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, out + 1 + kNonceSize + plain.size()));
    return toBase64(blob);
}

std::string decrypt(std::string_view text)
{
    if (text.empty())
        return {};
    const std::string blob = fromBase64(text);
    // Anything shorter than the 29 bytes of version, nonce and tag, or carrying another version
    // byte, is refused before any key work.
    if (blob.size() < 1 + kNonceSize + kTagSize || static_cast<unsigned char>(blob[0]) != kFormatVersion)
        fail(KAVROCRYPT_INVALID_INPUT, "El texto no es una clave cifrada válida");
    const auto* in = reinterpret_cast<const unsigned char*>(blob.data());
    const auto size = blob.size() - 1 - kNonceSize - kTagSize;
    Key key;
    CipherContext c;
    std::string plain(size, '\0');
    int len = 0;
    internalUnless(EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr));
    internalUnless(EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr));
    internalUnless(EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, key.bytes, in + 1));
    internalUnless(EVP_DecryptUpdate(c.ctx, nullptr, &len, in, 1));
    internalUnless(EVP_DecryptUpdate(c.ctx, reinterpret_cast<unsigned char*>(plain.data()), &len,
                                     in + 1 + kNonceSize, static_cast<int>(size)));
    // The expected tag must be set before the final step, which is where GCM checks it.
    internalUnless(EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagSize,
                                       const_cast<unsigned char*>(in + 1 + kNonceSize + size)));
    int tail = 0;
    // A failed tag check means altered text or another key, and it is reported as bad input rather
    // than an internal fault.
    if (EVP_DecryptFinal_ex(c.ctx, reinterpret_cast<unsigned char*>(plain.data()) + len, &tail) != 1)
        fail(KAVROCRYPT_INVALID_INPUT,
             "No se pudo descifrar la clave: el texto fue alterado o se cifró con otra clave");
    requireUtf8(plain, "El texto descifrado no es UTF-8 válido");
    return plain;
}

std::string md5(std::string_view text)
{
    requireUtf8(text, "El texto no es UTF-8 válido");
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    internalUnless(EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr));
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

std::string encodeBase64(std::string_view text)
{
    requireUtf8(text, "El texto no es UTF-8 válido");
    return toBase64(text);
}

// Decoded bytes that are not UTF-8 are refused, since the C interface hands back text.
std::string decodeBase64(std::string_view text)
{
    std::string bytes = fromBase64(text);
    requireUtf8(bytes, "El texto decodificado no es UTF-8 válido");
    return bytes;
}

// malloc pairs with the std::free in KavroCryptFree, and a null result reports an allocation
// failure to run.
char* copyOut(const std::string& s)
{
    auto* p = static_cast<char*>(std::malloc(s.size() + 1));
    if (p)
        std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

template <typename F> int run(F&& f, const char* input, char** output)
{
    // With no place to put a result nothing can be written, so only the code is returned.
    if (!output)
        return KAVROCRYPT_INVALID_ARGUMENT;
    *output = nullptr;
    int code = KAVROCRYPT_OK;
    std::string text;
    try {
        // A null input still produces a message in *output, through the same catch as other
        // failures.
        if (!input)
            fail(KAVROCRYPT_INVALID_ARGUMENT, "Texto nulo");
        text = f(std::string_view(input));
    } catch (const Failure& e) {
        code = e.code;
        text = e.message;
    } catch (...) {
        code = KAVROCRYPT_INTERNAL;
        text = "Error interno de la biblioteca de cifrado";
    }
    *output = copyOut(text);
    // When the copy itself fails, *output stays null and the code is KAVROCRYPT_INTERNAL, whatever
    // f returned.
    if (!*output)
        return KAVROCRYPT_INTERNAL;
    return code;
}

} // namespace

// Each C entry point only hands its helper to run, which does the argument checks, exception
// handling and copying out.
int Encrypt(const char* input, char** output)
{
    return run(encrypt, input, output);
}
int Decrypt(const char* input, char** output)
{
    return run(decrypt, input, output);
}
int Md5(const char* input, char** output)
{
    return run(md5, input, output);
}
int EncodeBase64(const char* input, char** output)
{
    return run(encodeBase64, input, output);
}
int DecodeBase64(const char* input, char** output)
{
    return run(decodeBase64, input, output);
}
void KavroCryptFree(char* text)
{
    std::free(text);
}
