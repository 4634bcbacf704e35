#pragma once
// C interface of the crypto library libKavroCrypt.so.
//
// Both sides include this file: the library defines these functions, the module reads their types from it
// when it loads them, so a signature that drifts fails to compile.
//
// Every export but KavroCryptFree takes one NUL-terminated UTF-8 text and hands back, in *output, a
// text allocated by the library that the caller must release with KavroCryptFree. On success the return value
// is KAVROCRYPT_OK and *output holds the result; otherwise the return value is one of the error codes below
// and *output holds the error message (UTF-8). No exception leaves the library.
//
// The cipher key of Encrypt/Decrypt is the UTF-8 text of the environment variable KAVROCRYPT_KEY, hashed with
// SHA-256; when the variable is missing or empty, the library's built-in key is used. Every workstation that
// shares enciphered INI values must use the same key.

#ifdef __cplusplus
extern "C" {
#endif

enum {
    KAVROCRYPT_OK = 0,
    KAVROCRYPT_INVALID_ARGUMENT = 1, // a null pointer
    KAVROCRYPT_INVALID_INPUT = 2, // text that is not UTF-8, not Base64 or not an enciphered text of this key
    KAVROCRYPT_INTERNAL = 3       // the cipher library or memory failed
};

#define KAVROCRYPT_EXPORT __attribute__((visibility("default")))

KAVROCRYPT_EXPORT int Encrypt(const char* input, char** output);
KAVROCRYPT_EXPORT int Decrypt(const char* input, char** output);
KAVROCRYPT_EXPORT int Md5(const char* input, char** output);
KAVROCRYPT_EXPORT int EncodeBase64(const char* input, char** output);
KAVROCRYPT_EXPORT int DecodeBase64(const char* input, char** output);
KAVROCRYPT_EXPORT void KavroCryptFree(char* text);

#ifdef __cplusplus
}
#endif

#define KAVROCRYPT_KEY_VARIABLE "KAVROCRYPT_KEY"
#define KAVROCRYPT_FREE_EXPORT "KavroCryptFree"
#define KAVROCRYPT_LIBRARY_FILE "libKavroCrypt.so"
