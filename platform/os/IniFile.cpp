/*
 * Reads and edits INI text while keeping the rest of the file's bytes untouched. fromBytes detects
 * the encoding (UTF-16 by its BOM, UTF-8 with or without a BOM, otherwise Windows-1252), notes the
 * newline style and the final newline, and keeps the raw lines. Every lookup classifies those
 * lines again on demand, and setValue edits or inserts single lines, so comments, blank lines and
 * spacing survive. IniFile loads the file afresh for each read, and loads, edits and saves the
 * whole document for each write.
 */
#include "platform/os/IniFile.h"

#include "platform/os/RegularFile.h"

#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace zv::os {

namespace {

// Bytes 0x80 to 0x9F of Windows-1252; the five unassigned ones map to the same code point, as Windows does.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Maps one byte to one QChar. Bytes below 0x80 and from 0xA0 up keep their own code point, and the
// 0x80 to 0x9F range goes through kCp1252High.
QString fromCp1252(QByteArrayView bytes)
{
    QString s(bytes.size(), Qt::Uninitialized);
    auto* out = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(char16_t(b));
    }
    return s;
}

// False when some character has no Windows-1252 byte.
bool toCp1252(const QString& s, QByteArray& out)
{
    // Reverses fromCp1252 one UTF-16 unit at a time, searching the 32 table entries when needed;
    // the entry's index plus 0x80 is the byte. Any unit that is not found fails the whole
    // conversion and leaves `out` partly filled.
    out.resize(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out[i] = static_cast<char>(c);
            continue;
        }
        qsizetype k = 0;
        while (k < 32 && kCp1252High[k] != c)
            ++k;
        if (k == 32)
            return false;
        out[i] = static_cast<char>(0x80 + k);
    }
    return true;
}

