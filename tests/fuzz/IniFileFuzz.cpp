// Any bytes as an INI file: reading never fails, an untouched file writes back byte for byte, and a write
// changes the one value it names and nothing else.
#include "platform/os/IniFile.h"

#include <QHash>
#include <QStringDecoder>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using zv::os::IniDocument;
using zv::os::IniError;

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_ini: %s\n", what);
        std::abort();
    }
}

using Values = QHash<QString, QString>;

Values allValues(const IniDocument& doc)
{
    Values v;
    for (const QString& s : doc.sections()) {
        for (const QString& k : doc.keys(s)) {
            const QString value = doc.value(s, k);
            check(!value.isNull(), "a listed key has no value");
            v.insert(s.toLower() + u'\x1F' + k.toLower(), value);
        }
    }
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // What to write comes first, up to the first 0x01 byte: section, key and value split by 0x02.
    const QByteArray all(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto cut = all.indexOf('\x01');
    const QByteArray command = cut < 0 ? QByteArray() : all.left(cut);
    const QByteArray file = cut < 0 ? all : all.mid(cut + 1);

    IniDocument doc = IniDocument::fromBytes(file);
    const bool lossless =
        doc.encoding() != IniDocument::Encoding::Utf16LE && doc.encoding() != IniDocument::Encoding::Utf16BE;
    if (lossless)
        check(doc.toBytes() == file, "an untouched file changed when written back");
    const Values before = allValues(doc);

    const QList<QByteArray> parts = command.split('\x02');
    if (parts.size() != 3 || !lossless)
        return 0;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString section = utf8(parts[0]);
    const QString key = utf8(parts[1]);
    const QString value = utf8(parts[2]);
    if (utf8.hasError())
        return 0;
    try {
        doc.setValue(section, key, value);
    } catch (const IniError&) {
        return 0;
    }

    const IniDocument again = IniDocument::fromBytes(doc.toBytes());
    check(again.value(section, key) == value.trimmed(), "the written value does not read back");
    Values expected = before;
    expected.insert(section.trimmed().toLower() + u'\x1F' + key.trimmed().toLower(), value.trimmed());
    check(allValues(again) == expected, "a write changed another value");
    return 0;
}
