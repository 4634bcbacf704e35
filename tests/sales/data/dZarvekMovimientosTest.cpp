/*
 * Tests the movement part of the sales data module: calendar events and their staff, internal
 * outputs and inputs, deliveries, commissions, and the lists over them, first on a bare TdmBase
 * that carries TdmZarvekMovimientos and then inside the full module through dZarvekPedidosFixture.
 * Each dZarvekMovimientosTest builds a fresh test database with ZARVEK_CONFIG_DIR pointed at a
 * temporary folder, adds two non-administrator sellers and signs in as the administrator. Rows are
 * seeded with direct SQL, edited through the module's datasets, and written back with applyUpdates
 * inside a Transaction followed by commit and then commitUpdates, after which scalar queries read
 * the tables.
 */
#include "sales/data/dZarvek.Movimientos.h"

#include "platform/log/Log.h"
#include "sales/data/PasoActual.h"
#include "tests/sales/data/dZarvekPedidosFixture.h"
#include "tests/support/OtroProceso.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using zv::Currency;
using zv::data::Dataset;
using zv::data::Transaction;

namespace {

// The module's movement part on a bare base module: it stands without the order part.
class TdmPrueba : public TdmBase, public TdmZarvekMovimientos {
public:
    // TdmZarvekMovimientos takes the base by reference; TdmBase is listed first among the bases,
    // so it is fully built before the movement part receives it.
    TdmPrueba() : TdmZarvekMovimientos(static_cast<TdmBase&>(*this)) {}
};

// User 1 is the administrator signed in by SetUp; users 2 and 3 are the sellers SetUp inserts.
constexpr int kAdmin = 1;
constexpr int kVendedor = 2;
constexpr int kOtroVendedor = 3;

class dZarvekMovimientosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = qgetenv("ZARVEK_CONFIG_DIR");
        qputenv("ZARVEK_CONFIG_DIR", cfg.path().toUtf8());
        dm = std::make_unique<TdmPrueba>();
        dm->DatosBase().SetServidor({});
        // An empty server and the test database's file as the base.
        dm->DatosBase().SetBase(db.path());
        ASSERT_TRUE(dm->AbrirDB());
        // Both sellers have Administrador = 0 and Vendedor = 1, so signing in as either gives a
        // seller's view of the lists.
        sql("insert into Usuarios (id_usuario, Usuario, Acceso, Nombre, Administrador, Vendedor) values "
            "(2, 'ana', 1, 'Ana Vendedora', 0, 1), (3, 'beto', 1, 'Beto Vendedor', 0, 1)");
        dm->Usuario().SetIDUsuario(kAdmin);
    }
    void TearDown() override
    {
        dm.reset();
        if (saved.isNull())
            qunsetenv("ZARVEK_CONFIG_DIR");
        else
            qputenv("ZARVEK_CONFIG_DIR", saved);
    }
    void sql(const QString& text, const QVariantMap& params = {}) { dm->fdcMain().exec(text, params); }
    QVariant scalar(const QString& text, const QVariantMap& params = {})
    {
        return dm->fdcMain().scalar(text, params);
    }
    qint64 pedido(int status, int vendedor, const QString& total, const QVariant& pagada = {},
                  qint64 folio = 0)
    {
        // Total is bound twice because Saldo starts equal to it; an empty pagada stores NULL in
        // Comision_Pagada, and the date is fixed so list checks can compare it.
        return dm->fdcMain().insert(
            "insert into Pedidos (id_usuario, id_usuariovendedor, Status, Fecha, Folio, Razon_Social, "
            "Moneda, Total, "
            "Saldo, Es_Comercializacion, Porcentaje_Comision, Comision, Comision_Pagada) values "
            "(1, :v, :s, '2026-03-04 09:30:00.000', :f, 'Cliente SA', 'MXN', :t, :t2, 0, 0, 0, :p)",
            {{"v", vendedor}, {"s", status}, {"f", folio}, {"t", total}, {"t2", total}, {"p", pagada}});
    }
    void aplicar_(Dataset& d)
    {
        // applyUpdates(0) returns the number of rows that failed; the cached changes are committed
        // only after the transaction commits.
        Transaction t(dm->fdcMain());
        ASSERT_EQ(d.applyUpdates(0), 0) << d.rowError().toStdString();
        t.commit();
        d.commitUpdates();
    }
    // Applies one adapter in its own transaction, as the exports do.
    void aplicar(zv::data::SchemaAdapter& fsa)
    {
        Transaction t(dm->fdcMain());
        ASSERT_EQ(fsa.applyUpdates(0), 0) << fsa.errors().join('\n').toStdString();
        t.commit();
        fsa.commitUpdates();
    }

    QTemporaryDir cfg;
    QByteArray saved;
    zv::test::TestDatabase db;
    zv::test::RecordingPresenter boxes;
    std::unique_ptr<TdmPrueba> dm;
};

// ------------------------------------------------------------------------------------------ new rows

