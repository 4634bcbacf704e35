/*
 * Implements the audit log's Agregar overloads. Each shorter form fills a missing user with 0, a
 * missing date with the current time and the error flag with false, then forwards to the
 * five-argument form, which does nothing.
 */
#include "framework/uBitacora.h"

void TBitacoraBase::Agregar(std::int32_t, const QDateTime&, const QString&, const QString&, bool) {}

void TBitacoraBase::Agregar(std::int32_t AIDUsuario, const QDateTime& AFecha, const QString& AOrigen,
                            const QString& AAccion)
{
    Agregar(AIDUsuario, AFecha, AOrigen, AAccion, false);
}

void TBitacoraBase::Agregar(const QDateTime& AFecha, const QString& AOrigen, const QString& AAccion)
{
    Agregar(0, AFecha, AOrigen, AAccion, false);
}

void TBitacoraBase::Agregar(const QString& AOrigen, const QString& AAccion)
{
    Agregar(0, QDateTime::currentDateTime(), AOrigen, AAccion, false);
}

void TBitacoraBase::Agregar(const QString& AOrigen)
{
    // With only an origin given, the origin also serves as the action.
    Agregar(0, QDateTime::currentDateTime(), AOrigen, AOrigen, false);
}

void TBitacoraBase::Agregar(std::int32_t AIDUsuario, const QString& AOrigen, const QString& AAccion)
{
    Agregar(AIDUsuario, QDateTime::currentDateTime(), AOrigen, AAccion, false);
}
