#pragma once
#include "platform/os/Error.h"

#include <QString>

// The crypto library failed on the text it was given (not Base64, altered cipher text, ...).
ZV_DECLARE_EXCEPTION(EKavroCrypt, zv::Exception);
// An argument the operation cannot work with (an empty XOR key).
ZV_DECLARE_EXCEPTION(EArgumentException, zv::Exception);

// The one door to the crypto library and to two small text transforms. Never instantiated.
//
// Encrypt, Decrypt, Md5, EncodeBase64 and DecodeBase64 load libKavroCrypt.so from the module's own folder for
// every call and release it afterwards; a library that is missing or lacks the export raises
// zv::os::LibraryError, a failure inside the library raises EKavroCrypt.
class TKavroCrypt {
public:
    TKavroCrypt() = delete;

    static QString Encrypt(const QString& AClave);
    static QString Decrypt(const QString& AClave);
    static QString Md5(const QString& strData);
    static QString EncodeBase64(const QString& strData);
    static QString DecodeBase64(const QString& strData);

    // Base64 of the UTF-8 bytes, in lines of 76 characters joined by CR LF.
    static QString Encode(const QString& AClave);
    // Skips every character outside the Base64 alphabet; raises EKavroCrypt when what is left is not Base64
    // or does not decode to UTF-8.
    static QString Decode(const QString& AClave);
    // Character-wise XOR of the UTF-16 code units; text position i (from 1) pairs with key position
    // (i mod length) + 1. Applying it twice with the same key gives the text back. An empty key raises
    // EArgumentException.
    static QString EncriptaXOR(const QString& cadena, const QString& clave);

    // Absolute path of the library the exports are loaded from; by default libKavroCrypt.so beside the
    // module.
    static QString LibraryPath();
    // Points the facade at another file (tests); an empty path restores the default.
    static void SetLibraryPath(const QString& path);
};
