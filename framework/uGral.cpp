#include "framework/uGral.h"

#include "foundation/Kavro.Crypt.h"
#include "foundation/Kavro.Strings.h"
#include "platform/data/Connection.h"
#include "platform/log/Log.h"
#include "platform/os/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// How a property turns the row's text into its value.
enum class Lectura {
    Texto,           // NULL gives empty text
    Entero,          // 32-bit integer; bad text raises
    Int64,           // 64-bit integer; bad text raises
    UInt64,          // unsigned 64-bit integer; bad text raises
    Real,            // floating point; bad text raises
    BooleanoVariant, // a non-zero number or "true" is True, "0" or "false" False; anything else raises
    IgualUno,        // True only for "1"
    UnoOSi,          // True for "1" or "si" in any letter case
    IgualTrue,       // True for "true" in any letter case
    Contador,        // the lenient counter parse; never raises
};

// What a setter writes into the row.
enum class Escritura {
    Ninguna,   // read-only
    Texto,     // the string unchanged
    SinSigno,  // an unsigned integer
    Moneda,    // an amount with four decimals (ids as whole numbers)
    Booleano,  // "-1" or "0"
    UnoCero,   // "1" or "0"
    TrueFalse, // "True" or "False"
};

struct Propiedad {
    const char* categoria; // nullptr: the category the warehouse section was created with
    const char* clave;
    Lectura lectura;
    Escritura escritura;
};

// Every setting of the sections: category, key, read rule and write form.
namespace P {
constexpr Propiedad ClientesRutaDocumentos{"Clientes", "Ruta de Documentos", Lectura::Texto,
                                           Escritura::Texto};
constexpr Propiedad ClientesStatusDefault{"Clientes", "Status Default", Lectura::Entero, Escritura::Ninguna};
constexpr Propiedad ClientesTipoId{"Clientes", "Tipo Cliente id", Lectura::Entero, Escritura::Ninguna};
constexpr Propiedad ClientesUltimoCodigo{"Clientes", "Codigo", Lectura::Contador, Escritura::SinSigno};

constexpr Propiedad ProveedoresStatusDefault{"Proveedores", "Status Default", Lectura::Entero,
                                             Escritura::Ninguna};
constexpr Propiedad ProveedoresUltimoCodigo{"Proveedores", "Codigo", Lectura::Contador, Escritura::SinSigno};

constexpr Propiedad ComprasAutorizarRequisicionOC{"Compras", "Autorizar Req a OC", Lectura::IgualUno,
                                                  Escritura::SinSigno};
constexpr Propiedad ComprasIdentificadorCancelada{"Compras", "Identificador Cancelada", Lectura::Entero,
                                                  Escritura::Ninguna};
constexpr Propiedad ComprasIdentificadorOrdenCerrada{"Compras", "Identificador Orden Cerrada",
                                                     Lectura::Entero, Escritura::Ninguna};
constexpr Propiedad ComprasIdentificadorOrdenCompra{"Compras", "Identificador Orden Compra", Lectura::Entero,
                                                    Escritura::Ninguna};
constexpr Propiedad ComprasIdentificadorRequisicion{"Compras", "Identificador Requisicion", Lectura::Entero,
                                                    Escritura::Ninguna};
constexpr Propiedad ComprasIdentificadorRequisicionAutorizada{
    "Compras", "Identificador Requisicion Autorizada", Lectura::Entero, Escritura::Ninguna};
constexpr Propiedad ComprasIDUnidadMedidaDefault{"Compras", "Unidad de medida default", Lectura::UInt64,
                                                 Escritura::SinSigno};
constexpr Propiedad ComprasModificarOCsExistentes{"Compras", "Modificar O. C. Existentes", Lectura::UnoOSi,
                                                  Escritura::UnoCero};
constexpr Propiedad ComprasModificarReqsExistentes{"Compras", "Modificar Requisiciones Existentes",
                                                   Lectura::UnoOSi, Escritura::UnoCero};
constexpr Propiedad ComprasUltimoFolioOC{"Compras", "Folio OC", Lectura::Contador, Escritura::SinSigno};
constexpr Propiedad ComprasUltimoFolioReq{"Compras", "Folio Req", Lectura::Contador, Escritura::SinSigno};

constexpr Propiedad VentasElementosDefault{"Pedidos", "Elemento Default", Lectura::IgualTrue,
                                           Escritura::TrueFalse};
constexpr Propiedad VentasUltimoFolio{"Pedidos", "Folio", Lectura::Contador, Escritura::SinSigno};
constexpr Propiedad VentasUltimoFolioEntrega{"Pedidos", "Folio Entregas", Lectura::Contador,
                                             Escritura::SinSigno};

constexpr Propiedad ProduccionPorecentajeGanancia{"Produccion", "Ganancia Partida Default", Lectura::Real,
                                                  Escritura::Moneda};
constexpr Propiedad ProduccionRutaDocumentos{"Produccion", "Ruta de Documentos", Lectura::Texto,
                                             Escritura::Texto};
constexpr Propiedad ProduccionRutaPlantillasDocumentos{"Plantillas", "Ruta de Plantillas Documentos",
                                                       Lectura::Texto, Escritura::Texto};
constexpr Propiedad ProduccionUltimoFolio{"Produccion", "Folio", Lectura::Contador, Escritura::SinSigno};

constexpr Propiedad MPRutaDocumentos{"Materia Prima", "Ruta de Documentos", Lectura::Texto, Escritura::Texto};

constexpr Propiedad ReportesRutaReportes{"Reportes", "Ruta de Reportes", Lectura::Texto, Escritura::Texto};

constexpr Propiedad AlmacenIDMovimientoEntradas{nullptr, "Movimiento Almacen Entradas", Lectura::Int64,
                                                Escritura::Moneda};
constexpr Propiedad AlmacenIDMovimientoSalidas{nullptr, "Movimiento Almacen Salidas", Lectura::Int64,
                                               Escritura::Moneda};
constexpr Propiedad AlmacenPermitirSalidasNegativo{nullptr, "Permitir Salidas Negativo",
                                                   Lectura::BooleanoVariant, Escritura::Booleano};

constexpr Propiedad CuentasIDDepositoViaticos{"Cuentas bancarias", "Movimiento Deposito Viatico",
                                              Lectura::Int64, Escritura::Moneda};
constexpr Propiedad CuentasIDMovimientoAbono{"Cuentas bancarias", "Movimiento Abono", Lectura::Int64,
                                             Escritura::Moneda};
constexpr Propiedad CuentasIDMovimientoCargo{"Cuentas bancarias", "Movimiento Cargo", Lectura::Int64,
                                             Escritura::Moneda};
constexpr Propiedad CuentasIDPagoCuentaCobrar{"Cuentas bancarias", "Pago de cliente por proyecto",
                                              Lectura::Int64, Escritura::Moneda};
constexpr Propiedad CuentasIDPagoCuentaPagar{"Cuentas bancarias", "Pago a orden de compra a proveedor",
                                             Lectura::Int64, Escritura::Moneda};
constexpr Propiedad CuentasPermitirSaldoNegativo{"Cuentas bancarias", "Permitir Saldo Negativo",
                                                 Lectura::BooleanoVariant, Escritura::Booleano};

constexpr Propiedad ViaticosUltimoFolio{"Viaticos", "Folio", Lectura::Contador, Escritura::SinSigno};

constexpr Propiedad ServiciosRutaImagenes{"Servicios", "Ruta Imagenes", Lectura::Texto, Escritura::Texto};
constexpr Propiedad ServiciosUltimoFolio{"Servicios", "Folio", Lectura::Contador, Escritura::SinSigno};
constexpr Propiedad ServiciosMovil32{"Servicios", "Version Movil 32", Lectura::Entero, Escritura::SinSigno};
constexpr Propiedad ServiciosMovil64{"Servicios", "Version Movil 64", Lectura::Entero, Escritura::SinSigno};

constexpr Propiedad CxCRutaFacturas{"CxC", "Ruta Facturas", Lectura::Texto, Escritura::Texto};

constexpr Propiedad SalidasUltimoFolio{"Salidas Internas", "Folio", Lectura::Contador, Escritura::SinSigno};

constexpr Propiedad MostrarStock{"General", "Mostrar Stock u Outlet", Lectura::Texto, Escritura::Texto};
constexpr Propiedad PorcentajeIVA{"General", "Porcentaje IVA", Lectura::Texto, Escritura::Moneda};
constexpr Propiedad RutaCRM{"General", "Ruta CRM", Lectura::Texto, Escritura::Texto};
constexpr Propiedad RutaServer{"General", "Ruta Server", Lectura::Texto, Escritura::Texto};
constexpr Propiedad RutaStock{"Stock", "Ruta imagenes", Lectura::Texto, Escritura::Texto};
} // namespace P

