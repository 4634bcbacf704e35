// TConfig: the store over config.ini and the `config` table, its general settings and its counters.
#include "framework/uGral.h"

#include "framework/uGral.Propiedades.h"
#include "platform/data/Connection.h"
#include "platform/log/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>

#include <limits>

using namespace gral;

// Builds one section object per business area, each holding a raw pointer back to this config, so
// no section may be kept past the config's life. Both warehouses use TConfigAlmacenMP and differ
// only by category: "Almacen MP" and "Almacen PT".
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
    // Only the exact text "Si" reads as true, so "si", "No", an empty value or a missing row all
    // give false.
    return leerTexto(*this, P::MostrarStock) == u"Si";
}
void TConfig::SetMostrarStock(bool AValor)
{
    // Writes "Si" or "No", the texts the reader above tells apart.
    escribirTexto(*this, P::MostrarStock, AValor ? QStringLiteral("Si") : QStringLiteral("No"));
}

zv::Currency TConfig::PorcentajeIVA()
{
    const QString texto = leerTexto(*this, P::PorcentajeIVA);
    // Example: "16.5" gives whole part 16 and fraction "5", padded to "5000", so raw = 16 * 10000
    // + 5000 = 165000.
    if (const auto d = parseDecimal(texto)) {
        // Ten-thousandths: the whole part scaled, four fraction digits, the rest rounded ties to even.
        QString cuatro = d->fraccion.left(4);
        while (cuatro.size() < 4)
            cuatro += u'0';
        // Keeps whole * 10000 + 9999 + 1 from the rounding inside qint64. The limit is
        // 922337203685476, and a larger whole part falls through to the default.
        const quint64 limite = quint64(std::numeric_limits<qint64>::max()) / 10000 - 1;
        if (d->entero <= limite) {
            quint64 raw = d->entero * 10000 + cuatro.toULongLong();
            // Passes the parity of raw, so a tie after the fourth digit is settled against it.
            if (redondeaArriba(d->fraccion, 4, raw & 1))
                ++raw;
            // The sign is applied after rounding, so a negative amount rounds by its magnitude.
            return zv::Currency::fromRaw(d->negativo ? -qint64(raw) : qint64(raw));
        }
    }
    // Used when the text is missing, is not an amount, or its whole part passes the limit. The
    // default percent is scaled to ten-thousandths like a parsed value.
    return zv::Currency::fromRaw(kIVAOmision * 10000);
}

void TConfig::SetPorcentajeIVA(zv::Currency AValor)
{
    // Stores the Currency as a variant through EscribirVar, taking the property's category and key
    // as text, not through escribirTexto.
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
    // When the platform reports no documents location, the folder goes under the home directory
    // instead.
    if (documentos.isEmpty())
        documentos = QDir::homePath();
    const QString ruta = QDir(documentos).filePath(QStringLiteral("Tessaro")) + u'/';
    // mkpath also succeeds when the folder already exists, so only a failure to create it throws.
    // The trailing slash lets callers append a file name directly.
    if (!QDir().mkpath(ruta))
        throw zv::Exception(QStringLiteral("No se pudo crear la carpeta %1").arg(ruta));
    return ruta;
}

QString TConfig::UltimoUsuario() const
{
    // Kept in the [Login] section of the INI file rather than in the shared table, so each
    // workstation remembers its own last user.
    return INIConfig().readString(QStringLiteral("Login"), QStringLiteral("Usuario"), QString());
}
void TConfig::SetUltimoUsuario(const QString& AValor)
{
    INIConfig().writeString(QStringLiteral("Login"), QStringLiteral("Usuario"), AValor);
}

QString TConfig::CarpetaConfig() const
{
    // Only the folder part of the configuration file's path, made absolute.
    return QFileInfo(Archivo()).absolutePath();
}

quint64 TConfig::SiguienteNumero(const QString& ACategoria, const QString& AClave, quint64 ALimite)
{
    zv::data::Connection* c = Dataset();
    // Checked before any query; a counter cannot be drawn without the table.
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
            // With duplicate rows, ordering by id_config makes the lowest id that matches exactly
            // the one counted.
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
        // A missing counter row is not created; the caller gets EConfigNoExistente.
        if (!encontrada)
            throw EConfigNoExistente(
                QStringLiteral("Valor de configuracion (%1: %2) no encontrado").arg(ACategoria, AClave));
        const QString texto = textoDe(anterior);
        // Lenient parse: "0x1A" gives 26 and "abc" gives 0.
        const quint64 ultimo = ParseContador(texto);
        // Example: with ALimite 99999 and the row at "99999" nothing is written. The default limit
        // also keeps ultimo + 1 from wrapping.
        if (ultimo >= ALimite)
            throw EConfigContador(
                QStringLiteral("El contador (%1: %2) llegó a su valor máximo").arg(ACategoria, AClave));
        static const QRegularExpression limpio(QStringLiteral("^\\d+$"));
        // Warns once, on the first pass only, so retries do not repeat it. "00012" passes the
        // pattern; " 12" and "0x1A" do not.
        if (intento == 0 && !limpio.match(texto).hasMatch())
            zv::log::warning(QStringLiteral("El contador (%1: %2) tenía \"%3\"; se toma como %4")
                                 .arg(ACategoria, AClave, texto, QString::number(ultimo)));
        const quint64 siguiente = ultimo + 1;
        // The new value is written as plain decimal, so "0x1A" is replaced by "27".
        QVariantMap valores{{QStringLiteral("nuevo"), QString::number(siguiente)},
                            {QStringLiteral("id"), id}};
        // A NULL value needs IS NULL, because comparing with = NULL never matches a row.
        if (anterior.isNull()) {
            c->exec(
                QStringLiteral("UPDATE config SET Valor = :nuevo WHERE id_config = :id AND Valor IS NULL"),
                valores);
        } else {
            // Compares against the text exactly as read, so a row another workstation changed in
            // between matches zero rows.
            valores.insert(QStringLiteral("anterior"), anterior.toString());
            c->exec(QStringLiteral(
                        "UPDATE config SET Valor = :nuevo WHERE id_config = :id AND Valor = :anterior"),
                    valores);
        }
        // Exactly one changed row means this pass won the number; zero means another writer got
        // there first.
        if (c->lastRowsAffected() == 1)
            return siguiente;
    }
    // Reached only after 1000 passes that each lost the race.
    throw EConfigContador(
        QStringLiteral("No se pudo obtener un número nuevo del contador (%1: %2); intente de nuevo")
            .arg(ACategoria, AClave));
}
