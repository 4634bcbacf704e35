/*
 * Replaces SQLite's like function, with and without ESCAPE, by one that folds case past ASCII. The
 * pattern and the text are decoded from UTF-8 into code points and folded. The pattern is compiled
 * into tokens in which % and _ become values above the Unicode range. A "%literal%" pattern is
 * matched by a plain byte search of the folded text; any other pattern goes through a wildcard
 * matcher. likeFunction keeps the compiled pattern as SQLite auxdata, while likeMatches compiles
 * it anew on each call.
 */
#include "platform/data/SqliteLike.h"

#include <QChar>

#include <sqlite3.h>

#include <cstring>
#include <string>
#include <vector>

namespace zv::data {

namespace {

// Both lie just past the last code point 0x10FFFF, so no decoded or folded character can equal
// them.
constexpr char32_t kMany = 0x110000; // %
constexpr char32_t kOne = 0x110001;  // _

// One code point; a byte that starts no valid sequence stands for itself.
char32_t decode(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char b = *p++;
    if (b < 0x80)
        return b;
    // A lead byte 0xF0 and up takes three continuation bytes, 0xE0 two and 0xC0 one; a stray
    // 0x80–0xBF gets none. For example, C3 A9 gives 0x03, and (0x03 << 6) | 0x29 = 0xE9. On any
    // failure only the lead byte is consumed.
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t c = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : b & 0x1F;
    if (extra == 0 || end - p < extra)
        return b;
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return b;
        c = (c << 6) | (p[i] & 0x3F);
    }
    p += extra;
    return c;
}

inline char32_t fold(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    // Latin-1 capitals, the Spanish ones among them: one step from their small letter.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    // The other Latin-1 code points, ß among them, are kept as they are.
    if (c < 0x100)
        return c;
    return QChar::toCaseFolded(c);
}

void encode(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The folded text as UTF-8: ASCII, the common case, byte by byte.
void foldText(QByteArrayView text, std::string& out)
{
    out.clear();
    out.reserve(size_t(text.size()));
    auto p = reinterpret_cast<const unsigned char*>(text.data());
    const auto end = p + text.size();
    while (p < end) {
        // This matches fold() for ASCII without calling decode and encode.
        if (*p < 0x80) {
            const unsigned char b = *p++;
            out += char(b >= 'A' && b <= 'Z' ? b + 32 : b);
        } else {
            encode(fold(decode(p, end)), out);
        }
    }
}

struct Compiled {
    std::vector<char32_t> tokens;
    char32_t escape = 0;
    // "%literal%" with nothing else: a plain search of the folded literal.
    bool contains = false;
    std::string literal;
};

Compiled compile(QByteArrayView pattern, char32_t escape)
{
    Compiled c;
    c.escape = escape;
    auto p = reinterpret_cast<const unsigned char*>(pattern.data());
    const auto end = p + pattern.size();
    while (p < end) {
        char32_t ch = decode(p, end);
        // An escape makes the next character literal, even % or _, so its folded value is stored.
        // An escape at the very end of the pattern falls through to the branches below.
        if (escape && ch == escape && p < end) {
            c.tokens.push_back(fold(decode(p, end)));
        } else if (ch == U'%') {
            // Runs of % collapse: "%%ab%" gives [many, a, b, many], which is a contains pattern
            // with the literal "ab".
            if (c.tokens.empty() || c.tokens.back() != kMany)
                c.tokens.push_back(kMany);
        } else if (ch == U'_') {
            c.tokens.push_back(kOne);
        } else {
            c.tokens.push_back(fold(ch));
        }
    }
    const size_t n = c.tokens.size();
    // An escaped % in the middle is stored as 0x25, not kMany, so it stays in the literal and is
    // searched for as written.
    c.contains = n >= 2 && c.tokens.front() == kMany && c.tokens.back() == kMany;
    for (size_t i = 1; c.contains && i + 1 < n; ++i) {
        if (c.tokens[i] == kMany || c.tokens[i] == kOne)
            c.contains = false;
        else
            encode(c.tokens[i], c.literal);
    }
    return c;
}

bool matchTokens(const std::vector<char32_t>& pat, QByteArrayView text)
{
    // The buffer is reused between rows to avoid an allocation per call, and it is kept per
    // thread.
    thread_local std::vector<char32_t> t;
    t.clear();
    auto p = reinterpret_cast<const unsigned char*>(text.data());
    const auto end = p + text.size();
    while (p < end)
        t.push_back(fold(decode(p, end)));
    // Wildcard match, going back only to the last '%'.
    size_t i = 0, j = 0, star = SIZE_MAX, mark = 0;
    const size_t n = t.size(), m = pat.size();
    while (i < n) {
        if (j < m && pat[j] != kMany && (pat[j] == kOne || pat[j] == t[i])) {
            ++i;
            ++j;
        } else if (j < m && pat[j] == kMany) {
            // The position of the last % and the text position are remembered, so a later mismatch
            // can resume from them.
            star = j++;
            mark = i;
        } else if (star != SIZE_MAX) {
            // On a mismatch, the last % swallows one more text character and matching restarts
            // just after it.
            j = star + 1;
            i = ++mark;
        } else {
            return false;
        }
    }
    // Trailing % tokens match the empty rest of the text.
    while (j < m && pat[j] == kMany)
        ++j;
    return j == m;
}

bool matchCompiled(const Compiled& c, QByteArrayView text)
{
    if (c.contains) {
        if (c.literal.empty())
            return true;
        thread_local std::string folded;
        foldText(text, folded);
        return memmem(folded.data(), folded.size(), c.literal.data(), c.literal.size()) != nullptr;
    }
    return matchTokens(c.tokens, text);
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // SQLite calls like(pattern, text) for "text LIKE pattern", so the pattern comes first.
    const auto* pattern = sqlite3_value_text(argv[0]);
    const auto* text = sqlite3_value_text(argv[1]);
    if (!pattern || !text)
        return; // NULL, as the built-in LIKE gives
    char32_t escape = 0;
    if (argc == 3) {
        const auto* e = sqlite3_value_text(argv[2]);
        if (!e)
            return;
        // The escape must decode to exactly one code point; an empty or longer value is an error.
        const int bytes = sqlite3_value_bytes(argv[2]);
        const unsigned char* p = e;
        escape = bytes > 0 ? decode(p, e + bytes) : 0;
        if (bytes == 0 || p != e + bytes) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    const QByteArrayView patternView(reinterpret_cast<const char*>(pattern), sqlite3_value_bytes(argv[0]));
    const QByteArrayView textView(reinterpret_cast<const char*>(text), sqlite3_value_bytes(argv[1]));
    // The pattern is compiled once per statement while it stays the same.
    auto* kept = static_cast<Compiled*>(sqlite3_get_auxdata(ctx, 0));
    if (kept && kept->escape == escape) {
        sqlite3_result_int(ctx, matchCompiled(*kept, textView) ? 1 : 0);
        return;
    }
    auto* fresh = new Compiled(compile(patternView, escape));
    // The result is taken first because sqlite3_set_auxdata may free fresh before it returns.
    sqlite3_result_int(ctx, matchCompiled(*fresh, textView) ? 1 : 0);
    sqlite3_set_auxdata(ctx, 0, fresh, [](void* p) { delete static_cast<Compiled*>(p); });
}

} // namespace

bool likeMatches(QByteArrayView pattern, QByteArrayView text, char32_t escape)
{
    return matchCompiled(compile(pattern, escape), text);
}

bool installLike(sqlite3* db)
{
    // Both arities are registered so that the function serves plain LIKE and LIKE with ESCAPE. The
    // result is false if either registration fails, even if the first one succeeded.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    return sqlite3_create_function_v2(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr,
                                      nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr,
                                      nullptr) == SQLITE_OK;
}

} // namespace zv::data