constexpr qint64 kIVAOmision = 16;

[[noreturn]] void reglaEquivocada(const Propiedad& p)
{
    throw std::logic_error(std::string("regla de configuracion equivocada para ") + p.clave);
}

QString categoriaDe(const Propiedad& p, const QString& seccion)
{
    return p.categoria ? QString::fromLatin1(p.categoria) : seccion;
}

QString textoDe(const QVariant& v)
{
    return v.isNull() ? QString(QLatin1String("")) : v.toString();
}

QString leerCrudo(TConfig& c, const Propiedad& p, const QString& seccion = {})
{
    return textoDe(c.Leer(categoriaDe(p, seccion), QString::fromLatin1(p.clave)));
}

// A decimal number as the settings hold them: blanks around, one sign, digits, and a fraction after "." or
// "," (files written under either decimal mark read alike). No exponent, no grouping.
struct Decimal {
    bool negativo = false;
    quint64 entero = 0;
    QString fraccion;
};

std::optional<Decimal> parseDecimal(QStringView texto)
{
    const QStringView s = texto.trimmed();
    qsizetype i = 0;
    Decimal d;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        d.negativo = s[i++] == u'-';
    bool digitos = false;
    for (; i < s.size() && s[i].isDigit() && s[i].unicode() < 128; ++i) {
        const quint64 digito = s[i].unicode() - u'0';
        if (d.entero > (std::numeric_limits<quint64>::max() - digito) / 10)
            return std::nullopt;
        d.entero = d.entero * 10 + digito;
        digitos = true;
    }
    if (i < s.size() && (s[i] == u'.' || s[i] == u',')) {
        for (++i; i < s.size() && s[i].isDigit() && s[i].unicode() < 128; ++i) {
            d.fraccion += s[i];
            digitos = true;
        }
    }
    if (!digitos || i != s.size())
        return std::nullopt;
    return d;
}

// Whether dropping the fraction must round the last kept digit up: to the nearest, ties to even.
bool redondeaArriba(const QString& fraccion, qsizetype desde, bool ultimoImpar)
{
    if (desde >= fraccion.size())
        return false;
    const char16_t primero = fraccion[desde].unicode();
    if (primero != u'5')
        return primero > u'5';
    for (qsizetype k = desde + 1; k < fraccion.size(); ++k)
        if (fraccion[k] != u'0')
            return true;
    return ultimoImpar;
}

// Whole number of a decimal text, the fraction rounded away; nullopt when out of [minimo, maximo].
std::optional<qint64> enteroDe(const Decimal& d, qint64 minimo, qint64 maximo)
{
    quint64 magnitud = d.entero;
    if (redondeaArriba(d.fraccion, 0, magnitud & 1)) {
        if (magnitud == std::numeric_limits<quint64>::max())
            return std::nullopt;
        ++magnitud;
    }
    if (d.negativo) {
        if (magnitud > quint64(-(minimo + 1)) + 1)
            return std::nullopt;
        return magnitud == 0 ? 0 : qint64(0 - magnitud);
    }
    if (magnitud > quint64(maximo))
        return std::nullopt;
    return qint64(magnitud);
}

[[noreturn]] void errorConversion(const QString& categoria, const QString& clave, const QString& texto,
                                  const QString& tipo)
{
    throw EConfigConversion(
        QStringLiteral("El valor de configuración (%1: %2) \"%3\" no se puede convertir a %4")
            .arg(categoria, clave, texto, tipo));
}

struct Lector {
    TConfig& config;
    const Propiedad& p;
    QString categoria;
    QString texto;