// Valid UTF-8 with at least one byte above 0x7F.
bool looksLikeUtf8(const QByteArray& bytes)
{
    // Pure ASCII reads the same either way, so it is not counted as UTF-8. Only text with a high
    // byte is handed to the decoder.
    bool high = false;
    for (char c : bytes)
        high = high || static_cast<unsigned char>(c) >= 0x80;
    if (!high)
        return false;
    QStringDecoder dec(QStringConverter::Utf8,
                       QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QString decoded = dec(bytes);
    return !dec.hasError();
}

enum class LineKind { Other, Section, Key };

struct Line {
    LineKind kind = LineKind::Other;
    QString name;
    QString value;
};

// Classifies a trimmed line. Blank lines and ';' lines are Other. A '[' up to the first ']' is a
// Section. Otherwise the line splits at the first '=', so values may contain '='. Trimming also
// drops the kept CR: '  Ancho = 10 \r' gives key 'Ancho' with value '10'.
Line classify(const QString& raw)
{
    const QString t = raw.trimmed();
    if (t.isEmpty() || t.startsWith(u';'))
        return {};
    if (t.startsWith(u'[')) {
        const auto close = t.indexOf(u']');
        if (close < 0)
            return {};
        return {LineKind::Section, t.mid(1, close - 1).trimmed(), {}};
    }
    const auto eq = t.indexOf(u'=');
    if (eq <= 0)
        return {};
    Line l{LineKind::Key, t.left(eq).trimmed(), t.mid(eq + 1).trimmed()};
    if (l.name.isEmpty())
        return {};
    return l;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Names compare without case: the first spelling of a name is the one listed.
void addOnce(QStringList& names, const QString& name)
{
    for (const auto& n : names)
        if (sameName(n, name))
            return;
    names << name;
}

bool hasLineBreak(const QString& s)
{
    return s.contains(u'\n') || s.contains(u'\r');
}

constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

} // namespace

IniDocument IniDocument::fromBytes(const QByteArray& bytes)
{
    IniDocument doc;
    QString text;
    // UTF-16 is recognised only by its BOM, which is stripped before decoding and written back by
    // toBytes.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool le = bytes.startsWith("\xFF\xFE");
        doc.encoding_ = le ? Encoding::Utf16LE : Encoding::Utf16BE;
        QStringDecoder dec(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        text = dec(bytes.mid(2));
    } else {
        doc.bom_ = bytes.startsWith("\xEF\xBB\xBF");
        const QByteArray body = doc.bom_ ? bytes.mid(3) : bytes;
        QStringDecoder dec(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        text = dec(body);
        doc.encoding_ = doc.bom_ ? Encoding::Utf8Bom : Encoding::Utf8;
        // Any invalid UTF-8 switches the whole file to Windows-1252, which decodes every byte, so
        // loading never fails on the encoding. A UTF-8 BOM is still remembered.
        if (dec.hasError()) {
            doc.encoding_ = Encoding::Windows1252;
            text = fromCp1252(body);
        }
    }

    if (text.isEmpty())
        return doc;
    // One CRLF anywhere gives new lines a CR. For example, 'a=1\r\nb=2\n' splits into 'a=1\r' and
    // 'b=2'.
    doc.newline_ = text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    doc.finalNewline_ = text.endsWith(u'\n');
    // Each line keeps its own CR, so a file with mixed line ends is written back byte for byte.
    doc.lines_ = text.split(u'\n');
    // split leaves an empty last element after a trailing '\n'. It is dropped here, and toBytes
    // adds the newline back, so the round trip stays exact.
    if (doc.finalNewline_)
        doc.lines_.removeLast();
    return doc;
}

QByteArray IniDocument::toBytes() const
{
    QString text = lines_.join(u'\n');
    if (finalNewline_ && !lines_.isEmpty())
        text += u'\n';
    const QByteArray bom = bom_ ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    switch (encoding_) {
    case Encoding::Utf8:
    case Encoding::Utf8Bom:
        return bom + text.toUtf8();
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        const bool le = encoding_ == Encoding::Utf16LE;
        QStringEncoder enc(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        return QByteArray(le ? "\xFF\xFE" : "\xFE\xFF") + QByteArray(enc(text));
    }
    case Encoding::Windows1252: {
        QByteArray out;
        // Bytes that would now read as valid UTF-8 would be taken for UTF-8 next time: write UTF-8 then.
        if (toCp1252(text, out) && !looksLikeUtf8(out))
            return bom + out;
        return bom + text.toUtf8();
    }
    }
    return bom + text.toUtf8();
}

// Searches line by line on every call and returns the first section whose name matches without
// case. If a file has two '[a]' sections, only the first is ever read or written.
int IniDocument::findSection(const QString& section) const
{
    const QString name = section.trimmed();
    for (int i = 0; i < lines_.size(); ++i) {
        const Line l = classify(lines_[i]);
        if (l.kind == LineKind::Section && sameName(l.name, name))
            return i;
    }
    return -1;
}

// Scans only until the next section header and returns the first matching key; -1 when the section
// or the lines run out.
int IniDocument::findKey(int sectionLine, const QString& key) const
{
    const QString name = key.trimmed();
    for (int i = sectionLine + 1; i < lines_.size(); ++i) {
        const Line l = classify(lines_[i]);
        if (l.kind == LineKind::Section)
            break;
        if (l.kind == LineKind::Key && sameName(l.name, name))
            return i;
    }
    return -1;
}

QString IniDocument::value(const QString& section, const QString& key) const
{
    const int s = findSection(section);
    if (s < 0)
        return {};
    const int k = findKey(s, key);
    if (k < 0)
        return {};
    // A null parsed value is replaced by an empty, non-null string, so a key that is present never
    // reads as missing. readString and valueExists rely on that.
    QString v = classify(lines_[k]).value;
    if (v.isNull())
        v = QLatin1String("");
    return v;
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    // Names are trimmed, then refused if they would not read back the same: a ']' ends a header
    // early, an '=' would split a key, and a leading ';' or '[' would make the line a comment or a
    // header.
    if (s.isEmpty() || hasLineBreak(s) || s.contains(u']'))
        throw IniError(
            QStringLiteral("Nombre de sección no válido para un archivo INI: \"%1\"").arg(section));
    if (k.isEmpty() || hasLineBreak(k) || k.contains(u'=') || k.startsWith(u';') || k.startsWith(u'['))
        throw IniError(QStringLiteral("Nombre de clave no válido para un archivo INI: \"%1\"").arg(key));
    // The value is written as given, but classify trims on reading, so surrounding spaces do not
    // survive a round trip.
    if (hasLineBreak(value))
        throw IniError(
            QStringLiteral("El valor de %1/%2 contiene saltos de línea y no cabe en un archivo INI")
                .arg(s, k));

    // The new line carries the document's CR itself, because lines_ is joined with a bare '\n'.
    const QString cr = newline_.size() == 2 ? QStringLiteral("\r") : QString();
    const QString line = k + u'=' + value + cr;
    const int sl = findSection(s);
    if (sl < 0) {
        lines_ << (u'[' + s + u']' + cr) << line;
        return;
    }
    const int kl = findKey(sl, k);
    if (kl >= 0) {
        const bool hadCr = lines_[kl].endsWith(u'\r');
        // The key keeps its existing spelling and CR, but any spacing around '=' is rewritten as
        // 'name=value'.
        lines_[kl] = classify(lines_[kl]).name + u'=' + value + (hadCr ? QStringLiteral("\r") : QString());
        return;
    }
    // New key: after the last non-blank line of the section, so blank lines before the next section stay.
    int insertAt = sl + 1;
    for (int i = sl + 1; i < lines_.size(); ++i) {
        if (classify(lines_[i]).kind == LineKind::Section)
            break;
        if (!lines_[i].trimmed().isEmpty())
            insertAt = i + 1;
    }
    // For example, with the lines '[a]', 'x=1', '' and '[b]', insertAt ends at 2: the new key goes
    // after 'x=1', and the blank line stays before '[b]'.
    lines_.insert(insertAt, line);
}

QStringList IniDocument::sections() const
{
    QStringList out;
    for (const auto& raw : lines_) {
        const Line l = classify(raw);
        if (l.kind == LineKind::Section)
            addOnce(out, l.name);
    }
    return out;
}

QStringList IniDocument::keys(const QString& section) const
{
    QStringList out;
    const int s = findSection(section);
    if (s < 0)
        return out;
    for (int i = s + 1; i < lines_.size(); ++i) {
        const Line l = classify(lines_[i]);
        if (l.kind == LineKind::Section)
            break;
        if (l.kind == LineKind::Key)
            addOnce(out, l.name);
    }
    return out;
}

bool IniDocument::hasSection(const QString& section) const
{
    return findSection(section) >= 0;
}

IniFile::IniFile(QString fileName) : fileName_(std::move(fileName)) {}

// readRegularFile receives a context name for its messages and a limit of 16*1024*1024 bytes (16
// MiB). Any refusal other than Missing becomes an IniError with the same message.
IniDocument IniFile::load() const
{
    try {
        return IniDocument::fromBytes(
            readRegularFile(fileName_, {QStringLiteral("el archivo de configuración"), kMaxFileSize}));
    } catch (const FileRefused& e) {
        // A file that is not there reads as an empty one; anything else in its place is said.
        if (e.problem() == FileProblem::Missing)
            return {};
        throw IniError(e.message());
    }
}

void IniFile::save(const IniDocument& doc)
{
    QSaveFile f(fileName_);
    // Through a temporary file and a rename, so a failed write never leaves half a file; straight into the
    // file when its folder does not let us create the temporary one.
    f.setDirectWriteFallback(true);
    const QByteArray bytes = doc.toBytes();
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw IniError(QStringLiteral("No se puede escribir el archivo de configuración %1: %2")
                           .arg(fileName_, f.errorString()));
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const QString v = load().value(section, key);
    // A null value means the section or key is missing. An empty value is a real value and is
    // returned instead of the default.
    return v.isNull() ? defaultValue : v;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    IniDocument doc = load();
    doc.setValue(section, key, value);
    save(doc);
}

qint64 IniFile::readInteger(const QString& section, const QString& key, qint64 defaultValue) const
{
    const QString v = load().value(section, key);
    if (v.isNull())
        return defaultValue;
    bool ok = false;
    qint64 n = 0;
    // '$1F' and '0x1F' (x in any case) both read as hex 31; anything else is read as decimal.
    // Trailing text or overflow makes toLongLong fail, so '12abc' gives the default.
    if (v.startsWith(u'$'))
        n = v.mid(1).toLongLong(&ok, 16);
    else if (v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        n = v.mid(2).toLongLong(&ok, 16);
    else
        n = v.toLongLong(&ok, 10);
    return ok ? n : defaultValue;
}

void IniFile::writeInteger(const QString& section, const QString& key, qint64 value)
{
    writeString(section, key, QString::number(value));
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    // Any non-zero integer reads as true. Text that is not a number falls back to the default, so
    // 'yes' gives defaultValue.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList IniFile::readSections() const
{
    return load().sections();
}

QStringList IniFile::readSection(const QString& section) const
{
    return load().keys(section);
}

bool IniFile::sectionExists(const QString& section) const
{
    return load().hasSection(section);
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return !load().value(section, key).isNull();
}

} // namespace zv::os
