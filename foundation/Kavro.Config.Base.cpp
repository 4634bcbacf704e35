/*
 * Builds the INI file object for the given path and keeps that path.
 */
#include "foundation/Kavro.Config.Base.h"

TKvoConfigBase::TKvoConfigBase(const QString& AArchivo)
    : FINIConfig(std::make_unique<zv::os::IniFile>(AArchivo)), FArchivo(AArchivo)
{
}

TKvoConfigBase::~TKvoConfigBase() = default;
