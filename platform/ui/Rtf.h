#pragma once
#include <QString>

class QTextDocument;

// Rich text is stored as RTF so the rest of the ERP can read it. This converter maps a small, documented
// subset of RTF 1.x to and from QTextDocument.
//
// Written (toRtf):
//   {\rtf1\ansi\ansicpg1252\deff0\uc1 {\fonttbl ...}{\colortbl ...} ...}
//   - font table: \f0 is the document's default family, then every other family used, \fcharset0;
//   - colour table: entry 0 is "auto", then every text and highlight colour used;
//   - one \pard ... \par per block (an empty document still has one), alignment \ql \qc \qr \qj;
//   - character runs: \b \i \ul \strike (each with its 0 form to switch off), \fN, \fsN (half points),
//     \cfN, \highlightN; only the changes between runs are written;
//   - bullets use the paragraph-numbering form that both common word processors read, and whose
//     \pntext fallback shows the bullet even in readers that know no lists:
//       {\pntext\f0\'95\tab}{\*\pn\pnlvlblt\pnf0\pnindent0{\pntxtb\'95}}\fi-360\li720
//     numbered lists (pasted from elsewhere) use \pnlvlbody with \pndec \pnlcltr \pnucltr \pnlcrm \pnucrm;
//   - line break (U+2028) \line, tab \tab, no-break space \~, \ { } escaped;
//   - other characters outside ASCII as \uN followed by the cp1252 byte \'hh, or "?" when cp1252 has none.
//
// Read (fromRtf), tolerant of what common writers emit:
//   - everything written above, plus \plain, \pard, \sect and \row as paragraph ends, \cell as a tab,
//     \ulnone and the other underline kinds, \cbN/\chcbpatN as highlight, \deffN, \ucN, \uN (negative
//     and surrogate pairs), \'hh in the font's charset or the document's \ansicpgN (cp1252 when unknown),
//     \binN, control symbols \~ \_ \- \\ \{ \}, and the typographic words (\emdash, \lquote, \bullet ...);
//   - lists: \pnlvlblt or \lsN whose \listtext holds no letter or digit become a bullet list, \pnlvlbody a
//     numbered one; any other \pntext/\listtext is kept as plain text at the start of the paragraph;
//   - skipped: {\* ...} destinations (except \pn), \stylesheet, \info, \pict, \object, headers, footers,
//     footnotes, list tables and unknown control words. Indents, spacing, tables and pictures are not kept.
//   - control characters (but tab) and object marks are dropped, here and in plain text, since RTF cannot
//     hold them as text;
//   - text that does not start with "{\rtf" loads as plain text. Malformed input loads what can be read:
//     unbalanced braces, truncated words and huge numbers are tolerated, nesting is bounded and nothing
//     recurses; text after the document's closing brace is ignored.
namespace zv::ui {

// True when the text is RTF (starts with "{\rtf", leading white space allowed).
bool isRtf(const QString& text);

QString toRtf(const QTextDocument& doc);

// Replaces the document's content with the text: RTF when isRtf(), plain text otherwise. The undo history
// is cleared, as after QTextDocument::setPlainText().
void fromRtf(const QString& text, QTextDocument& doc);

} // namespace zv::ui
