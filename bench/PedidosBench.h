/*
 * llenar inserts sellers, then clients, then orders, each through one prepared statement that is
 * stepped and reset per row, in a single transaction closed by COMMIT and ANALYZE; the tables must
 * already exist. Each order rebuilds its client's name and contact from the same formulas over the
 * client id, so they match the Clientes rows. The using declarations give the order benchmarks
 * bench's shared helpers inside this namespace. Lcg starts from the same seed on every call, so
 * fills of the same count hold the same rows.
 */
#pragma once
// Orders for the benchmarks of the screens that list them: clients, sellers and orders written straight
// with sqlite3 into a database made by zv::db::createDatabase, with the columns a real order fills, and
// the helpers those benchmarks share.
#include "bench/BenchComun.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <stdexcept>

namespace pedidos {

using bench::Aplicacion;
using bench::configurar;
using bench::mediana;
using bench::pintar;
using bench::segundos;

// Deterministic spread of values without a library generator.
struct Lcg {
    quint64 s = 88172645463325252ull;
    int below(int n)
    {
        // Advances the state modulo 2^64 through unsigned wraparound, then reduces its top 31 bits
        // to 0..n-1; n must be positive.
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return int(quint32(s >> 33) % quint32(n));
    }
    // Uses one draw and is true when the draw lands below `percent`: chance(25) is true for 25 of
    // the 100 values.
    bool chance(int percent) { return below(100) < percent; }
};

inline void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// Sellers take ids 2 to 2 + Vendedores - 1, that is 2 to 13. Each order's id_usuario is the
// literal 1, and its seller is drawn from this range.
constexpr int Clientes = 2'000;
constexpr int Vendedores = 12;

inline const char* const apellidos[] = {"Quintero", "Salas",   "Ibarra",  "Montes",  "Rosales",
                                        "Cordero",  "Vidal",   "Aguirre", "Bravo",   "Campos",
                                        "Duarte",   "Fuentes", "Galindo", "Herrera", "Lozano"};

// `pedidos` orders (status 0, 1, 2, 3 and 9 spread evenly, a quarter of them authorised) of `Clientes`
// clients and `Vendedores` sellers, in one transaction.
inline void llenar(const QString& base, int pedidos)
{
    // One note in six is the empty string, stored as text, not NULL.
    static const char* notas[] = {"Entrega en planta",   "Urgente",          "", "Llamar antes de entregar",
                                  "Incluye instalacion", "Anticipo del 50 %"};
    // The eight slots are drawn evenly, so status 1 comes out 3 times in 8, status 2 twice in 8,
    // and 0, 3 and 9 once in 8 each.
    static const int statuses[] = {0, 1, 2, 3, 1, 9, 2, 1};
    sqlite3* db = nullptr;
    check(sqlite3_open(base.toUtf8().constData(), &db), db);
    // Syncing is off and everything runs in one transaction, so nothing is committed until the
    // end.
    check(sqlite3_exec(db, "PRAGMA synchronous = OFF; BEGIN;", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db,
                             "insert into Usuarios (id_usuario, Usuario, Nombre, Acceso, Administrador, "
                             "Vendedor) values (?, ?, ?, 1, 0, 1)",
                             -1, &st, nullptr),
          db);
    for (int i = 2; i < 2 + Vendedores; ++i) {
        const QByteArray usuario = QStringLiteral("vendedor%1").arg(i).toUtf8();
        const QByteArray nombre = QStringLiteral("Vendedor %1 %2").arg(apellidos[i % 15]).arg(i).toUtf8();
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_text(st, 2, usuario.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, nombre.constData(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(st), db);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    check(
        sqlite3_prepare_v2(db,
                           "insert into Clientes (id_cliente, Status, Codigo, Razon_Social, Razon_Comercial, "
                           "Contacto) values (?, 1, ?, ?, ?, ?)",
                           -1, &st, nullptr),
        db);
    for (int i = 1; i <= Clientes; ++i) {
        // The code is zero-padded to five digits: client 7 gives "C00007".
        const QByteArray codigo = QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')).toUtf8();
        const QByteArray razon =
            QStringLiteral("Comercial %1 %2 SA de CV").arg(apellidos[i % 15]).arg(i).toUtf8();
        // The contact's surname is at (i * 7) % 15, so client 3 gets apellidos[6], "Ing. Vidal".
        const QByteArray contacto = QStringLiteral("Ing. %1").arg(apellidos[(i * 7) % 15]).toUtf8();
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_text(st, 2, codigo.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, razon.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, razon.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, contacto.constData(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(st), db);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    // The columns an order has once it is typed in, saved and worked on.
    check(
        sqlite3_prepare_v2(
            db,
            "insert into Pedidos (id_pedido, id_usuario, id_usuariovendedor, id_cliente, UID, Status, Fecha, "
            "Folio, Razon_Social, RFC, Calle, Exterior, Colonia, Municipio, Estado, Pais, CP, Telefonos, "
            "Contacto, Mail, Subtotal, IVA, Total, Saldo, Observaciones, Tiempo_Entrega, Forma_Pago, "
            "Es_Comercializacion, Vigencia, Moneda, Porcentaje_Comision, Comision, Pagado, Tipo, "
            "Porcentaje_IVA, Modo_Entrega, Condiciones_Pago) values (?, 1, ?, ?, ?, ?, ?, ?, ?, "
            "'XAXX010101000', 'Av. Constitucion', '1200', 'Centro', 'Monterrey', 'Nuevo Leon', 'Mexico', "
            "'64000', '81 8000 0000', ?, 'compras@cliente.mx', ?, ?, ?, ?, ?, '15 dias habiles', "
            "'Transferencia', ?, 'vie 03 abril 2026', 'MXN', 5, ?, ?, ?, 16, 'Transporte propio', "
            "'Contado')",
            -1, &st, nullptr),
        db);
    Lcg rnd;
    const QDateTime inicio(QDate(2021, 1, 1), QTime(9, 0));
    // Each order draws client, date, subtotal, status and seller, then a Saldo draw only when
    // status is below 2, then notes, Es_Comercializacion and Tipo. That conditional draw makes
    // later values depend on earlier statuses.
    for (int i = 1; i <= pedidos; ++i) {
        const int cliente = 1 + rnd.below(Clientes);
        // The order number in eight uppercase hex digits keeps each UID unique: order 255 gives
        // {000000FF-0000-4000-8000-000000000000}.
        const QByteArray uid = QStringLiteral("{%1-0000-4000-8000-000000000000}")
                                   .arg(i, 8, 16, QLatin1Char('0'))
                                   .toUpper()
                                   .toUtf8();
        // A whole hour within 5 * 365 * 24 = 43,800 hours after the start.
        const QByteArray fecha = inicio.addSecs(qint64(rnd.below(5 * 365 * 24)) * 3600)
                                     .toString(u"yyyy-MM-dd HH:mm:ss.zzz")
                                     .toUtf8();
        const QByteArray razon =
            QStringLiteral("Comercial %1 %2 SA de CV").arg(apellidos[cliente % 15]).arg(cliente).toUtf8();
        const QByteArray contacto = QStringLiteral("Ing. %1").arg(apellidos[(cliente * 7) % 15]).toUtf8();
        // Whole cents from 0.00 to 1,999,999.99, kept as doubles; IVA is 16 % of the subtotal and
        // the total is 1.16 times it.
        const double subtotal = rnd.below(200'000'000) / 100.0;
        const double total = subtotal * 1.16;
        const int status = statuses[rnd.below(8)];
        // c follows the INSERT's placeholders in order, 18 in all; a bind moved out of order
        // shifts every later column.
        int c = 1;
        sqlite3_bind_int(st, c++, i);
        sqlite3_bind_int(st, c++, 2 + rnd.below(Vendedores));
        sqlite3_bind_int(st, c++, cliente);
        sqlite3_bind_text(st, c++, uid.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, c++, status);
        sqlite3_bind_text(st, c++, fecha.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, c++, 10'000 + i);
        sqlite3_bind_text(st, c++, razon.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, c++, contacto.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, c++, subtotal);
        sqlite3_bind_double(st, c++, subtotal * 0.16);
        sqlite3_bind_double(st, c++, total);
        // Saldo is 0 for status 2, 3 and 9; otherwise it is the total divided by 1, 2 or 3, so a
        // total of 1160 leaves 1160, 580 or about 386.67.
        sqlite3_bind_double(st, c++, status >= 2 ? 0.0 : total / (1 + rnd.below(3)));
        sqlite3_bind_text(st, c++, notas[rnd.below(6)], -1, SQLITE_STATIC);
        sqlite3_bind_int(st, c++, rnd.below(3) == 0 ? 1 : 0);
        // Commission at 5 %, the same rate the INSERT writes as Porcentaje_Comision.
        sqlite3_bind_double(st, c++, total * 0.05);
        // Pagado is the whole total exactly where Saldo is 0.
        sqlite3_bind_double(st, c++, status >= 2 ? total : 0.0);
        sqlite3_bind_int(st, c++, rnd.below(3));
        check(sqlite3_step(st), db);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    // ANALYZE runs after the commit, so the planner works from the final statistics.
    check(sqlite3_exec(db, "COMMIT; ANALYZE;", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

} // namespace pedidos
