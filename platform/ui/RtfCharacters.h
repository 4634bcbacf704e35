#pragma once
// What the RTF reader and writer share: the characters a note cannot hold, the code pages of stored texts
// and the size limits. The format itself is described in Rtf.h.
#include <QString>

namespace zv::ui::rtf {

constexpr char16_t kLineSeparator = 0x2028;
constexpr int kDefaultHalfPoints = 24; // RTF's default size when a text gives no \fs
constexpr int kMaxHalfPoints = 3276;
constexpr int kCp1252 = 1252;

// A run's character formatting as the RTF words set it; font, color and highlight index the document's
// tables.
struct CharFormat {
    int font = 0;
    int halfPoints = kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int color = 0;
    int highlight = 0;
    bool operator==(const CharFormat&) const = default;
};

// Control characters, block separators and object or frame marks carry no text a note can show; the
// reader drops them so they cannot split the document behind its back, and the writer never sees them.
inline bool isDropped(char16_t c)
{
    return (c < 0x20 && c != u'\t') || c == 0x2029 || c == 0xFFFC || c == 0xFDD0 || c == 0xFDD1;
}

// A family name as the font table can hold it: no ';' (the entry's end) and no control characters.
QString cleanFontName(const QString& name);

// A cp1252 byte as a character; unassigned bytes read as U+FFFD.
char16_t fromCp1252(unsigned char b);
// The cp1252 byte of a character, or -1 when the code page has none.
int toCp1252(char16_t c);
// The code page a font's \fcharsetN names, or 0 for the document's own.
int codepageOfCharset(int charset);
// The codec name of a code page, or null when Qt is not asked for it.
const char* codecName(int codepage);

} // namespace zv::ui::rtf
