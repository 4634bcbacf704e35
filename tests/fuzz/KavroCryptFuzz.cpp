// Any text through the crypto library's exports: a result or an error code with a message, never a crash;
// whatever decodes or deciphers must encode or encipher back to the same text.
#include "peerapi/KavroCryptApi.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_kavrocrypt: %s\n", what);
        std::abort();
    }
}

// Runs one export; true with its result, false with its error message.
bool run(decltype(&Encrypt) fn, const std::string& in, std::string& out)
{
    char* text = nullptr;
    const int code = fn(in.c_str(), &text);
    check(text != nullptr, "no text handed back");
    out = text;
    KavroCryptFree(text);
    if (code != KAVROCRYPT_OK)
        check(!out.empty(), "an error without a message");
    return code == KAVROCRYPT_OK;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string in(reinterpret_cast<const char*>(data), size);
    const std::string text = in.substr(0, in.find('\0'));
    std::string out, back, again;

    if (run(DecodeBase64, text, out)) {
        check(run(EncodeBase64, out, back), "decoded text does not encode");
        check(run(DecodeBase64, back, again) && again == out, "Base64 round trip differs");
    }
    if (run(Decrypt, text, out)) {
        check(run(Encrypt, out, back), "deciphered text does not encipher");
        check(run(Decrypt, back, again) && again == out, "cipher round trip differs");
    }
    if (run(Md5, text, out))
        check(out.size() == 32, "MD5 text is not 32 hex digits");
    return 0;
}