    Lector(TConfig& c, const Propiedad& prop, const QString& seccion = {})
        : config(c), p(prop), categoria(categoriaDe(prop, seccion)),
          texto(textoDe(c.Leer(categoria, QString::fromLatin1(prop.clave))))
    {
    }

    [[noreturn]] void falla(const char* tipo) const
    {
        errorConversion(categoria, QString::fromLatin1(p.clave), texto, QString::fromUtf8(tipo));
    }

    qint64 entero(qint64 minimo, qint64 maximo) const
    {
        if (const auto d = parseDecimal(texto))
            if (const auto v = enteroDe(*d, minimo, maximo))
                return *v;
        falla("número entero");
    }

    double real() const
    {
        if (parseDecimal(texto)) {
            QString s = texto.trimmed();
            s.replace(u',', u'.');
            bool ok = false;
            const double v = QLocale::c().toDouble(s, &ok);
            if (ok && std::isfinite(v))
                return v;
        }
        falla("número");
    }
};

QString leerTexto(TConfig& c, const Propiedad& p)
{
    if (p.lectura != Lectura::Texto)
        reglaEquivocada(p);
    return leerCrudo(c, p);
}

qint64 leerEntero(TConfig& c, const Propiedad& p, const QString& seccion = {})
{
    const Lector l(c, p, seccion);
    switch (p.lectura) {
    case Lectura::Entero:
        return l.entero(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    case Lectura::Int64:
        return l.entero(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    default:
        reglaEquivocada(p);
    }
}

quint64 leerSinSigno(TConfig& c, const Propiedad& p)
{
    const Lector l(c, p);
    switch (p.lectura) {
    case Lectura::Contador:
        return ParseContador(l.texto);
    case Lectura::UInt64:
        if (const auto d = parseDecimal(l.texto)) {
            quint64 v = d->entero;
            const bool arriba = redondeaArriba(d->fraccion, 0, v & 1);
            // Negative zero (after rounding) is still zero; any other negative is not an unsigned number.
            if (d->negativo ? (v == 0 && !arriba) : !(arriba && v == std::numeric_limits<quint64>::max()))
                return d->negativo ? 0 : v + (arriba ? 1 : 0);
        }
        l.falla("número entero sin signo");
    default:
        reglaEquivocada(p);
    }
}

double leerReal(TConfig& c, const Propiedad& p)
{
    if (p.lectura != Lectura::Real)
        reglaEquivocada(p);
    return Lector(c, p).real();
}

bool leerLogico(TConfig& c, const Propiedad& p, const QString& seccion = {})
{
    const Lector l(c, p, seccion);
    switch (p.lectura) {
    case Lectura::IgualUno:
        return l.texto == u"1";
    case Lectura::UnoOSi: {
        const QString t = l.texto.toLower();
        return t == u"1" || t == u"si";
    }
    case Lectura::IgualTrue:
        return l.texto.toLower() == u"true";
    case Lectura::BooleanoVariant: {
        const QString t = l.texto.trimmed().toLower();
        if (t == u"true")
            return true;
        if (t == u"false")
            return false;
        if (parseDecimal(l.texto))
            return l.real() != 0;
        l.falla("valor lógico");
    }
    default:
        reglaEquivocada(p);
    }
}

void escribirTexto(TConfig& c, const Propiedad& p, const QString& valor)
{
    if (p.escritura != Escritura::Texto)
        reglaEquivocada(p);
    c.Escribir(QString::fromLatin1(p.categoria), QString::fromLatin1(p.clave), valor);
}

void escribirSinSigno(TConfig& c, const Propiedad& p, quint64 valor)
{
    if (p.escritura != Escritura::SinSigno)
        reglaEquivocada(p);
    c.Escribir(QString::fromLatin1(p.categoria), QString::fromLatin1(p.clave), valor);
}

// Ids and versions: a negative value is kept as itself rather than widened to a huge unsigned number that its
// own getter would refuse, and ids are whole numbers, since an id past the currency range must survive.
void escribirEntero(TConfig& c, const Propiedad& p, qint64 valor, const QString& seccion = {})
{
    const QString categoria = categoriaDe(p, seccion);
    const QString clave = QString::fromLatin1(p.clave);
    switch (p.escritura) {
    case Escritura::SinSigno:
        if (valor >= 0)
            c.Escribir(categoria, clave, quint64(valor));
        else
            c.EscribirVar(categoria, clave, QVariant(valor));
        return;
    case Escritura::Moneda:
        c.EscribirVar(categoria, clave, QVariant(valor));
        return;
    default:
        reglaEquivocada(p);
    }
}

// To four decimals, ties to even; the store writes the amount with '.' whatever the workstation's locale.
void escribirReal(TConfig& c, const Propiedad& p, double valor)
{
    if (p.escritura != Escritura::Moneda)
        reglaEquivocada(p);
    c.Escribir(QString::fromLatin1(p.categoria), QString::fromLatin1(p.clave),
               zv::Currency::fromDouble(valor));
}

void escribirLogico(TConfig& c, const Propiedad& p, bool valor, const QString& seccion = {})
{
    const QString categoria = categoriaDe(p, seccion);
    const QString clave = QString::fromLatin1(p.clave);
    switch (p.escritura) {
    case Escritura::Booleano:
        c.Escribir(categoria, clave, valor);
        return;
    case Escritura::UnoCero:
        c.Escribir(categoria, clave, valor ? QStringLiteral("1") : QStringLiteral("0"));
        return;
    case Escritura::TrueFalse:
        c.Escribir(categoria, clave, valor ? QStringLiteral("True") : QStringLiteral("False"));
        return;
    case Escritura::SinSigno:
        c.Escribir(categoria, clave, quint64(valor ? 1 : 0));
        return;
    default:
        reglaEquivocada(p);
    }
}

// Folios are 64-bit in the documents; the counter refuses to pass that range rather than wrap.
qint64 nuevoFolio(TConfig& c, const Propiedad& p)
{
    return qint64(c.SiguienteNumero(QString::fromLatin1(p.categoria), QString::fromLatin1(p.clave),
                                    quint64(std::numeric_limits<qint64>::max())));
}

QVariant nuevoCodigo(TConfig& c, const Propiedad& p, bool ACerosAntes)
{
    const quint64 n = c.SiguienteNumero(QString::fromLatin1(p.categoria), QString::fromLatin1(p.clave),
                                        std::numeric_limits<quint64>::max());
    if (ACerosAntes)
        return KavroStrings.Ceros(QString::number(n), 5, false);
    return QVariant::fromValue(n);
}

// A file of the given name in the folder, whatever the letter case of its name; the name as given when none
// is.
QString archivoSinMayusculas(const QString& carpeta, const QString& nombre)
{
    const QDir dir(carpeta);
    if (dir.exists(nombre))
        return QDir::cleanPath(dir.filePath(nombre));
    QStringList nombres = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& n : nombres)
        if (n.compare(nombre, Qt::CaseInsensitive) == 0)
            return QDir::cleanPath(dir.filePath(n));
    return QDir::cleanPath(dir.filePath(nombre));
}

const QString kSeccionBases = QStringLiteral("Bases");

} // namespace

