#pragma once
#include "platform/os/Error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zv::os {

// An INI file that cannot be read or written, or a name or value that cannot be stored in one.
class IniError : public zv::Exception {
public:
    explicit IniError(QString message) : zv::Exception(std::move(message), "EIniFileException") {}
};

// The text of an INI file, kept line by line so that a change touches one line and leaves every other line,
// comment and blank where it was.
//
// Section and key names compare without regard to case; the first occurrence of a section or key wins. Values
// are taken raw: only the blanks around them are dropped, no quotes, escapes or inline comments are
// interpreted. Lines starting with ';' are comments. Bytes are read as UTF-8 (with or without a byte-order
// mark) or UTF-16 with a byte-order mark; anything else is taken as Windows-1252, the encoding of files
// written on Windows. A file is written back in the encoding it was read in, or as UTF-8 when a new text does
// not fit Windows-1252.
class IniDocument {
public:
    enum class Encoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows1252 };

    IniDocument() = default;
    static IniDocument fromBytes(const QByteArray& bytes);
    QByteArray toBytes() const;

    Encoding encoding() const { return encoding_; }

    // Null QString when the section or key is missing.
    QString value(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);

    QStringList sections() const;
    QStringList keys(const QString& section) const;
    bool hasSection(const QString& section) const;

private:
    int findSection(const QString& section) const;
    int findKey(int sectionLine, const QString& key) const;

    QStringList lines_;
    QString newline_ = QStringLiteral("\n");
    bool finalNewline_ = true;
    Encoding encoding_ = Encoding::Utf8;
    bool bom_ = false;
};

// An INI file on disk. Every read looks at the file as it is now, and every write reaches the file at once,
// so two objects (or two programs) on the same file see each other's changes.
// A missing file reads as empty; a file that exists but cannot be read, or cannot be written, raises
// IniError.
class IniFile {
public:
    explicit IniFile(QString fileName);

    const QString& fileName() const { return fileName_; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    void writeString(const QString& section, const QString& key, const QString& value);
    // Decimal, or hexadecimal with "$" or "0x"; anything else gives the default.
    qint64 readInteger(const QString& section, const QString& key, qint64 defaultValue) const;
    void writeInteger(const QString& section, const QString& key, qint64 value);
    // Any non-zero integer is true; writes "1" or "0".
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    void writeBool(const QString& section, const QString& key, bool value);

    QStringList readSections() const;
    QStringList readSection(const QString& section) const;
    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;

private:
    IniDocument load() const;
    void save(const IniDocument& doc);

    QString fileName_;
};

} // namespace zv::os
