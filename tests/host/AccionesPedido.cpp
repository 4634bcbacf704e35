/*
 * Helpers reach the module's database file through a connection of their own, opened and removed
 * around each use by conBase. pedidoDePrueba seeds one client with an address, two carriers and
 * order 5150. filaPedido and cambiadas turn two reads of that row into the sorted list of changed
 * columns, and huella hashes whole tables for the cases where nothing may change. porOrdinal and
 * llamar find an export and call it with a handler armed for the dialog it shows.
 */
#include "tests/host/AccionesPedido.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <memory>

namespace zv::test::acciones {

namespace {

// Opens the connection named "acciones-otro" on path, hands f a query on it, then removes the
// connection; the inner block destroys db and the query first, because Qt only removes a
// connection cleanly once no handle to it is alive. A failed open is an expectation failure, and f
// still runs.
template <typename F> void conBase(const QString& path, F&& f)
{
    {
        auto db = QSqlDatabase::addDatabase("QSQLITE", "acciones-otro");
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        f(q);
    }
    QSqlDatabase::removeDatabase("acciones-otro");
}

} // namespace

QString ejecutar(const QString& path, const QString& sql)
{
    QString valor;
    conBase(path, [&](QSqlQuery& q) {
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << " " << q.lastError().text().toStdString();
        // Only the first row is read; a statement with no rows, or a failed one, leaves valor
        // empty.
        if (q.next())
            valor = q.value(0).toString();
    });
    return valor;
}

QMap<QString, QVariant> filaPedido(const QString& path, qint64 id)
{
    QMap<QString, QVariant> fila;
    conBase(path, [&](QSqlQuery& q) {
        EXPECT_TRUE(q.exec(QStringLiteral("select * from Pedidos where id_pedido = %1").arg(id)));
        // An id with no row leaves the map empty.
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                fila.insert(q.record().fieldName(i), q.value(i));
    });
    return fila;
}

QStringList cambiadas(const QMap<QString, QVariant>& antes, const QMap<QString, QVariant>& despues)
{
    QStringList c;
    // Only the columns of despues are walked; one missing from antes reads as a null QVariant, so
    // it counts as changed unless it is null too. Null-ness is compared apart from the text so
    // that a null and an empty string differ.
    for (auto it = despues.begin(); it != despues.end(); ++it) {
        const QVariant a = antes.value(it.key());
        if (a.isNull() != it.value().isNull() || a.toString() != it.value().toString())
            c << it.key();
    }
    // Sorted case-sensitively, as the tests write their expected lists: "id_tipocancelacion" comes
    // after "Status".
    c.sort();
    return c;
}

QByteArray huella(const QString& path)
{
    QByteArray todo;
    conBase(path, [&](QSqlQuery& q) {
        for (const char* t : {"Pedidos", "Pedidos_Elementos", "Pedidos_Detalle", "Pedidos_Subpartidas",
                              "Clientes", "paqueterias", "tipos_cancelacion", "config"}) {
            // Ordering by the first column fixes the row order, so the same contents always give
            // the same hash.
            EXPECT_TRUE(q.exec(QStringLiteral("select * from %1 order by 1").arg(QLatin1String(t))));
            while (q.next())
                for (int i = 0; i < q.record().count(); ++i)
                    todo += q.value(i).toString().toUtf8() + (q.value(i).isNull() ? "\x01" : "\x02");
        }
    });
    return QCryptographicHash::hash(todo, QCryptographicHash::Sha256);
}

qint64 pedidoDePrueba(const QString& path)
{
    qint64 id = 0;
    conBase(path, [&](QSqlQuery& q) {
        for (const char* s :
             {"insert into Clientes (id_cliente, Codigo, Razon_Social, Razon_Comercial, Ultima_venta) values "
              "(701, 'C701', 'Forjas del Bajío SA', 'Forjas del Bajío', '2020-01-02 03:04:05.000')",
              "insert into Clientes_Direcciones (id_cliente, Descripcion, Calle, Exterior, Colonia, "
              "Municipio, "
              "Estado, Pais, CP) values (701, 'Planta Celaya', 'Av. Tecnológico', '100', 'Centro', 'Celaya', "
              "'Guanajuato', 'México', '38000')",
              "insert into paqueterias (id_paqueteria, Nombre) values (31, 'Envíos Rápidos'), (32, 'Fletes "
              "del Norte')",
              "insert into Pedidos (id_pedido, id_usuario, id_cliente, UID, Status, Fecha, Folio, "
              "Razon_Social, "
              "Subtotal, IVA, Total, Saldo, Observaciones, Porcentaje_IVA, Cobranza, Total_Pagos) values "
              "(5150, 1, "
              "701, '{6A0C1B2E-0000-4000-8000-000000005150}', 0, '2026-12-01 10:00:00.000', 8801, "
              "'Forjas del Bajío SA', 1000, 160, 1160, 0, 'Entrega en andén 3', 16, 'Llamar a Juan', 5)"}) {
            EXPECT_TRUE(q.exec(QString::fromUtf8(s))) << s << " " << q.lastError().text().toStdString();
        }
        // The id is the one written in the insert above, returned even when an insert failed.
        id = 5150;
    });
    return id;
}

QString mensaje(const QString& nombre)
{
    return QStringLiteral("Debe escribir o seleccionar %1 para poder continuar").arg(nombre);
}

std::string t(const QStringList& l)
{
    return l.join(u'\n').toStdString();
}

Criterio sinTiposPedido()
{
    return cajaConTexto("No se encontro la configuracion de tipos de pedidos");
}

AccionFn porOrdinal(ExportHarness& host, int ordinal, const char* nombre)
{
    // Both are data symbols of the loaded module; the first entry with the ordinal wins, and its
    // name and argument kind must match what the caller expects.
    auto* tabla = static_cast<const ZvExport*>(host.symbol("ZarvekExportTable"));
    auto* cuantas = static_cast<const int*>(host.symbol("ZarvekExportCount"));
    if (!tabla || !cuantas) {
        ADD_FAILURE() << "sin tabla de funciones";
        return nullptr;
    }
    for (int i = 0; i < *cuantas; ++i)
        if (tabla[i].ordinal == ordinal) {
            EXPECT_STREQ(tabla[i].nombre, nombre) << "ordinal " << ordinal;
            EXPECT_EQ(tabla[i].argumento, ZV_ID32) << nombre;
            return reinterpret_cast<AccionFn>(tabla[i].funcion);
        }
    ADD_FAILURE() << "no hay función con el ordinal " << ordinal;
    return nullptr;
}

bool llamar(ExportHarness& host, const char* exportacion, qint32 id, const char* dialogo,
            std::function<void(QWidget*)> accion, bool* mostrado)
{
    auto f = host.exportFn<AccionFn>(exportacion);
    EXPECT_NE(f, nullptr) << exportacion;
    return llamar(f, host, id, dialogo, std::move(accion), mostrado);
}

bool llamar(AccionFn f, ExportHarness& host, qint32 id, const char* dialogo,
            std::function<void(QWidget*)> accion, bool* mostrado)
{
    return llamarComo(f, host, 1, id, dialogo, std::move(accion), mostrado);
}

bool llamarComo(AccionFn f, ExportHarness& host, qint32 usuario, qint32 id, const char* dialogo,
                std::function<void(QWidget*)> accion, bool* mostrado)
{
    // Without an export nothing is armed and the call counts as refused.
    if (!f)
        return false;
    bool visto = false;
    // Armed before the export runs, so it is in place when the dialog appears during the call: it
    // matches the missing order-types box first, then the dialog named dialogo, and marks that it
    // was seen.
    cuandoAparezcaTras(sinTiposPedido(), porNombre(dialogo), [&](QWidget* d) {
        visto = true;
        accion(d);
    });
    const bool r = f(host.window(), usuario, id);
    if (mostrado)
        *mostrado = visto;
    return r;
}

} // namespace zv::test::acciones
