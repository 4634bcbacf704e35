#pragma once
#include "foundation/Kavro.Config.Base.h"
#include "foundation/Kavro.Config.DatosBase.h"
#include "platform/data/Currency.h"
#include "platform/os/Error.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace zv::data {
class Connection;
}

// A category and key without a row in the settings table.
ZV_DECLARE_EXCEPTION(EConfigNoExistente, zv::Exception);

// Settings by category and key, kept either in the INI file (category = section) or in the `config` table
// (`Categoria`, `Clave`, `Valor`), as UsarINI says. Table mode reads the table afresh on every access and
// caches nothing; it opens no transaction of its own, so a write joins whatever transaction the connection
// has open.
//
// Category and key match the table's texts exactly (letter case and blanks included), whatever the server's
// collation; the first matching row in `id_config` order is the one read and written.
class TKvoDBConfig : public TKvoConfigBase {
public:
    explicit TKvoDBConfig(const QString& AArchivo);
    ~TKvoDBConfig() override;

    TKvoDatosBase& DatosBase() const { return *FDatosBase; }
    // The connection holding the settings table; not owned. Table-mode access without one raises.
    zv::data::Connection* Dataset() const { return FDataset; }
    void SetDataset(zv::data::Connection* v) { FDataset = v; }
    bool UsarINI() const { return FUsarINI; }
    void SetUsarINI(bool v) { FUsarINI = v; }

    // INI mode: the INI text, or empty text when missing. Table mode: the row's `Valor` (an invalid QVariant
    // when NULL); a missing row raises EConfigNoExistente.
    QVariant Leer(const QString& ACategoria, const QString& AClave);
    // Always the INI file, in either mode: its text, or the text of ADefault when the key is missing.
    QVariant Leer(const QString& ACategoria, const QString& AClave, const QVariant& ADefault);
    // As the two-key Leer, also handing the value back as text (empty for a NULL). Note: a non-const QString
    // variable as third argument selects this form, anything else the one with a default.
    QVariant Leer(const QString& ACategoria, const QString& AClave, QString& AValor);

    void Escribir(const QString& ACategoria, const QString& AClave, const QString& AValor);
    void Escribir(const QString& ACategoria, const QString& AClave, const char* AValor)
    {
        Escribir(ACategoria, AClave, QString::fromUtf8(AValor));
    }
    void Escribir(const QString& ACategoria, const QString& AClave, quint64 AValor);
    // Table: the amount as decimal text; INI: the same, always with '.' ("1234.5").
    void Escribir(const QString& ACategoria, const QString& AClave, zv::Currency AValor);
    // Table: "-1" or "0"; INI: "1" or "0".
    void Escribir(const QString& ACategoria, const QString& AClave, bool AValor);
    // Always the table, whatever UsarINI says: updates the row, or adds one when there is none. Text,
    // integers, floating-point numbers, Booleans ("True"/"False") and null are stored as text; other types
    // raise.
    void EscribirVar(const QString& ACategoria, const QString& AClave, const QVariant& AValor);

    // Single-row use: column ACampo of the first row in `id_config` order (invalid when the table is empty).
    QVariant Leer(const QString& ACampo);
    // Sets column ACampo of that first row. A column the table does not have raises, as does an empty table.
    void EscribirCampo(const QString& ACampo, const QVariant& AValor);
    void Escribir(const QString& ACampo, qint64 AValor);
    void Escribir(const QString& ACampo, const QString& AValor);

private:
    zv::data::Connection& Conexion() const;

    std::unique_ptr<TKvoDatosBase> FDatosBase;
    zv::data::Connection* FDataset = nullptr;
    bool FUsarINI = false;
};