TEST_F(dZarvekMovimientosTest, NewEventLastsOneHourFromOneClockReading)
{
    // Counts clock readings: appending an event must read the clock once and derive both start and
    // end from that one reading.
    int lecturas = 0;
    dm->SetReloj([&] {
        ++lecturas;
        return QDateTime(QDate(2026, 5, 20), QTime(10, 15, 30, 999));
    });
    dm->AbrirCalendario(0);
    ASSERT_TRUE(dm->fdqCalendario.isEmpty());
    dm->fdqCalendario.append();
    EXPECT_EQ(lecturas, 1);
    auto& c = dm->fdqCalendario;
    EXPECT_EQ(c["id_usuario"].asLargeInt(), kAdmin);
    EXPECT_EQ(c["Fecha_Inicio"].asDateTime(), QDateTime(QDate(2026, 5, 20), QTime(10, 15, 30, 999)));
    // The end is the start plus one hour with the milliseconds kept, 10:15:30.999 giving
    // 11:15:30.999.
    EXPECT_EQ(c["Fecha_Fin"].asDateTime(), QDateTime(QDate(2026, 5, 20), QTime(11, 15, 30, 999)));
    for (const char* campo : {"EventType", "Options", "State"}) {
        EXPECT_FALSE(c[campo].isNull()) << campo;
        EXPECT_EQ(c[campo].asInteger(), 0) << campo;
    }
    c["Titulo"].setAsString("Visita");
    c.post();

    // Staff rows take the signed-in user and the event's provisional key, replaced on apply.
    dm->Usuario().SetIDUsuario(kVendedor);
    for (int personal : {4, 5}) {
        dm->fdqCalendarioPersonal.append();
        EXPECT_EQ(dm->fdqCalendarioPersonal["id_usuario"].asLargeInt(), kVendedor);
        dm->fdqCalendarioPersonal["id_personal"].setAsInteger(personal);
        dm->fdqCalendarioPersonal.post();
    }
    // Applying the adapter gives the event its real key and carries it to both staff rows, which
    // the count of 2 for user 2 proves.
    aplicar(dm->fsaCalendario);
    const qint64 id = c["id_calendarioservicio"].asLargeInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(scalar("select count(*) from Calendario_Servicios_Personal where id_calendarioservicio = :id "
                     "and id_usuario = 2",
                     {{"id", id}})
                  .toInt(),
              2);

    dm->AbrirCalendario(id);
    EXPECT_EQ(dm->fdqCalendario["Fecha_Fin"].asDateTime(),
              QDateTime(QDate(2026, 5, 20), QTime(11, 15, 30, 999)));
    EXPECT_EQ(dm->fdqCalendario["State"].asInteger(), 0);
    EXPECT_EQ(dm->fdqCalendarioPersonal.recordCount(), 2);
    // Reopening the event also opens the staff list.
    EXPECT_TRUE(dm->fdqPersonal.active());
}

TEST_F(dZarvekMovimientosTest, NewMovementCarriesItsKindAndAnUnbracedUidToItsLines)
{
    struct Caso {
        bool entrada;
        const char* vista;
    };
    for (const Caso& caso : {Caso{false, "vw_salidas_internas"}, Caso{true, "vw_entradas_internas"}}) {
        SCOPED_TRACE(caso.vista);
        dm->SetEsEntradaInterna(caso.entrada);
        dm->AbrirInternas(-1);
        auto& s = dm->fdqSalidasInternas;
        s.append();
        const QString uid = s["UID"].asString();
        // 36 characters is a GUID in 8-4-4-4-12 hyphenated form without braces.
        EXPECT_EQ(uid.size(), 36);
        EXPECT_FALSE(uid.contains('{'));
        EXPECT_EQ(s["Es_Entrada"].asBoolean(), caso.entrada);
        s["Folio"].setAsInteger(7);
        s.post();
        for (int partida : {1, 2}) {
            dm->fdqSalidasInternasDetalle.append();
            EXPECT_EQ(dm->fdqSalidasInternasDetalle["UID"].asString(), uid);
            dm->fdqSalidasInternasDetalle["Partida"].setAsInteger(partida);
            dm->fdqSalidasInternasDetalle.post();
        }
        // Header and lines are written through one adapter, so both lines get the new movement's
        // key.
        aplicar(dm->fsaInternas);
        const qint64 id = s["id_salidainterna"].asLargeInt();
        EXPECT_EQ(
            scalar(QStringLiteral("select count(*) from %1 where id_salidainterna = :id").arg(caso.vista),
                   {{"id", id}})
                .toInt(),
            1);
        EXPECT_EQ(
            scalar("select count(*) from Salidas_InternasDetalle where id_salidainterna = :id and UID = :u",
                   {{"id", id}, {"u", uid}})
                .toInt(),
            2);

        // Read back, the UID is the braced form of the same GUID.
        dm->AbrirInternas(id);
        // Read back from the database, the same GUID comes in upper case between braces.
        EXPECT_EQ(s["UID"].asString(), '{' + uid.toUpper() + '}');
        EXPECT_EQ(dm->fdqSalidasInternasDetalle.recordCount(), 2);
    }
}

