#pragma once
#include "platform/os/IniFile.h"

#include <QString>

#include <memory>

// Owner of the INI file object that the configuration store and the connection data read and write.
class TKvoConfigBase {
public:
    // The file need not exist.
    explicit TKvoConfigBase(const QString& AArchivo);
    virtual ~TKvoConfigBase();
    TKvoConfigBase(const TKvoConfigBase&) = delete;
    TKvoConfigBase& operator=(const TKvoConfigBase&) = delete;

    zv::os::IniFile& INIConfig() const { return *FINIConfig; }
    const QString& Archivo() const { return FArchivo; }

protected:
    std::unique_ptr<zv::os::IniFile> FINIConfig;
    QString FArchivo;
};
