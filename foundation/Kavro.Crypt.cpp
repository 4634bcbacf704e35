#include "foundation/Kavro.Crypt.h"

#include "peerapi/KavroCryptApi.h"
#include "platform/log/Log.h"
#include "platform/os/Library.h"

#include <QByteArray>
#include <QDir>
#include <QStringDecoder>

#include <type_traits>

namespace {

// The types the library's symbols are read as come from the exports' own declarations.
using TextExport = decltype(&::Encrypt);
using FreeExport = decltype(&::KavroCryptFree);
static_assert(std::is_same_v<decltype(&::Decrypt), TextExport> &&
              std::is_same_v<decltype(&::Md5), TextExport> &&
              std::is_same_v<decltype(&::EncodeBase64), TextExport> &&
              std::is_same_v<decltype(&::DecodeBase64), TextExport>);

QString& libraryPathOverride()
{
    static QString path;
    return path;
}

// Loads the library, calls one export and releases both the result and the library on every path.
QString callLibrary(const char* exportName, const QString& text)
{
    const zv::os::Library lib(TKavroCrypt::LibraryPath());
    const auto fn = lib.function<TextExport>(exportName);
    const auto release = lib.function<FreeExport>(KAVROCRYPT_FREE_EXPORT);

    const QByteArray in = text.toUtf8();
    char* out = nullptr;
    const int code = fn(in.constData(), &out);
    const QString result = out ? QString::fromUtf8(out) : QString();
    if (out)
        release(out);
    if (code != KAVROCRYPT_OK)
        throw EKavroCrypt(
            QStringLiteral("%1 (%2, código %3)")
                .arg(result.isEmpty() ? QStringLiteral("Error de la biblioteca de cifrado") : result,
                     QString::fromLatin1(exportName))
                .arg(code));
    if (!out)
        throw EKavroCrypt(QStringLiteral("La biblioteca de cifrado no devolvió resultado (%1)")
                              .arg(QString::fromLatin1(exportName)));
    return result;
}

// The built-in key ships in every copy of the library, so what it enciphers is only hidden from a
// glance. Said once per process, the first time a password is enciphered or deciphered without a key.
void avisarSinClave()
{
    static bool avisado = false;
    if (avisado || !qEnvironmentVariableIsEmpty(KAVROCRYPT_KEY_VARIABLE))
        return;
    avisado = true;
    zv::log::warning(QStringLiteral("%1 no está definida: las contraseñas guardadas se cifran con la clave "
                                    "incorporada en la biblioteca, que no las protege")
                         .arg(QLatin1String(KAVROCRYPT_KEY_VARIABLE)));
}

bool isBase64Char(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' ||
           u == '/' || u == '=';
}

} // namespace

QString TKavroCrypt::LibraryPath()
{
    const QString& p = libraryPathOverride();
    if (!p.isEmpty())
        return p;
    return QDir(zv::os::moduleFolder()).filePath(QStringLiteral(KAVROCRYPT_LIBRARY_FILE));
}

void TKavroCrypt::SetLibraryPath(const QString& path)
{
    libraryPathOverride() = path;
}

QString TKavroCrypt::Encrypt(const QString& AClave)
{
    avisarSinClave();
    return callLibrary("Encrypt", AClave);
}
QString TKavroCrypt::Decrypt(const QString& AClave)
{
    avisarSinClave();
    return callLibrary("Decrypt", AClave);
}
QString TKavroCrypt::Md5(const QString& strData)
{
    return callLibrary("Md5", strData);
}
QString TKavroCrypt::EncodeBase64(const QString& strData)
{
    return callLibrary("EncodeBase64", strData);
}
QString TKavroCrypt::DecodeBase64(const QString& strData)
{
    return callLibrary("DecodeBase64", strData);
}

QString TKavroCrypt::Encode(const QString& AClave)
{
    constexpr qsizetype kLine = 76;
    const QString flat = QString::fromLatin1(AClave.toUtf8().toBase64());
    QString out;
    out.reserve(flat.size() + flat.size() / kLine * 2);
    for (qsizetype i = 0; i < flat.size(); i += kLine) {
        if (i > 0)
            out += QStringLiteral("\r\n");
        out += QStringView(flat).mid(i, kLine);
    }
    return out;
}

QString TKavroCrypt::Decode(const QString& AClave)
{
    QByteArray kept;
    kept.reserve(AClave.size());
    for (QChar c : AClave) {
        if (isBase64Char(c))
            kept += static_cast<char>(c.unicode());
    }
    const auto decoded = QByteArray::fromBase64Encoding(kept, QByteArray::AbortOnBase64DecodingErrors);
    // A lone digit in the last group carries fewer than 8 bits: nothing a Base64 writer produces.
    const qsizetype digits = kept.size() - kept.count('=');
    if (!decoded || digits % 4 == 1)
        throw EKavroCrypt(QStringLiteral("El texto no es Base64 válido"));
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(*decoded);
    if (utf8.hasError())
        throw EKavroCrypt(QStringLiteral("El texto decodificado no es UTF-8 válido"));
    return text;
}

QString TKavroCrypt::EncriptaXOR(const QString& cadena, const QString& clave)
{
    if (clave.isEmpty())
        throw EArgumentException(QStringLiteral("EncriptaXOR necesita una clave que no esté vacía"));
    const qsizetype n = clave.size();
    QString out(cadena.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < cadena.size(); ++i) {
        // Position i+1 of the text pairs with key position ((i+1) mod n) + 1, that is index (i+1) mod n.
        out[i] = QChar(static_cast<char16_t>(cadena[i].unicode() ^ clave[(i + 1) % n].unicode()));
    }
    return out;
}