quint64 ParseContador(QStringView ATexto)
{
    qsizetype i = 0;
    const qsizetype n = ATexto.size();
    while (i < n && ATexto[i] == u' ')
        ++i;
    bool negativo = false;
    if (i < n && (ATexto[i] == u'+' || ATexto[i] == u'-'))
        negativo = ATexto[i++] == u'-';
    unsigned base = 10;
    if (i < n && ATexto[i] == u'$') {
        base = 16;
        ++i;
    } else if (i < n && (ATexto[i] == u'x' || ATexto[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && ATexto[i] == u'0' && (ATexto[i + 1] == u'x' || ATexto[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    quint64 valor = 0;
    for (; i < n; ++i) {
        const char16_t c = ATexto[i].unicode();
        unsigned digito;
        if (c >= u'0' && c <= u'9')
            digito = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digito = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digito = c - u'A' + 10;
        else
            break;
        if (negativo && digito != 0)
            return 0;
        if (valor > (std::numeric_limits<quint64>::max() - digito) / base)
            break;
        valor = valor * base + digito;
    }
    return valor;
}

// --- Sections
// --------------------------------------------------------------------------------------------------

QString TConfigClientes::RutaDocumentos() const
{
    return leerTexto(*FOwner, P::ClientesRutaDocumentos);
}
void TConfigClientes::SetRutaDocumentos(const QString& AValor)
{
    escribirTexto(*FOwner, P::ClientesRutaDocumentos, AValor);
}
qint32 TConfigClientes::StatusDefault() const
{
    return qint32(leerEntero(*FOwner, P::ClientesStatusDefault));
}
qint32 TConfigClientes::TipoId() const
{
    return qint32(leerEntero(*FOwner, P::ClientesTipoId));
}
quint64 TConfigClientes::UltimoCodigo() const
{
    return leerSinSigno(*FOwner, P::ClientesUltimoCodigo);
}
void TConfigClientes::SetUltimoCodigo(quint64 AValor)
{
    escribirSinSigno(*FOwner, P::ClientesUltimoCodigo, AValor);
}
QVariant TConfigClientes::NuevoCodigo(bool ACerosAntes)
{
    return nuevoCodigo(*FOwner, P::ClientesUltimoCodigo, ACerosAntes);
}

qint32 TConfigProveedores::StatusDefault() const
{
    return qint32(leerEntero(*FOwner, P::ProveedoresStatusDefault));
}
quint64 TConfigProveedores::UltimoCodigo() const
{
    return leerSinSigno(*FOwner, P::ProveedoresUltimoCodigo);
}
void TConfigProveedores::SetUltimoCodigo(quint64 AValor)
{
    escribirSinSigno(*FOwner, P::ProveedoresUltimoCodigo, AValor);
}
QVariant TConfigProveedores::NuevoCodigo(bool ACerosAntes)
{
    return nuevoCodigo(*FOwner, P::ProveedoresUltimoCodigo, ACerosAntes);
}

bool TConfigCompras::AutorizarRequisicionOC() const
{
    return leerLogico(*FOwner, P::ComprasAutorizarRequisicionOC);
}
void TConfigCompras::SetAutorizarRequisicionOC(bool AValor)
{
    escribirLogico(*FOwner, P::ComprasAutorizarRequisicionOC, AValor);
}
qint32 TConfigCompras::IdentificadorCancelada() const
{
    return qint32(leerEntero(*FOwner, P::ComprasIdentificadorCancelada));
}
qint32 TConfigCompras::IdentificadorOrdenCerrada() const
{
    return qint32(leerEntero(*FOwner, P::ComprasIdentificadorOrdenCerrada));
}
qint32 TConfigCompras::IdentificadorOrdenCompra() const
{
    return qint32(leerEntero(*FOwner, P::ComprasIdentificadorOrdenCompra));
}
qint32 TConfigCompras::IdentificadorRequisicion() const
{
    return qint32(leerEntero(*FOwner, P::ComprasIdentificadorRequisicion));
}
qint32 TConfigCompras::IdentificadorRequisicionAutorizada() const
{
    return qint32(leerEntero(*FOwner, P::ComprasIdentificadorRequisicionAutorizada));
}
quint64 TConfigCompras::IDUnidadMedidaDefault() const
{
    return leerSinSigno(*FOwner, P::ComprasIDUnidadMedidaDefault);
}
void TConfigCompras::SetIDUnidadMedidaDefault(quint64 AValor)
{
    escribirSinSigno(*FOwner, P::ComprasIDUnidadMedidaDefault, AValor);
}
bool TConfigCompras::ModificarOCsExistentes() const
{
    return leerLogico(*FOwner, P::ComprasModificarOCsExistentes);
}
void TConfigCompras::SetModificarOCsExistentes(bool AValor)
{
    escribirLogico(*FOwner, P::ComprasModificarOCsExistentes, AValor);
}
bool TConfigCompras::ModificarReqsExistentes() const
{
    return leerLogico(*FOwner, P::ComprasModificarReqsExistentes);
}
void TConfigCompras::SetModificarReqsExistentes(bool AValor)
{
    escribirLogico(*FOwner, P::ComprasModificarReqsExistentes, AValor);
}
quint64 TConfigCompras::UltimoFolioOC() const
{
    return leerSinSigno(*FOwner, P::ComprasUltimoFolioOC);
}
void TConfigCompras::SetUltimoFolioOC(quint64 AValor)
{
    escribirSinSigno(*FOwner, P::ComprasUltimoFolioOC, AValor);
}
quint64 TConfigCompras::UltimoFolioReq() const
{
    return leerSinSigno(*FOwner, P::ComprasUltimoFolioReq);
}
void TConfigCompras::SetUltimoFolioReq(quint64 AValor)
{
    escribirSinSigno(*FOwner, P::ComprasUltimoFolioReq, AValor);
}
qint64 TConfigCompras::NuevoFolioOC()
{
    return nuevoFolio(*FOwner, P::ComprasUltimoFolioOC);
}
qint64 TConfigCompras::NuevoFolioReq()
{
    return nuevoFolio(*FOwner, P::ComprasUltimoFolioReq);
}

bool TConfigVentas::ElementosDefault() const
{
    return leerLogico(*FOwner, P::VentasElementosDefault);
}
void TConfigVentas::SetElementosDefault(bool AValor)
{
    escribirLogico(*FOwner, P::VentasElementosDefault, AValor);
}
quint64 TConfigVentas::UltimoFolio() const
{
    return leerSinSigno(*FOwner, P::VentasUltimoFolio);
}
void TConfigVentas::SetUltimoFolio(quint64 AValor)
{
    escribirSinSigno(*FOwner, P::VentasUltimoFolio, AValor);
}
quint64 TConfigVentas::UltimoFolioEntrega() const
{
    return leerSinSigno(*FOwner, P::VentasUltimoFolioEntrega);
}
void TConfigVentas::SetUltimoFolioEntrega(quint64 AValor)
{
    escribirSinSigno(*FOwner, P::VentasUltimoFolioEntrega, AValor);
}
qint64 TConfigVentas::NuevoFolio()
{
    return nuevoFolio(*FOwner, P::VentasUltimoFolio);
}
qint64 TConfigVentas::NuevoFolioEntrega()
{
    return nuevoFolio(*FOwner, P::VentasUltimoFolioEntrega);
}

double TConfigProduccion::PorecentajeGanancia() const
{
    return leerReal(*FOwner, P::ProduccionPorecentajeGanancia);
}
void TConfigProduccion::SetPorecentajeGanancia(double AValor)
{
    escribirReal(*FOwner, P::ProduccionPorecentajeGanancia, AValor);
}
QString TConfigProduccion::RutaDocumentos() const
{
    return leerTexto(*FOwner, P::ProduccionRutaDocumentos);
}
void TConfigProduccion::SetRutaDocumentos(const QString& AValor)
{
    escribirTexto(*FOwner, P::ProduccionRutaDocumentos, AValor);
}
QString TConfigProduccion::RutaPlantillasDocumentos() const
{
    return leerTexto(*FOwner, P::ProduccionRutaPlantillasDocumentos);
}
void TConfigProduccion::SetRutaPlantillasDocumentos(const QString& AValor)
{
    escribirTexto(*FOwner, P::ProduccionRutaPlantillasDocumentos, AValor);
}
quint64 TConfigProduccion::UltimoFolio() const
{
    return leerSinSigno(*FOwner, P::ProduccionUltimoFolio);
}
void TConfigProduccion::SetUltimoFolio(quint64 AValor)
{
    escribirSinSigno(*FOwner, P::ProduccionUltimoFolio, AValor);
}
qint64 TConfigProduccion::NuevoFolio()
{
    return nuevoFolio(*FOwner, P::ProduccionUltimoFolio);
}

QString TConfigMP::RutaDocumentos() const
{
    return leerTexto(*FOwner, P::MPRutaDocumentos);
}
void TConfigMP::SetRutaDocumentos(const QString& AValor)
{
    escribirTexto(*FOwner, P::MPRutaDocumentos, AValor);
}

QString TConfigReportes::RutaReportes() const
{
    return leerTexto(*FOwner, P::ReportesRutaReportes);
}
void TConfigReportes::SetRutaReportes(const QString& AValor)
{
    escribirTexto(*FOwner, P::ReportesRutaReportes, AValor);
}

qint64 TConfigAlmacenMP::IDMovimientoEntradas() const
{
    return leerEntero(*FOwner, P::AlmacenIDMovimientoEntradas, FCategoria);
}
void TConfigAlmacenMP::SetIDMovimientoEntradas(qint64 AValor)
{
    escribirEntero(*FOwner, P::AlmacenIDMovimientoEntradas, AValor, FCategoria);
}
qint64 TConfigAlmacenMP::IDMovimientoSalidas() const
{
    return leerEntero(*FOwner, P::AlmacenIDMovimientoSalidas, FCategoria);
}
void TConfigAlmacenMP::SetIDMovimientoSalidas(qint64 AValor)
{
    escribirEntero(*FOwner, P::AlmacenIDMovimientoSalidas, AValor, FCategoria);
}
bool TConfigAlmacenMP::PermitirSalidasNegativo() const
{
    return leerLogico(*FOwner, P::AlmacenPermitirSalidasNegativo, FCategoria);
}
void TConfigAlmacenMP::SetPermitirSalidasNegativo(bool AValor)
{
    escribirLogico(*FOwner, P::AlmacenPermitirSalidasNegativo, AValor, FCategoria);
}

qint64 TConfigCuentas::IDDepositoViaticos() const
{
    return leerEntero(*FOwner, P::CuentasIDDepositoViaticos);
}
void TConfigCuentas::SetIDDepositoViaticos(qint64 AValor)
{
    escribirEntero(*FOwner, P::CuentasIDDepositoViaticos, AValor);
}
qint64 TConfigCuentas::IDMovimientoAbono() const
{
    return leerEntero(*FOwner, P::CuentasIDMovimientoAbono);
}
void TConfigCuentas::SetIDMovimientoAbono(qint64 AValor)
{
    escribirEntero(*FOwner, P::CuentasIDMovimientoAbono, AValor);
}
qint64 TConfigCuentas::IDMovimientoCargo() const
{
    return leerEntero(*FOwner, P::CuentasIDMovimientoCargo);
}
void TConfigCuentas::SetIDMovimientoCargo(qint64 AValor)
{
    escribirEntero(*FOwner, P::CuentasIDMovimientoCargo, AValor);
}
qint64 TConfigCuentas::IDPagoCuentaCobrar() const
{
    return leerEntero(*FOwner, P::CuentasIDPagoCuentaCobrar);
}
void TConfigCuentas::SetIDPagoCuentaCobrar(qint64 AValor)
{
    escribirEntero(*FOwner, P::CuentasIDPagoCuentaCobrar, AValor);
}
qint64 TConfigCuentas::IDPagoCuentaPagar() const
{
    return leerEntero(*FOwner, P::CuentasIDPagoCuentaPagar);
}
void TConfigCuentas::SetIDPagoCuentaPagar(qint64 AValor)
{
    escribirEntero(*FOwner, P::CuentasIDPagoCuentaPagar, AValor);
}
bool TConfigCuentas::PermitirSaldoNegativo() const
{
    return leerLogico(*FOwner, P::CuentasPermitirSaldoNegativo);
}
void TConfigCuentas::SetPermitirSaldoNegativo(bool AValor)
{
    escribirLogico(*FOwner, P::CuentasPermitirSaldoNegativo, AValor);
}

quint64 TConfigViaticos::UltimoFolio() const
{
    return leerSinSigno(*FOwner, P::ViaticosUltimoFolio);
}
void TConfigViaticos::SetUltimoFolio(quint64 AValor)
{
    escribirSinSigno(*FOwner, P::ViaticosUltimoFolio, AValor);
}
qint64 TConfigViaticos::NuevoFolio()
{
    return nuevoFolio(*FOwner, P::ViaticosUltimoFolio);
}

qint32 TConfigServiciosVersion::Movil32() const
{
    return qint32(leerEntero(*FOwner->Owner(), P::ServiciosMovil32));
}
void TConfigServiciosVersion::SetMovil32(qint32 AValor)
{
    escribirEntero(*FOwner->Owner(), P::ServiciosMovil32, AValor);
}
qint32 TConfigServiciosVersion::Movil64() const
{
    return qint32(leerEntero(*FOwner->Owner(), P::ServiciosMovil64));
}
void TConfigServiciosVersion::SetMovil64(qint32 AValor)
{
    escribirEntero(*FOwner->Owner(), P::ServiciosMovil64, AValor);
}

TConfigServicios::TConfigServicios(TConfig* AOwner)
    : FOwner(AOwner), FVersiones(std::make_unique<TConfigServiciosVersion>(this))
{
}
TConfigServicios::~TConfigServicios() = default;
QString TConfigServicios::RutaImagenes() const
{
    return leerTexto(*FOwner, P::ServiciosRutaImagenes);
}
void TConfigServicios::SetRutaImagenes(const QString& AValor)
{
    escribirTexto(*FOwner, P::ServiciosRutaImagenes, AValor);
}
quint64 TConfigServicios::UltimoFolio() const
{
    return leerSinSigno(*FOwner, P::ServiciosUltimoFolio);
}
void TConfigServicios::SetUltimoFolio(quint64 AValor)
{
    escribirSinSigno(*FOwner, P::ServiciosUltimoFolio, AValor);
}
qint64 TConfigServicios::NuevoFolio()
{
    return nuevoFolio(*FOwner, P::ServiciosUltimoFolio);
}

QString TConfigCxC::RutaFacturas() const
{
    return leerTexto(*FOwner, P::CxCRutaFacturas);
}
void TConfigCxC::SetRutaFacturas(const QString& AValor)
{
    escribirTexto(*FOwner, P::CxCRutaFacturas, AValor);
}

quint64 TConfigSalidas::UltimoFolio() const
{
    return leerSinSigno(*FOwner, P::SalidasUltimoFolio);
}
void TConfigSalidas::SetUltimoFolio(quint64 AValor)
{
    escribirSinSigno(*FOwner, P::SalidasUltimoFolio, AValor);
}
qint64 TConfigSalidas::NuevoFolio()
{
    return nuevoFolio(*FOwner, P::SalidasUltimoFolio);
}

// --- Database list
// ---------------------------------------------------------------------------------------------

bool TConfigBases::MultiBase() const
{
    return FOwner->INIConfig().readBool(kSeccionBases, QStringLiteral("Multibase"), false);
}
void TConfigBases::SetMultiBase(bool AValor)
{
    FOwner->INIConfig().writeBool(kSeccionBases, QStringLiteral("Multibase"), AValor);
}
QString TConfigBases::BaseActual() const
{
    return FOwner->INIConfig().readString(kSeccionBases, QStringLiteral("Actual"), QString());
}
void TConfigBases::SetBaseActual(const QString& AValor)
{
    FOwner->INIConfig().writeString(kSeccionBases, QStringLiteral("Actual"), AValor);
}
QString TConfigBases::RutaBases() const
{
    return FOwner->INIConfig().readString(kSeccionBases, QStringLiteral("BaseINI"), QString());
}
void TConfigBases::SetRutaBases(const QString& AValor)
{
    FOwner->INIConfig().writeString(kSeccionBases, QStringLiteral("BaseINI"), AValor);
}

QString TConfigBases::ArchivoBases() const
{
    const QString ruta = RutaBases().trimmed();
    const QDir config(FOwner->CarpetaConfig());
    // Never the file-system root or the working folder: both depend on where the program was started.
    const QString carpeta = ruta.isEmpty() ? config.path() : config.absoluteFilePath(ruta);
    return archivoSinMayusculas(carpeta, QStringLiteral("bases.ini"));
}

void TConfigBases::CargarDatos(const QString& ABase, TKvoDatosBase& ADatosBase) const
{
    const zv::os::IniFile ini(ArchivoBases());
    const auto leer = [&](const char* clave) {
        return ini.readString(ABase, QString::fromLatin1(clave), QString());
    };
    ADatosBase.SetServidor(leer("Servidor"));
    ADatosBase.SetBase(leer("Base"));
    ADatosBase.SetUsuario(leer("Usuario"));
    ADatosBase.SetDriver(leer("Driver"));
    ADatosBase.SetOdbcDriver(leer("OdbcDriver"));
    ADatosBase.SetEncrypt(leer("Encrypt"));
    // Held enciphered as the list holds it; deciphered only when a server connection needs it.
    if (ADatosBase.UsarHASH())
        ADatosBase.SetClaveGuardada(leer("Clave"));
    else
        ADatosBase.SetClave(TKavroCrypt::Decrypt(leer("Clave")));
}

void TConfigBases::SetDataSet(zv::data::Dataset* AValor)
{
    FDataSet = AValor;
    if (FDataSet) {
        FDataSet->close();
        FDataSet->open();
    }
    Actualizar();
}

void TConfigBases::Actualizar()
{
    if (!MultiBase())
        return;
    if (!FDataSet)
        throw EConfigBases(QStringLiteral("Asigne primero el dataset"));
    FDataSet->close();
    FDataSet->open();
    const zv::os::IniFile ini(ArchivoBases());
    const QString logoOmision = archivoSinMayusculas(FOwner->CarpetaConfig(), QStringLiteral("Logo.jpg"));
    zv::data::Dataset& d = *FDataSet;
    for (const QString& seccion : ini.readSections()) {
        const auto leer = [&](const char* clave) {
            return ini.readString(seccion, QString::fromLatin1(clave), QString());
        };
        d.append();
        d[QStringLiteral("Descripcion")].setAsString(seccion);
        d[QStringLiteral("Servidor")].setAsString(leer("Servidor"));
        d[QStringLiteral("Base")].setAsString(leer("Base"));
        d[QStringLiteral("Usuario")].setAsString(leer("Usuario"));
        d[QStringLiteral("Clave")].setAsString(TKavroCrypt::Decrypt(leer("Clave")));
        QString logo = ini.readString(seccion, QStringLiteral("Logo"), logoOmision);
        if (QFileInfo(logo).isRelative())
            logo = QDir(FOwner->CarpetaConfig()).filePath(logo);
        QFile archivo(logo);
        if (archivo.open(QIODevice::ReadOnly))
            d[QStringLiteral("Logo")].setValue(archivo.readAll());
        d.post();
    }
    d.first();
}

void TConfigBases::GuardarINI()
{
    if (!FDataSet)
        throw EConfigBases(QStringLiteral("Asigne primero el dataset"));
    zv::data::Dataset& d = *FDataSet;
    d.checkBrowseMode();
    zv::os::IniFile ini(ArchivoBases());
    for (d.first(); !d.eof(); d.next()) {
        const QString seccion = d[QStringLiteral("Descripcion")].asString();
        for (const char* clave : {"Servidor", "Base", "Usuario"})
            ini.writeString(seccion, QString::fromLatin1(clave), d[QString::fromLatin1(clave)].asString());
        ini.writeString(seccion, QStringLiteral("Clave"),
                        TKavroCrypt::Encrypt(d[QStringLiteral("Clave")].asString()));
    }
    d.first();
}

// --- TConfig
// ---------------------------------------------------------------------------------------------------

TConfig::TConfig(const QString& AArchivo)
    : TKvoDBConfig(AArchivo), FBases(std::make_unique<TConfigBases>(this)),
      FReportes(std::make_unique<TConfigReportes>(this)), FMP(std::make_unique<TConfigMP>(this)),
      FClientes(std::make_unique<TConfigClientes>(this)),
      FProveedores(std::make_unique<TConfigProveedores>(this)),
      FCompras(std::make_unique<TConfigCompras>(this)), FVentas(std::make_unique<TConfigVentas>(this)),
      FProduccion(std::make_unique<TConfigProduccion>(this)),
      FAlmacenMP(std::make_unique<TConfigAlmacenMP>(this, QStringLiteral("Almacen MP"))),
      FAlmacenPT(std::make_unique<TConfigAlmacenMP>(this, QStringLiteral("Almacen PT"))),
      FCuentas(std::make_unique<TConfigCuentas>(this)), FViaticos(std::make_unique<TConfigViaticos>(this)),
      FServicios(std::make_unique<TConfigServicios>(this)), FCxC(std::make_unique<TConfigCxC>(this)),
      FSalidas(std::make_unique<TConfigSalidas>(this))
{
}

TConfig::~TConfig() = default;

bool TConfig::MostrarStock()
{
    return leerTexto(*this, P::MostrarStock) == u"Si";
}
void TConfig::SetMostrarStock(bool AValor)
{
    escribirTexto(*this, P::MostrarStock, AValor ? QStringLiteral("Si") : QStringLiteral("No"));
}

zv::Currency TConfig::PorcentajeIVA()
{
    const QString texto = leerTexto(*this, P::PorcentajeIVA);
    if (const auto d = parseDecimal(texto)) {
        // Ten-thousandths: the whole part scaled, four fraction digits, the rest rounded ties to even.
        QString cuatro = d->fraccion.left(4);
        while (cuatro.size() < 4)
            cuatro += u'0';
        const quint64 limite = quint64(std::numeric_limits<qint64>::max()) / 10000 - 1;
        if (d->entero <= limite) {
            quint64 raw = d->entero * 10000 + cuatro.toULongLong();
            if (redondeaArriba(d->fraccion, 4, raw & 1))
                ++raw;
            return zv::Currency::fromRaw(d->negativo ? -qint64(raw) : qint64(raw));
        }
    }
    return zv::Currency::fromRaw(kIVAOmision * 10000);
}

void TConfig::SetPorcentajeIVA(zv::Currency AValor)
{
    EscribirVar(QString::fromLatin1(P::PorcentajeIVA.categoria), QString::fromLatin1(P::PorcentajeIVA.clave),
                QVariant::fromValue(AValor));
}

QString TConfig::RutaCRM()
{
    return leerTexto(*this, P::RutaCRM);
}
void TConfig::SetRutaCRM(const QString& AValor)
{
    escribirTexto(*this, P::RutaCRM, AValor);
}
namespace {

const QString kSeccionRutas = QStringLiteral("Rutas");

bool esRutaWindows(const QString& r)
{
    const bool unidad = r.size() >= 2 && r.at(1) == u':' && r.at(0).unicode() < 128 && r.at(0).isLetter();
    return unidad || r.startsWith(QLatin1String("\\\\")) || r.startsWith(QLatin1String("//"));
}

// Backslashes only and no trailing separator, so prefixes compare component by component.
QString formaWindows(QString r)
{
    r.replace(u'/', u'\\');
    while (r.size() > 1 && r.endsWith(u'\\') && !r.endsWith(QLatin1String(":\\")))
        r.chop(1);
    return r;
}

} // namespace

QString TConfig::RutaLocal(const QString& ARuta) const
{
    const QString ruta = ARuta.trimmed();
    if (!esRutaWindows(ruta))
        return ruta;
    const QString windows = formaWindows(ruta);
    const zv::os::IniFile& ini = INIConfig();
    QString prefijo;
    QString carpeta;
    for (const QString& clave : ini.readSection(kSeccionRutas)) {
        const QString p = formaWindows(clave.trimmed());
        if (p.isEmpty() || p.size() <= prefijo.size() || !windows.startsWith(p, Qt::CaseInsensitive))
            continue;
        // Whole components only: \\srv\erp maps \\srv\erp\x, never \\srv\erp2.
        if (windows.size() > p.size() && !p.endsWith(u'\\') && !p.endsWith(u':') && windows.at(p.size()) != u'\\')
            continue;
        prefijo = p;
        carpeta = ini.readString(kSeccionRutas, clave, QString()).trimmed();
    }
    const auto rechazo = [&](const QString& por) {
        return zv::Exception(QStringLiteral("La ruta \"%1\" %2 (sección [%3] de %4)")
                                 .arg(ruta, por, kSeccionRutas, QDir::toNativeSeparators(Archivo())));
    };
    if (prefijo.isEmpty() || carpeta.isEmpty())
        throw rechazo(QStringLiteral("es de Windows y no tiene una carpeta local asignada"));
    QString resto = windows.mid(prefijo.size());
    resto.replace(u'\\', u'/');
    const QString base = QDir::cleanPath(carpeta);
    const QString local = QDir::cleanPath(base + u'/' + resto);
    if (local != base && !local.startsWith(base.endsWith(u'/') ? base : base + u'/'))
        throw rechazo(QStringLiteral("sale de la carpeta local asignada"));
    return local;
}

QString TConfig::RutaServer()
{
    return leerTexto(*this, P::RutaServer);
}
void TConfig::SetRutaServer(const QString& AValor)
{
    escribirTexto(*this, P::RutaServer, AValor);
}
QString TConfig::RutaStock()
{
    return leerTexto(*this, P::RutaStock);
}
void TConfig::SetRutaStock(const QString& AValor)
{
    escribirTexto(*this, P::RutaStock, AValor);
}

QString TConfig::RutaPersonal() const
{
    QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documentos.isEmpty())
        documentos = QDir::homePath();
    const QString ruta = QDir(documentos).filePath(QStringLiteral("Tessaro")) + u'/';
    if (!QDir().mkpath(ruta))
        throw zv::Exception(QStringLiteral("No se pudo crear la carpeta %1").arg(ruta));
    return ruta;
}

QString TConfig::UltimoUsuario() const
{
    return INIConfig().readString(QStringLiteral("Login"), QStringLiteral("Usuario"), QString());
}
void TConfig::SetUltimoUsuario(const QString& AValor)
{
    INIConfig().writeString(QStringLiteral("Login"), QStringLiteral("Usuario"), AValor);
}

QString TConfig::CarpetaConfig() const
{
    return QFileInfo(Archivo()).absolutePath();
}

quint64 TConfig::SiguienteNumero(const QString& ACategoria, const QString& AClave, quint64 ALimite)
{
    zv::data::Connection* c = Dataset();
    if (!c)
        throw zv::Exception(QStringLiteral("No hay una tabla de configuración asignada"));
    const QVariantMap claves{{QStringLiteral("categoria"), ACategoria}, {QStringLiteral("clave"), AClave}};
    // Each pass reads the row and writes the next number only where the row still holds what was read; a pass
    // that changes nothing lost the race to another workstation and reads again.
    constexpr int kIntentos = 1000;
    for (int intento = 0; intento < kIntentos; ++intento) {
        qint64 id = 0;
        QVariant anterior;
        bool encontrada = false;
        {
            QSqlQuery q =
                c->exec(QStringLiteral("SELECT id_config, Categoria, Clave, Valor FROM config "
                                       "WHERE Categoria = :categoria AND Clave = :clave ORDER BY id_config"),
                        claves);
            // The server may compare without regard to case; the store matches exactly, and so does the
            // counter.
            while (!encontrada && q.next()) {
                if (q.value(1).toString() == ACategoria && q.value(2).toString() == AClave) {
                    encontrada = true;
                    id = q.value(0).toLongLong();
                    anterior = q.value(3);
                }
            }
        }
        if (!encontrada)
            throw EConfigNoExistente(
                QStringLiteral("Valor de configuracion (%1: %2) no encontrado").arg(ACategoria, AClave));
        const QString texto = textoDe(anterior);
        const quint64 ultimo = ParseContador(texto);
        if (ultimo >= ALimite)
            throw EConfigContador(
                QStringLiteral("El contador (%1: %2) llegó a su valor máximo").arg(ACategoria, AClave));
        static const QRegularExpression limpio(QStringLiteral("^\\d+$"));
        if (intento == 0 && !limpio.match(texto).hasMatch())
            zv::log::warning(QStringLiteral("El contador (%1: %2) tenía \"%3\"; se toma como %4")
                                 .arg(ACategoria, AClave, texto, QString::number(ultimo)));
        const quint64 siguiente = ultimo + 1;
        QVariantMap valores{{QStringLiteral("nuevo"), QString::number(siguiente)},
                            {QStringLiteral("id"), id}};
        if (anterior.isNull()) {
            c->exec(
                QStringLiteral("UPDATE config SET Valor = :nuevo WHERE id_config = :id AND Valor IS NULL"),
                valores);
        } else {
            valores.insert(QStringLiteral("anterior"), anterior.toString());
            c->exec(QStringLiteral(
                        "UPDATE config SET Valor = :nuevo WHERE id_config = :id AND Valor = :anterior"),
                    valores);
        }
        if (c->lastRowsAffected() == 1)
            return siguiente;
    }
    throw EConfigContador(
        QStringLiteral("No se pudo obtener un número nuevo del contador (%1: %2); intente de nuevo")
            .arg(ACategoria, AClave));
}