TEST_F(dZarvekMovimientosTest, NewDeliveryLineTakesTheDeliverysOrder)
{
    const qint64 p = pedido(1, kVendedor, "100");
    dm->AbrirEntregasEdicion(-1);
    auto& e = dm->fdqEntregas;
    e.append();
    e["id_pedido"].setAsLargeInt(p);
    e["Folio"].setAsInteger(31);
    e.post();
    dm->fdqEntregasDetalle.append();
    // A new detail line copies id_pedido from the delivery header above it.
    EXPECT_EQ(dm->fdqEntregasDetalle["id_pedido"].asLargeInt(), p);
    dm->fdqEntregasDetalle["Cantidad"].setAsInteger(3);
    dm->fdqEntregasDetalle.post();
    aplicar(dm->fsaEntregas);
    const qint64 id = e["id_pedido_embarque"].asLargeInt();
    EXPECT_EQ(
        scalar("select id_pedido from Pedidos_EmbarquesDetalle where id_pedido_embarque = :id", {{"id", id}})
            .toLongLong(),
        p);
}

// --------------------------------------------------------------------------------------- commissions

TEST_F(dZarvekMovimientosTest, CommissionFollowsThePercentageOrATypedAmountBelowTheTotal)
{
    const qint64 p = pedido(1, kVendedor, "1000");
    dm->AbrirComisiones();
    auto& c = dm->fdqComisiones;
    ASSERT_TRUE(c.locate("id_pedido", p));
    c.edit();
    auto comision = [&] { return c["Comision"].asCurrency(); };
    auto porcentaje = [&] { return c["Porcentaje_Comision"].asCurrency(); };

    // 5 % of a total of 1000 gives a commission of 50.
    c["Porcentaje_Comision"].setAsCurrency(Currency::fromInt(5));
    EXPECT_EQ(comision(), Currency::fromInt(50));

    // A typed amount clears the percentage, since it no longer follows from it.
    c["Comision"].setAsCurrency(Currency::fromInt(80));
    EXPECT_EQ(comision(), Currency::fromInt(80));
    EXPECT_EQ(porcentaje(), Currency());

    // Refused amounts leave the last accepted amount and the percentage as they were.
    for (const char* monto : {"1000", "1500"}) {
        try {
            c["Comision"].setAsCurrency(Currency::fromText(monto));
            ADD_FAILURE() << monto << " was accepted";
        } catch (const EComisionInvalida& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8("La comisión no puede exceder el total."));
        }
        EXPECT_EQ(comision(), Currency::fromInt(80));
        EXPECT_EQ(porcentaje(), Currency());
        EXPECT_EQ(c.state(), Dataset::State::Edit);
    }
    // With the percentage set again, a refused amount restores both the amount of 50 and the
    // percentage of 5.
    c["Porcentaje_Comision"].setAsCurrency(Currency::fromInt(5));
    EXPECT_THROW(c["Comision"].setAsCurrency(Currency::fromInt(1000)), EComisionInvalida);
    EXPECT_EQ(comision(), Currency::fromInt(50));
    EXPECT_EQ(porcentaje(), Currency::fromInt(5));

    // 999.99 is the largest two-decimal amount under 1000 and is accepted.
    c["Comision"].setAsCurrency(Currency::fromText("999.99"));
    EXPECT_EQ(comision(), Currency::fromText("999.99"));
    EXPECT_EQ(porcentaje(), Currency());
    c["Comision_Pagada"].setAsBoolean(true);
    c.post();

    // The write-back touches the three commission columns and nothing else.
    sql("create temp table cambios (columna text)");
    // A temporary trigger records any change to Total, Razon_Social or Fecha, so an empty cambios
    // table proves the save touched none of them.
    sql("create temp trigger vigila after update on Pedidos begin "
        "insert into cambios select 'Total' where old.Total is not new.Total; "
        "insert into cambios select 'Razon_Social' where old.Razon_Social is not new.Razon_Social; "
        "insert into cambios select 'Fecha' where old.Fecha is not new.Fecha; end");
    {
        Transaction t(dm->fdcMain());
        ASSERT_EQ(c.applyUpdates(0), 0);
        t.commit();
        c.commitUpdates();
    }
    EXPECT_EQ(scalar("select count(*) from cambios").toInt(), 0);
    EXPECT_EQ(scalar("select Comision from Pedidos where id_pedido = :id", {{"id", p}}).toString(), "999.99");
    EXPECT_EQ(scalar("select Porcentaje_Comision from Pedidos where id_pedido = :id", {{"id", p}}).toDouble(),
              0.0);
    EXPECT_EQ(scalar("select Comision_Pagada from Pedidos where id_pedido = :id", {{"id", p}}).toInt(), 1);
    // The seller's name, read into the list through Usuarios, is not written back either.
    EXPECT_EQ(scalar("select Nombre from Usuarios where id_usuario = 2").toString(), "Ana Vendedora");
}

