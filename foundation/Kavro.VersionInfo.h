#pragma once
#include "platform/os/Error.h"

#include <QString>

#include <cstdint>

// A file whose version cannot be read: missing, unreadable, or without a version resource.
ZV_DECLARE_EXCEPTION(EKavroFileVersion, zv::Exception);

struct TFileVersion {
    std::uint16_t Major = 0;
    std::uint16_t Minor = 0;
    std::uint16_t Release = 0;
    std::uint16_t Build = 0;
};

// Version number and link date of a Windows executable image (PE), read from the file's bytes so it
// works on any system. Linux executables carry no version resource: reading one raises, and its link
// date is the empty date.
class TKavroFileVersion {
public:
    TKavroFileVersion() = default;
    // Reads the version at once, so a file without one makes the constructor raise.
    explicit TKavroFileVersion(const QString& AFileName);

    const QString& FileName() const { return FFileName; }
    // Stores the name and reads the version again, also when the name is the same.
    void SetFileName(const QString& AFileName);

    const TFileVersion& FileVersion() const { return FFileVersion; }
    const QString& Prefijo() const { return FPrefijo; }
    void SetPrefijo(const QString& v) { FPrefijo = v; }
    const QString& Sufijo() const { return FSufijo; }
    void SetSufijo(const QString& v) { FSufijo = v; }

    // Prefix, the four numbers, one blank, suffix; the blank stays when the suffix is empty.
    QString Version() const;

    // Reads the fixed version information of FileName. A version resource without the fixed block
    // keeps the numbers read before; a failure raises and keeps them too.
    void Actualizar();

    // Link date of the image as "dd-mmmm-yyyy" with Spanish month names; a file that is not an image
    // gives the empty date, 29-diciembre-1899. Raises when the file cannot be read.
    QString FechaEXE() const;

private:
    QString FFileName;
    TFileVersion FFileVersion;
    QString FPrefijo;
    QString FSufijo;
};
