/*
 * A settings store that works either on the owner's INI file or on a `config` table reached
 * through a connection it does not own. localizar returns the first row whose category and key
 * match exactly. EscribirVar turns the value into text with comoTexto, then updates that row or
 * inserts a new one. The single-column forms work on the first row only: primeraFila fetches it
 * together with its column list, and columna resolves the column name against that list before any
 * statement uses it.
 */
#include "foundation/Kavro.Config.h"

#include "platform/data/VariantKinds.h"

#include "platform/data/Connection.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Turns a null QString into an empty one, so bound parameters and returned text are empty text
// rather than a null string.
QString noNulo(const QString& s)
{
    return s.isNull() ? QLatin1String("") : s;
}

// The default value (encontrada false) means no row was found.
struct Fila {
    bool encontrada = false;
    qint64 id = 0;
    QVariant valor;
};

// The server may compare with a case-insensitive collation: the WHERE only narrows, the exact match is ours.
Fila localizar(zv::data::Connection& c, const QString& categoria, const QString& clave)
{
    QSqlQuery q =
        c.exec(QStringLiteral("SELECT id_config, Categoria, Clave, Valor FROM config "
                              "WHERE Categoria = :categoria AND Clave = :clave ORDER BY id_config"),
               {{QStringLiteral("categoria"), noNulo(categoria)}, {QStringLiteral("clave"), noNulo(clave)}});
    // Rows are read in id_config order, and the first one with an exact, case-sensitive match
    // wins; rows that matched only through the collation are skipped.
    while (q.next()) {
        if (q.value(1).toString() == categoria && q.value(2).toString() == clave) {
            const QVariant v = q.value(3);
            // A NULL Valor is returned as an invalid QVariant.
            return {true, q.value(0).toLongLong(), v.isNull() ? QVariant() : v};
        }
    }
    return {};
}

// Integer types are tested first. Floating-point values keep 15 significant digits, for example
// 2.5 gives "2.5". Any type not handled here raises.
QString comoTexto(const QString& categoria, const QString& clave, const QVariant& v)
{
    if (zv::data::isInteger(v))
        return v.toString();
    switch (v.typeId()) {
    case QMetaType::QString:
        return noNulo(v.toString());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 15);
    default:
        if (v.typeId() == qMetaTypeId<zv::Currency>())
            return v.value<zv::Currency>().toShortString();
        throw zv::Exception(QStringLiteral("Tipo de valor no admitido para la configuración (%1: %2): %3")
                                .arg(categoria, clave, QString::fromLatin1(v.typeName())));
    }
}

} // namespace

// The connection data gets this object as its owner, so it reads and writes the same INI file.
TKvoDBConfig::TKvoDBConfig(const QString& AArchivo)
    : TKvoConfigBase(AArchivo), FDatosBase(std::make_unique<TKvoDatosBase>(this))
{
}

TKvoDBConfig::~TKvoDBConfig() = default;

zv::data::Connection& TKvoDBConfig::Conexion() const
{
    if (!FDataset)
        throw zv::Exception(QStringLiteral("No hay una tabla de configuración asignada"));
    return *FDataset;
}

QVariant TKvoDBConfig::Leer(const QString& ACategoria, const QString& AClave)
{
    // In INI mode a missing key gives empty text, not EConfigNoExistente.
    if (FUsarINI)
        return Leer(ACategoria, AClave, QVariant(QLatin1String("")));
    const Fila f = localizar(Conexion(), ACategoria, AClave);
    if (!f.encontrada)
        throw EConfigNoExistente(
            QStringLiteral("Valor de configuracion (%1: %2) no encontrado").arg(ACategoria, AClave));
    return f.valor;
}

QVariant TKvoDBConfig::Leer(const QString& ACategoria, const QString& AClave, const QVariant& ADefault)
{
    return INIConfig().readString(ACategoria, AClave, noNulo(ADefault.toString()));
}

QVariant TKvoDBConfig::Leer(const QString& ACategoria, const QString& AClave, QString& AValor)
{
    // This goes through the two-key Leer, so it follows UsarINI.
    const QVariant v = Leer(ACategoria, AClave);
    AValor = noNulo(v.toString());
    return v;
}

void TKvoDBConfig::Escribir(const QString& ACategoria, const QString& AClave, const QString& AValor)
{
    if (FUsarINI)
        INIConfig().writeString(ACategoria, AClave, AValor);
    else
        EscribirVar(ACategoria, AClave, QVariant(noNulo(AValor)));
}