TEST_F(dZarvekMovimientosTest, CommissionRefusalOnAnotherRowRestoresThatRowsAmount)
{
    pedido(1, kVendedor, "1000", {}, 1);
    const qint64 p2 = pedido(1, kVendedor, "200", {}, 2);
    // The second order's total is 200 with a stored commission of 12.
    sql("update Pedidos set Comision = 12 where id_pedido = :id", {{"id", p2}});
    dm->AbrirComisiones();
    auto& c = dm->fdqComisiones;
    c.edit();
    c["Comision"].setAsCurrency(Currency::fromInt(80));
    c.post();
    ASSERT_TRUE(c.locate("id_pedido", p2));
    c.edit();
    // 300 exceeds the second order's 200; the refusal restores that row's own 12, not the 80
    // posted on the first row.
    EXPECT_THROW(c["Comision"].setAsCurrency(Currency::fromInt(300)), EComisionInvalida);
    EXPECT_EQ(c["Comision"].asCurrency(), Currency::fromInt(12));
    c.cancel();
    c.first();
    EXPECT_EQ(c["Comision"].asCurrency(), Currency::fromInt(80));
}

// The limit holds whichever column is typed: a percentage that would give a commission at or above the
// total, or below zero, is refused like such an amount, and the row keeps its last accepted values.
TEST_F(dZarvekMovimientosTest, TheCommissionLimitHoldsForThePercentageAndTheAmountAlike)
{
    const QString kExcede = QString::fromUtf8("La comisión no puede exceder el total.");
    const QString kNegativa = QString::fromUtf8("La comisión no puede ser negativa.");
    struct Caso {
        const char* campo;
        const char* valor;
        QString refusal; // empty: accepted
        const char* comision;
        const char* porcentaje;
    };
    // Order total 21460 with stored 3 % and 30: 100 % or 250 % (53650) reach or pass the total and
    // are refused, 99.5 % gives 21460 × 0.995 = 21352.7, and 21459.99 is the largest amount
    // allowed.
    const Caso casos[] = {
        {"Porcentaje_Comision", "250", kExcede, "30", "3"},
        {"Porcentaje_Comision", "100", kExcede, "30", "3"},
        {"Porcentaje_Comision", "-40", kNegativa, "30", "3"},
        {"Porcentaje_Comision", "99.5", {}, "21352.7", "99.5"},
        {"Porcentaje_Comision", "0", {}, "0", "0"},
        {"Comision", "-500", kNegativa, "30", "3"},
        {"Comision", "53650", kExcede, "30", "3"},
        {"Comision", "0", {}, "0", "0"},
        {"Comision", "21459.99", {}, "21459.99", "0"},
    };
    const qint64 p = pedido(1, kVendedor, "21460");
    sql("update Pedidos set Porcentaje_Comision = 3, Comision = 30 where id_pedido = :id", {{"id", p}});
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.campo) + " " + caso.valor);
        // Reopened for each case, and cancelled afterwards, so each starts from the stored 30 and
        // 3.
        dm->AbrirComisiones();
        auto& c = dm->fdqComisiones;
        ASSERT_TRUE(c.locate("id_pedido", p));
        c.edit();
        QString refusal;
        try {
            c[QString::fromLatin1(caso.campo)].setAsCurrency(
                Currency::fromText(QString::fromLatin1(caso.valor)));
        } catch (const EComisionInvalida& e) {
            refusal = e.message();
        }
        EXPECT_EQ(refusal, caso.refusal);
        EXPECT_EQ(c["Comision"].asCurrency(), Currency::fromText(QString::fromLatin1(caso.comision)));
        EXPECT_EQ(c["Porcentaje_Comision"].asCurrency(),
                  Currency::fromText(QString::fromLatin1(caso.porcentaje)));
        EXPECT_EQ(c.state(), Dataset::State::Edit);
        c.cancel();
    }
}

