#pragma once
#include <QDateTime>
#include <QString>

#include <cstdint>

namespace zv::data {
class Dataset;
}

// The audit-log writer the ERP's modules share. This module records nothing through it: every
// Agregar returns at once and leaves the dataset, the database and the Bitacora table untouched.
class TBitacoraBase {
public:
    TBitacoraBase() = default;
    virtual ~TBitacoraBase() = default;
    TBitacoraBase(const TBitacoraBase&) = delete;
    TBitacoraBase& operator=(const TBitacoraBase&) = delete;

    // The log's dataset; not owned, never opened by the writer.
    zv::data::Dataset* FDQuery() const { return FFDQuery; }
    void SetFDQuery(zv::data::Dataset* Value) { FFDQuery = Value; }

    void Agregar(std::int32_t AIDUsuario, const QDateTime& AFecha, const QString& AOrigen,
                 const QString& AAccion, bool AError);
    void Agregar(std::int32_t AIDUsuario, const QDateTime& AFecha, const QString& AOrigen,
                 const QString& AAccion);
    void Agregar(const QDateTime& AFecha, const QString& AOrigen, const QString& AAccion);
    void Agregar(const QString& AOrigen, const QString& AAccion);
    void Agregar(const QString& AOrigen);
    void Agregar(std::int32_t AIDUsuario, const QString& AOrigen, const QString& AAccion);

private:
    zv::data::Dataset* FFDQuery = nullptr;
};

class TBitacora : public TBitacoraBase {};