void TKvoDBConfig::Escribir(const QString& ACategoria, const QString& AClave, quint64 AValor)
{
    if (FUsarINI)
        INIConfig().writeString(ACategoria, AClave, QString::number(AValor));
    else
        EscribirVar(ACategoria, AClave, QVariant::fromValue(AValor));
}

void TKvoDBConfig::Escribir(const QString& ACategoria, const QString& AClave, zv::Currency AValor)
{
    if (FUsarINI)
        INIConfig().writeString(ACategoria, AClave, AValor.toShortString());
    else
        EscribirVar(ACategoria, AClave, QVariant::fromValue(AValor));
}

void TKvoDBConfig::Escribir(const QString& ACategoria, const QString& AClave, bool AValor)
{
    if (FUsarINI)
        INIConfig().writeBool(ACategoria, AClave, AValor);
    else
        EscribirVar(ACategoria, AClave, AValor ? QStringLiteral("-1") : QStringLiteral("0"));
}

void TKvoDBConfig::EscribirVar(const QString& ACategoria, const QString& AClave, const QVariant& AValor)
{
    // A null value binds an invalid QVariant, so Valor is stored as NULL.
    const QVariant valor = AValor.isNull() ? QVariant() : QVariant(comoTexto(ACategoria, AClave, AValor));
    zv::data::Connection& c = Conexion();
    const Fila f = localizar(c, ACategoria, AClave);
    // The update goes by id, so only the first matching row changes even when there are
    // duplicates.
    if (f.encontrada) {
        c.exec(QStringLiteral("UPDATE config SET Valor = :valor WHERE id_config = :id"),
               {{QStringLiteral("valor"), valor}, {QStringLiteral("id"), f.id}});
    } else {
        c.exec(QStringLiteral(
                   "INSERT INTO config (Categoria, Clave, Valor) VALUES (:categoria, :clave, :valor)"),
               {{QStringLiteral("categoria"), noNulo(ACategoria)},
                {QStringLiteral("clave"), noNulo(AClave)},
                {QStringLiteral("valor"), valor}});
    }
}

namespace {

struct PrimeraFila {
    bool hay = false;
    qint64 id = 0;
    QSqlRecord registro;
};

// The record is kept even when no row comes back, so the column names are known for an empty
// table.
PrimeraFila primeraFila(zv::data::Connection& c)
{
    QSqlQuery q = c.exec(QStringLiteral("SELECT TOP 1 * FROM config ORDER BY id_config"));
    PrimeraFila p;
    p.hay = q.next();
    p.registro = q.record();
    if (p.hay)
        p.id = q.value(QStringLiteral("id_config")).toLongLong();
    return p;
}

// The column as the table spells it: never text from the caller inside the statement.
QString columna(const QSqlRecord& r, const QString& campo)
{
    for (int i = 0; i < r.count(); ++i) {
        if (r.fieldName(i).compare(campo, Qt::CaseInsensitive) == 0)
            return r.fieldName(i);
    }
    throw zv::Exception(QStringLiteral("La tabla de configuración no tiene la columna %1").arg(campo));
}

} // namespace

QVariant TKvoDBConfig::Leer(const QString& ACampo)
{
    const PrimeraFila p = primeraFila(Conexion());
    // The column is checked before emptiness, so an unknown column raises even on an empty table.
    const QString nombre = columna(p.registro, ACampo);
    if (!p.hay)
        return {};
    const QVariant v = p.registro.value(nombre);
    return v.isNull() ? QVariant() : v;
}

void TKvoDBConfig::EscribirCampo(const QString& ACampo, const QVariant& AValor)
{
    zv::data::Connection& c = Conexion();
    const PrimeraFila p = primeraFila(c);
    const QString nombre = columna(p.registro, ACampo);
    if (!p.hay)
        throw zv::Exception(QStringLiteral("La tabla de configuración está vacía"));
    // The column name comes from the table's own record and is quoted by the dialect; the value
    // and the id are bound as parameters.
    c.exec(QStringLiteral("UPDATE config SET %1 = :valor WHERE id_config = :id")
               .arg(c.dialect().quoteIdentifier(nombre)),
           {{QStringLiteral("valor"), AValor}, {QStringLiteral("id"), p.id}});
}

void TKvoDBConfig::Escribir(const QString& ACampo, qint64 AValor)
{
    EscribirCampo(ACampo, QVariant(AValor));
}

void TKvoDBConfig::Escribir(const QString& ACampo, const QString& AValor)
{
    EscribirCampo(ACampo, QVariant(noNulo(AValor)));
}