// Another workstation changes the order's total between the list's read and its save: the save is
// refused, the row shows the new total, and before the next save a percentage is worked out again on it
// (and said so), while a typed amount the new total no longer allows is refused by name.
TEST_F(dZarvekMovimientosTest, ACommissionIsCheckedAgainstATotalAnotherUserChanged)
{
    const qint64 p = pedido(1, kVendedor, "1000", {}, 7);
    struct Caso {
        const char* campo;
        const char* valor;
        const char* totalNuevo;
        QString revision;     // what the check before the next save says
        const char* guardada; // the commission the retried save writes
    };
    // Case one posts 10 % of 1000 = 100, the total becomes 2000, and the check redoes 10 % as 200,
    // which the retry saves; case two's 900 passes against 1000 but not against the new 800, and
    // nothing is saved.
    const Caso casos[] = {
        {"Porcentaje_Comision", "10", "2000",
         QString::fromUtf8(
             "El total del pedido 7 cambió mientras la lista estaba abierta: la comisión del 10 % se "
             "calculó de nuevo sobre el total actual. Revísela y cierre otra vez para guardar."),
         "200"},
        {"Comision", "900", "800", QString::fromUtf8("Pedido 7: La comisión no puede exceder el total."),
         nullptr},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.campo);
        // Each case starts from total 1000 with no commission.
        sql("update Pedidos set Total = 1000, Porcentaje_Comision = 0, Comision = 0 where id_pedido = :id",
            {{"id", p}});
        dm->AbrirComisiones();
        auto& c = dm->fdqComisiones;
        ASSERT_TRUE(c.locate("id_pedido", p));
        c.edit();
        c[QString::fromLatin1(caso.campo)].setAsCurrency(Currency::fromText(QString::fromLatin1(caso.valor)));
        c.post();
        // The other workstation is a process of its own.
        zv::test::enOtroProceso(
            db.path(),
            QStringLiteral("update Pedidos set Total = %1 where id_pedido = %2").arg(caso.totalNuevo).arg(p));
        {
            Transaction t(dm->fdcMain());
            // One row fails; the transaction is left without commit, and the row then carries the
            // other workstation's total.
            EXPECT_EQ(c.applyUpdates(0), 1);
            EXPECT_TRUE(c.rowError().startsWith(QString::fromUtf8("Otro usuario cambió este registro")))
                << c.rowError().toStdString();
        }
        EXPECT_EQ(c["Total"].asCurrency(), Currency::fromText(QString::fromLatin1(caso.totalNuevo)));
        try {
            dm->RevisarComisiones();
            ADD_FAILURE() << "nothing was said";
        } catch (const EComisionInvalida& e) {
            EXPECT_EQ(e.message(), caso.revision);
        }
        if (!caso.guardada) {
            EXPECT_EQ(scalar("select Comision from Pedidos where id_pedido = :id", {{"id", p}}).toDouble(),
                      0.0);
            continue;
        }
        EXPECT_EQ(c["Comision"].asCurrency(), Currency::fromText(QString::fromLatin1(caso.guardada)));
        // After the percentage is worked out again, a second check says nothing and the save goes
        // through.
        EXPECT_NO_THROW(dm->RevisarComisiones());
        aplicar_(c);
        EXPECT_EQ(scalar("select Comision from Pedidos where id_pedido = :id", {{"id", p}}).toString(),
                  QString::fromLatin1(caso.guardada));
        EXPECT_EQ(scalar("select Total from Pedidos where id_pedido = :id", {{"id", p}}).toString(),
                  QString::fromLatin1(caso.totalNuevo));
    }
}

// Usuarios of an ERP database may carry columns named like the order's: the list still reads the order's.
TEST_F(dZarvekMovimientosTest, CommissionListReadsTheOrdersColumnsWhateverUsuariosHolds)
{
    const qint64 a = pedido(1, kVendedor, "100", {}, 7);
    // Every column the list reads from Pedidos is added to Usuarios with clashing values; the list
    // must still show the order's own folio, total and status.
    for (const char* columna :
         {"id_pedido", "id_usuariovendedor", "Fecha", "Folio", "Razon_Social", "Moneda", "Total", "Saldo",
          "Es_Comercializacion", "Porcentaje_Comision", "Comision", "Comision_Pagada", "Status"})
        sql(QStringLiteral("alter table Usuarios add column %1 text").arg(QLatin1String(columna)));
    sql("update Usuarios set Folio = '99', Total = '5', Status = '9', Comision_Pagada = '1'");
    for (int usuario : {kAdmin, kVendedor}) {
        SCOPED_TRACE(usuario);
        dm->Usuario().SetIDUsuario(usuario);
        ASSERT_NO_THROW(dm->AbrirComisiones());
        ASSERT_EQ(dm->fdqComisiones.recordCount(), 1);
        EXPECT_EQ(dm->fdqComisiones["id_pedido"].asLargeInt(), a);
        EXPECT_EQ(dm->fdqComisiones["Folio"].asLargeInt(), 7);
        EXPECT_EQ(dm->fdqComisiones["Total"].asCurrency(), Currency::fromDouble(100));
        EXPECT_EQ(dm->fdqComisiones["Nombre"].asString(), "Ana Vendedora");
    }
}

