/*
 * Character and code page helpers for the RTF reader and writer: cp1252 conversion both ways,
 * cleaning family names for the font table, and mapping a font's \fcharsetN to a code page and a
 * code page to the codec name Qt's decoders take.
 */
#include "platform/ui/RtfCharacters.h"

namespace zv::ui::rtf {

namespace {

// cp1252 from 0x80 to 0x9F; the rest of the code page is Latin-1. Unassigned bytes read as U+FFFD.
constexpr char16_t kCp1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

} // namespace

char16_t fromCp1252(unsigned char b)
{
    // Only bytes 0x80 to 0x9F differ from Latin-1; byte b in that range reads entry b - 0x80.
    return b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b);
}

int toCp1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    // Entry i stands for byte 0x80 + i; U+FFFD is never matched, so an unassigned byte is never
    // produced.
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c && c != 0xFFFD)
            return 0x80 + i;
    return -1;
}

QString cleanFontName(const QString& name)
{
    QString clean = name;
    // A ';' would end the table entry early; trimming comes after removal, so spaces left next to
    // removed characters go too.
    clean.removeIf([](QChar c) { return c == u';' || c.unicode() < 0x20 || isDropped(c.unicode()); });
    return clean.trimmed();
}

int codepageOfCharset(int charset)
{
    switch (charset) {
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    // Charset 0 and unlisted charsets give 0, so the document's \ansicpgN applies.
    default:
        return 0;
    }
}

const char* codecName(int codepage)
{
    switch (codepage) {
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 874:
        return "windows-874";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 1250:
        return "windows-1250";
    case 1251:
        return "windows-1251";
    case 1253:
        return "windows-1253";
    case 1254:
        return "windows-1254";
    case 1255:
        return "windows-1255";
    case 1256:
        return "windows-1256";
    case 1257:
        return "windows-1257";
    case 1258:
        return "windows-1258";
    case 10000:
        return "macintosh";
    case 65001:
        return "UTF-8";
    // cp1252 is not listed; the reader then decodes its bytes through fromCp1252 instead of a Qt
    // decoder.
    default:
        return nullptr;
    }
}

} // namespace zv::ui::rtf