TEST_F(dZarvekMovimientosTest, CommissionListForAnAdministratorAndForASeller)
{
    // Orders by status and paid flag: a is status 0, b status 2 for the other seller, one is paid,
    // one is status 3, e is status 1 unpaid; a NULL or 0 paid flag counts as unpaid.
    const qint64 a = pedido(0, kVendedor, "100", {}, 1);
    const qint64 b = pedido(2, kOtroVendedor, "100", 0, 2);
    pedido(1, kVendedor, "100", 1, 3);  // paid
    pedido(3, kVendedor, "100", {}, 4); // closed
    const qint64 e = pedido(1, kVendedor, "100", 0, 5);
    struct Caso {
        int usuario;
        std::vector<qint64> pedidos;
        bool editable;
    };
    // The administrator sees every listed seller's orders and may edit; a seller sees only their
    // own, read only.
    for (const Caso& caso : {Caso{kAdmin, {a, b, e}, true}, Caso{kVendedor, {a, e}, false}}) {
        SCOPED_TRACE(caso.usuario);
        dm->Usuario().SetIDUsuario(caso.usuario);
        dm->AbrirComisiones();
        auto& c = dm->fdqComisiones;
        std::vector<qint64> vistos;
        for (c.first(); !c.eof(); c.next())
            vistos.push_back(c["id_pedido"].asLargeInt());
        EXPECT_EQ(vistos, caso.pedidos);
        c.first();
        EXPECT_EQ(c["Nombre"].displayLabel(), "Vendedor");
        EXPECT_EQ(c["Nombre"].asString(), "Ana Vendedora");
        EXPECT_EQ(c["Fecha"].asDateTime(), QDateTime(QDate(2026, 3, 4), QTime(9, 30)));
        EXPECT_EQ(dm->dtsComisiones.autoEdit(), caso.editable);
        EXPECT_EQ(dm->dtsComisiones.canModify("Comision"), caso.editable);
        EXPECT_FALSE(dm->dtsComisiones.canModify("Nombre"));
        if (caso.editable) {
            // 10 % of a total of 100 gives 10.
            dm->dtsComisiones.setFieldValue("Porcentaje_Comision", 10);
            EXPECT_EQ(c["Comision"].asCurrency(), Currency::fromInt(10));
            c.post();
            EXPECT_TRUE(c.updatesPending());
        } else {
            EXPECT_THROW(dm->dtsComisiones.setFieldValue("Comision", 5), zv::data::EDatasetError);
            EXPECT_THROW(c.edit(), zv::data::EDatasetError);
            EXPECT_FALSE(c.isEditing());
            EXPECT_FALSE(c.updatesPending());
            EXPECT_EQ(c.applyUpdates(0), 0);
        }
    }
    // Nothing is applied in either case, so no percentage reaches the database.
    EXPECT_EQ(scalar("select count(*) from Pedidos where Porcentaje_Comision <> 0").toInt(), 0);
}

// -------------------------------------------------------------------------------------------- lists

TEST_F(dZarvekMovimientosTest, DeliveryListOfAllOrdersOrOfOne)
{
    // The order is given the explicit key 12 so the list can be filtered by it.
    const qint64 p12 =
        dm->fdcMain().insert("insert into Pedidos (id_pedido, Status, Folio) values (12, 1, 500)");
    const qint64 otro = pedido(1, kVendedor, "10");
    const QString alta =
        "insert into Pedidos_Embarques (id_pedido, Folio, Tipo, Status) values (:p, :f, :t, 0)";
    sql(alta, {{"p", p12}, {"f", 1}, {"t", "Pedido"}});
    sql(alta, {{"p", p12}, {"f", 2}, {"t", "O'Brien 100%"}});
    sql(alta, {{"p", p12}, {"f", QVariant()}, {"t", "sin folio"}});
    sql(alta, {{"p", otro}, {"f", 3}, {"t", "Pedido"}});
    sql(alta, {{"p", 0}, {"f", 4}, {"t", "Sin pedido"}});
    struct Caso {
        qint64 id;
        qint64 filas;
    };
    // A key of 0 or below lists all deliveries, 4 of the 5 because the one without a Folio is left
    // out; key 12 keeps its two with folios and adds a second line of SQL for the filter.
    for (const Caso& caso : {Caso{0, 4}, Caso{-5, 4}, Caso{12, 2}}) {
        SCOPED_TRACE(caso.id);
        dm->AbrirListaEntregas(caso.id);
        EXPECT_TRUE(dm->smqEntregas.isOpen());
        EXPECT_EQ(dm->smqEntregas.rowCount(), caso.filas);
        const QStringList lineas = dm->smqEntregas.baseSelect().split('\n');
        EXPECT_EQ(lineas.size(), caso.id > 0 ? 2 : 1);
    }
    // A find text is data, never SQL.
    dm->smqEntregas.setFindText("O'Brien 100%");
    EXPECT_EQ(dm->smqEntregas.rowCount(), 1);
    dm->smqEntregas.setFindText("%");
    EXPECT_EQ(dm->smqEntregas.rowCount(), 1);
}

TEST_F(dZarvekMovimientosTest, DeliveryAddressesFollowTheClient)
{
    auto cliente = [&](const QString& nombre) {
        return dm->fdcMain().insert("insert into Clientes (Tipo, Status, Codigo, Razon_Social, "
                                    "Razon_Comercial, Contacto, Celular, Mail) "
                                    "values (1, 1, 'C', :n, :n2, 'x', 'x', 'x')",
                                    {{"n", nombre}, {"n2", nombre}});
    };
    auto direccion = [&](qint64 c, const QString& desc, const QString& calle) {
        sql("insert into Clientes_Direcciones (id_cliente, Descripcion, Calle) values (:c, :d, :k)",
            {{"c", c}, {"d", desc}, {"k", calle}});
    };
    const qint64 uno = cliente("Uno"), dos = cliente("Dos");
    direccion(uno, "Bodega", "Norte 1");
    // An address whose street is only spaces is left out of the list.
    direccion(uno, "Vacia", "   ");
    direccion(dos, "Planta", "Sur 2");
    direccion(dos, "Oficina", "Centro 3");

    auto descripciones = [&] {
        QStringList d;
        auto& ds = dm->fdqClientesDirecciones;
        for (ds.first(); !ds.eof(); ds.next())
            d << ds["Descripcion"].asString();
        return d;
    };
    dm->AbrirListaDirecciones(uno);
    EXPECT_EQ(descripciones(), QStringList{"Bodega"});
    direccion(uno, "Anexo", "Norte 5");
    // The same client again does not reload, so the address added meanwhile is not shown.
    dm->AbrirListaDirecciones(uno); // same client: kept as loaded
    EXPECT_EQ(descripciones(), QStringList{"Bodega"});
    dm->AbrirListaDirecciones(dos);
    // Addresses are listed by Descripcion.
    EXPECT_EQ(descripciones(), (QStringList{"Oficina", "Planta"}));
    // Opening a delivery closes the address list, so the next call for the first client reloads it
    // and now shows Anexo.
    dm->AbrirEntregasEdicion(-1);
    EXPECT_FALSE(dm->fdqClientesDirecciones.active());
    dm->AbrirListaDirecciones(uno);
    EXPECT_EQ(descripciones(), (QStringList{"Anexo", "Bodega"}));
}

TEST_F(dZarvekMovimientosTest, InternalListsShowTheirKindAndRefresh)
{
    const QString alta = "insert into Salidas_Internas (Folio, Es_Entrada, Status) values (:f, :e, 0)";
    sql(alta, {{"f", 1}, {"e", 0}});
    // A NULL Es_Entrada counts as an output: the outputs list has folios 1 and 2, the inputs list
    // only 3.
    sql(alta, {{"f", 2}, {"e", QVariant()}});
    sql(alta, {{"f", 3}, {"e", 1}});
    dm->AbrirSalidasInternas();
    dm->AbrirEntradasInternas();
    EXPECT_EQ(dm->smqSalidasInternas.rowCount(), 2);
    EXPECT_EQ(dm->smqEntradasInternas.rowCount(), 1);
    sql(alta, {{"f", 4}, {"e", 1}});
    // The lists do not refresh by themselves; only opening them again reads the new row.
    EXPECT_EQ(dm->smqEntradasInternas.rowCount(), 1);
    dm->AbrirEntradasInternas();
    EXPECT_EQ(dm->smqEntradasInternas.rowCount(), 2);
}

// ------------------------------------------------------------------------------------- unknown ids

TEST_F(dZarvekMovimientosTest, UnknownDocumentIsRefusedAndNothingCanBeWritten)
{
    struct Caso {
        const char* nombre;
        std::function<void()> abrir;
        Dataset* documento;
        const char* mensaje;
    };
    // Each unknown id throws EDocumentoNoEncontrado naming it, leaves the document closed so edit
    // throws, and writes no row.
    const Caso casos[] = {
        {"entrega", [&] { dm->AbrirEntregasEdicion(999); }, &dm->fdqEntregas,
         "No se encontró la entrega 999."},
        {"interna", [&] { dm->AbrirInternas(999); }, &dm->fdqSalidasInternas,
         "No se encontró el movimiento interno 999."},
        {"evento", [&] { dm->AbrirCalendario(999); }, &dm->fdqCalendario, "No se encontró el evento 999."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        try {
            caso.abrir();
            ADD_FAILURE() << "opened";
        } catch (const EDocumentoNoEncontrado& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(caso.mensaje));
        }
        EXPECT_FALSE(caso.documento->active());
        EXPECT_THROW(caso.documento->edit(), zv::data::EDatasetError);
    }
    for (const char* tabla : {"Pedidos_Embarques", "Salidas_Internas", "calendario_servicios"})
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1").arg(tabla)).toInt(), 0) << tabla;
}

// ------------------------------------------------------------------------------ inside TdmZarvek

class dZarvekMovimientosModulo : public zv::test::dZarvekPedidosFixture {
protected:
    // Status 1 is the authorised status here, and every order belongs to user 1 and client 1.
    qint64 pedido(int status, qint64 folio)
    {
        return dm->fdcMain().insert("insert into Pedidos (id_usuario, Status, Folio, id_cliente, Total) "
                                    "values (1, :s, :f, 1, 10)",
                                    {{"s", status}, {"f", folio}});
    }
};

TEST_F(dZarvekMovimientosModulo, AbrirEntregasFiltersTheAuthorisedOrdersOnce)
{
    const qint64 autorizado = pedido(1, 1);
    pedido(0, 2);
    pedido(2, 3);
    sql("insert into Pedidos_Embarques (id_pedido, Folio) values (:p, 1)", {{"p", autorizado}});
    PasoActual.clear();
    // Only the one order with status 1 is listed, and its delivery list is opened with it.
    dm->AbrirEntregas(autorizado);
    EXPECT_EQ(PasoActual, "Lista entregas");
    auto& lista = dm->smqListaPedidos;
    ASSERT_TRUE(lista.isOpen());
    ASSERT_EQ(lista.rowCount(), 1);
    EXPECT_EQ(lista.key(0).toLongLong(), autorizado);
    EXPECT_EQ(dm->smqEntregas.rowCount(), 1);

    // An open list is left as it stands.
    pedido(1, 4);
    // With the list already open a second call reloads neither list, so the newly authorised order
    // is not shown.
    dm->AbrirEntregas(0);
    EXPECT_EQ(lista.rowCount(), 1);
    EXPECT_EQ(dm->smqEntregas.rowCount(), 1);
}

TEST_F(dZarvekMovimientosModulo, OpeningTheDeliveriesLeavesItsStepsInTheLog)
{
    QTemporaryDir carpeta;
    zv::log::setFolderForTests(carpeta.path());
    dm->AbrirEntregas(12);
    dm->AbrirListaDirecciones(5);
    QFile archivo(zv::log::filePath());
    // The log folder is put back before reading; each line must appear after the one before it,
    // and a missing line gives -1, which fails the check without moving desde.
    zv::log::setFolderForTests({});
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(archivo.readAll());
    qsizetype desde = 0;
    for (const char* linea : {"Abriendo lista de pedidos", "Abriendo Entregas: 12", "Fin de AbrirEntregas",
                              "Abriendo direcciones"}) {
        const qsizetype en = texto.indexOf(QString::fromUtf8(linea), desde);
        EXPECT_GE(en, desde) << linea;
        desde = std::max(desde, en);
    }
}

TEST_F(dZarvekMovimientosModulo, ProductionOrdersOfAnOrderWithTheirStatusText)
{
    const qint64 p = pedido(1, 77);
    const QString alta =
        "insert into Produccion (id_pedido, Status, Folio, Fecha, Avance) values (:p, :s, :f, :d, 50)";
    // Status codes 7, 0, 2 and 1 with folios and dates in the same order, so the rows come back as
    // 0, 1, 2, 7; code 7 has no text and shows <ERROR>, and the row of order p + 1 is left out.
    sql(alta, {{"p", p}, {"s", 7}, {"f", 4}, {"d", "2026-01-04 00:00:00.000"}});
    sql(alta, {{"p", p}, {"s", 0}, {"f", 1}, {"d", "2026-01-01 00:00:00.000"}});
    sql(alta, {{"p", p}, {"s", 2}, {"f", 3}, {"d", "2026-01-03 00:00:00.000"}});
    sql(alta, {{"p", p}, {"s", 1}, {"f", 2}, {"d", "2026-01-02 00:00:00.000"}});
    sql(alta, {{"p", p + 1}, {"s", 0}, {"f", 9}, {"d", "2026-01-01 00:00:00.000"}});
    dm->AbrirPedidoProduccion(p);
    EXPECT_EQ(dm->fdqPedidos["Folio"].asLargeInt(), 77);
    auto& pr = dm->fdqProduccion;
    QStringList textos;
    for (pr.first(); !pr.eof(); pr.next()) {
        textos << pr["Status"].displayText();
        QString t;
        // Called with the display flag off, the status handler leaves the text empty.
        dm->fdqProduccionStatusGetText(pr["Status"], t, false);
        EXPECT_TRUE(t.isEmpty());
    }
    EXPECT_EQ(textos, (QStringList{"En produccion", "Cerrado", "Cancelado", "<ERROR>"}));
}

TEST_F(dZarvekMovimientosModulo, SharesTheModulesClockOrderListAndHeader)
{
    dm->AbrirCalendario(0);
    dm->fdqCalendario.append();
    // kAhora is the fixture's clock, so the event runs one hour from it.
    EXPECT_EQ(dm->fdqCalendario["Fecha_Inicio"].asDateTime(), kAhora);
    EXPECT_EQ(dm->fdqCalendario["Fecha_Fin"].asDateTime(), kAhora.addSecs(3600));
    dm->fdqCalendario.cancel();

    const QString alta = "insert into Pedidos (Status, Folio, id_cliente) values (:s, :f, 1)";
    // Statuses 0, 1, 1 and 2: only the two status 1 orders are authorised and listed.
    for (int status : {0, 1, 1, 2})
        sql(alta, {{"s", status}, {"f", 100 + status}});
    dm->AbrirEntregas(0);
    EXPECT_EQ(dm->smqListaPedidos.rowCount(), 2);
    EXPECT_TRUE(dm->smqEntregas.isOpen());

    const qint64 id = scalar("select id_pedido from Pedidos where Status = 2").toLongLong();
    dm->AbrirPedidoProduccion(id);
    EXPECT_EQ(dm->fdqPedidos["Folio"].asLargeInt(), 102);
    EXPECT_TRUE(dm->fdqProduccion.active());
    // The status 2 order opens with an empty production list, as it has no production orders.
    EXPECT_TRUE(dm->fdqProduccion.isEmpty());
}

} // namespace
