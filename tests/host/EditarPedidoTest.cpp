#include "tests/host/AccionesPedido.h"
#include "tests/host/ExportHarness.h"
#include "tests/support/Interaccion.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace {

using namespace zv::test;
using EditarFn = bool (*)(ZvVentana, int32_t, int64_t*);

// Runs `sql` on the database file and returns the rows, each as its values joined by '|'.
QStringList consulta(const QString& path, const QString& sql)
{
    QStringList filas;
    {
        auto db = QSqlDatabase::addDatabase("QSQLITE", "consulta");
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < q.record().count(); ++i)
                v << q.value(i).toString();
            filas << v.join('|');
        }
    }
    QSqlDatabase::removeDatabase("consulta");
    return filas;
}

QByteArray huella(const QString& path)
{
    QByteArray todo;
    for (const char* t : {"Pedidos", "Pedidos_Elementos", "Pedidos_Detalle", "Pedidos_Subpartidas", "config"})
        todo += consulta(path, QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(t)).join('\n').toUtf8();
    return QCryptographicHash::hash(todo, QCryptographicHash::Sha256);
}

// In a fresh base, editing an order shows the missing order-types box first.
Espera alAbrirseElEditor(AccionVentana accion)
{
    return cuandoAparezcaTras(acciones::sinTiposPedido(), porNombre("TfrmEditarPedido"), std::move(accion));
}

void responder(QWidget* caja, QMessageBox::StandardButton boton)
{
    QTest::mouseClick(qobject_cast<QMessageBox*>(caja)->button(boton), Qt::LeftButton);
}

// The navigator's Insert of a grid, pressed with the mouse.
void insertar(QWidget* editor, const char* grid)
{
    auto* g = editor->findChild<QWidget*>(QString::fromLatin1(grid));
    ASSERT_NE(g, nullptr) << grid;
    clic(g, "navInsert");
}

// A click on a cell of a grid of the screen, as a person puts the focus on it.
void clicCelda(QWidget* editor, const char* grid, int fila, const char* titulo)
{
    auto* v = editor->findChild<QWidget*>(QString::fromLatin1(grid))->findChild<QTableView*>();
    const QModelIndex celda = v->model()->index(fila, columna(v, QString::fromUtf8(titulo)));
    ASSERT_TRUE(celda.isValid()) << titulo;
    v->scrollTo(celda);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(celda).center());
}

// Types into a cell of a grid: a click on it, the text, Enter.
void escribirCelda(QWidget* editor, const char* grid, int fila, const char* titulo, const QString& texto)
{
    clicCelda(editor, grid, fila, titulo);
    teclear(texto);
    tecla(Qt::Key_Return);
}

// A new element: Insert on the elements grid opens its "Por cotizar" cell, whose button (Ctrl+Enter)
// opens the sibling library's product search; `buscar` is typed there and the first result taken, then
// the items question is answered with the mouse.
void agregarElemento(QWidget* editor, const char* buscar, QMessageBox::StandardButton partidas)
{
    // Back from a dialog, the screen is the active window again.
    activa(editor);
    insertar(editor, "grdElementos");
    ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QLineEdit*>(foco()) != nullptr; }));
    bool pregunta = false;
    cuandoAparezca(porNombre("frmBuscarPernox"), [&](QWidget* w) {
        activa(w);
        enfocar(w, "edtBuscar");
        teclear(QString::fromUtf8(buscar));
        cuandoAparezca(cajaConTexto("¿Deseas cargar las partidas del producto?"), [&](QWidget* c) {
            pregunta = true;
            responder(c, partidas);
        });
        auto* aceptar = w->findChild<QAbstractButton*>("btnAceptar");
        if (!QTest::qWaitFor([&] { return aceptar->isEnabled(); }, 5000)) {
            ADD_FAILURE() << "la búsqueda no encontró " << buscar;
            clic(w, "btnCancelar");
            return;
        }
        clic(w, "btnAceptar");
    });
    tecla(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(pregunta);
}

// A client, a machine with two standard items (the first with two sub-items, the second without a
// price) and a spare part.
void catalogo(const QString& path)
{
    {
        auto db = QSqlDatabase::addDatabase("QSQLITE", "catalogo");
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        for (const char* s :
             {"insert into Clientes (id_cliente, Status, Codigo, Razon_Social, Razon_Comercial, RFC) values "
              "(901, 1, 'C901', 'Aceros del Norte SA', 'Aceros del Norte', 'ANO010101AB1')",
              "insert into Productos (id_producto, Descripcion, Tipo, Precio) values "
              "(901, 'Maquina dobladora', 'PT', 100), (902, 'Refaccion', 'PT', 10.5)",
              "insert into Productos_Partidas (id_productoPartida, id_producto, Descripcion, Precio_Venta, "
              "ORDEN) values "
              "(911, 901, 'Chasis', 40, 1), (912, 901, 'Motor', 0, 2)",
              "insert into Productos_SubPartidas (id_productoPartida, id_producto, Descripcion) values "
              "(911, 901, 'Placa de acero'), (911, 901, 'Tornillería')"})
            EXPECT_TRUE(q.exec(QString::fromUtf8(s))) << s << " " << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase("catalogo");
}

qint64 folioActual(const QString& path)
{
    const QStringList f =
        consulta(path, "select Folio from Pedidos where Folio is not null order by Folio desc limit 1");
    return f.isEmpty() ? 0 : f.first().toLongLong();
}

// The whole road of a new quotation; returns the id the host received. With `alAceptar` the test
// handles what follows the accept click itself.
qint64 nuevaCotizacion(ExportHarness& host, std::function<void(QWidget*)> alAceptar = {})
{
    catalogo(host.databasePath());
    auto editar = host.exportFn<EditarFn>("EditarPedido");
    EXPECT_NE(editar, nullptr);
    bool mostrado = false;
    std::optional<Espera> rechazo;
    alAbrirseElEditor([&](QWidget* w) {
        mostrado = true;
        EXPECT_EQ(w->windowTitle(), "Editar cotización / pedido");
        activa(w);
        // The client, chosen by typing the start of its name.
        enfocar(w, "dlcCliente");
        teclear("Aceros");
        EXPECT_EQ(w->findChild<QComboBox*>("dlcCliente")->currentText(), "Aceros del Norte");
        enfocar(w, "dbeVigencia");
        teclear("30 dias");
        tecla(Qt::Key_Return);
        // Two elements: the machine with its standard items, and a part whose items are declined.
        agregarElemento(w, "Maquina dobladora", QMessageBox::Yes);
        agregarElemento(w, "Refaccion", QMessageBox::No);
        // A line typed under the part, with a 10% discount.
        auto* detalle = w->findChild<QWidget*>("grdDetalle");
        ASSERT_TRUE(detalle->isEnabled());
        activa(w);
        insertar(w, "grdDetalle");
        auto* v = detalle->findChild<QTableView*>();
        const int fila = v->model()->rowCount() - 1;
        EXPECT_EQ(fila, 2);
        // The new line opens on its quantity.
        ASSERT_TRUE(QTest::qWaitFor([&] { return detalle->isAncestorOf(foco()) && foco() != v; }));
        teclear("3");
        tecla(Qt::Key_Return);
        escribirCelda(w, "grdDetalle", fila, "Descripcion", "Banda de hule");
        escribirCelda(w, "grdDetalle", fila, "P. U.", "10");
        escribirCelda(w, "grdDetalle", fila, "Porc desc", "10");
        if (alAceptar) {
            alAceptar(w);
            clic(w, "btnAceptar");
            return;
        }
        // A refusal would leave the screen open: it fails the test and closes the screen.
        rechazo = cuandoAparezca(esCaja, [w](QWidget* m) {
            ADD_FAILURE() << qobject_cast<QMessageBox*>(m)->text().toStdString();
            QTest::keyClick(m, Qt::Key_Return);
            QTimer::singleShot(0, w, [w] { clic(w, "btnCancelar"); });
        });
        clic(w, "btnAceptar");
    });
    int64_t id = 0;
    EXPECT_EQ(editar(host.window(), 1, &id), !alAceptar);
    EXPECT_TRUE(mostrado);
    if (rechazo)
        rechazo->cancelar();
    return id;
}

TEST(EditarPedido, NewQuotationThroughTheHostIsStoredWithFolioTotalsAndKeys)
{
    ExportHarness host;
    const qint64 folioAntes = folioActual(host.databasePath());
    const qint64 id = nuevaCotizacion(host);
    ASSERT_GT(id, 0);
    const QString path = host.databasePath();

    const QStringList pedido = consulta(
        path,
        QStringLiteral(
            "select Folio, id_cliente, Status, Subtotal, DESCUENTO, Porcentaje_IVA, IVA, Total, Pagado, "
            "Saldo, Vigencia from Pedidos where id_pedido = %1")
            .arg(id));
    ASSERT_EQ(pedido.size(), 1);
    const QStringList c = pedido.first().split('|');
    EXPECT_GT(c[0].toLongLong(), folioAntes);
    EXPECT_EQ(c[1], "901");
    EXPECT_EQ(c[2], "0");
    // 40 + 1 (an item without price) + 3 x 10 less 10%.
    EXPECT_DOUBLE_EQ(c[3].toDouble(), 68);
    EXPECT_DOUBLE_EQ(c[4].toDouble(), 3);
    EXPECT_DOUBLE_EQ(c[6].toDouble(), 68 * c[5].toDouble() / 100);
    EXPECT_DOUBLE_EQ(c[7].toDouble(), 68 + c[6].toDouble());
    EXPECT_DOUBLE_EQ(c[8].toDouble(), 0);
    EXPECT_DOUBLE_EQ(c[9].toDouble(), c[7].toDouble());
    EXPECT_EQ(c[10], "30 dias");
    EXPECT_EQ(consulta(path, "select count(*) from Pedidos"), QStringList{"1"});

    // Every key in place: elements and lines on this order, lines on their element, sub-items on the
    // first line.
    EXPECT_EQ(
        consulta(path,
                 QStringLiteral("select id_producto, Descripcion from Pedidos_Elementos where id_pedido = %1 "
                                "order by id_pedidoelemento")
                     .arg(id)),
        (QStringList{"901|Maquina dobladora", "902|Refaccion"}));
    EXPECT_EQ(
        consulta(path, QStringLiteral(
                           "select e.id_producto, d.Precio_Unitario, d.Importe from Pedidos_Detalle d "
                           "join Pedidos_Elementos e on e.id_pedidoelemento = d.id_pedidoelemento "
                           "and e.id_pedido = d.id_pedido where d.id_pedido = %1 order by d.id_pedidodetalle")
                           .arg(id)),
        (QStringList{"901|40|40", "901|1|1", "902|10|27"}));
    EXPECT_EQ(consulta(path, "select count(*) from Pedidos_Detalle"), QStringList{"3"});
    EXPECT_EQ(consulta(path, QStringLiteral(
                                 "select s.Descripcion from Pedidos_Subpartidas s join Pedidos_Detalle d on "
                                 "d.id_pedidodetalle = s.id_pedidodetalle where d.id_pedido = %1 and "
                                 "d.Precio_Unitario = 40 order by s.id_PedidoSubpartida")
                                 .arg(id)),
              (QStringList{"Placa de acero", "Tornillería"}));
    EXPECT_EQ(consulta(path, "select count(*) from Pedidos_Subpartidas"), QStringList{"2"});
}

TEST(EditarPedido, EditingAnOrderAndCancellingChangesNothing)
{
    ExportHarness host;
    const qint64 id = nuevaCotizacion(host);
    ASSERT_GT(id, 0);
    const QByteArray antes = huella(host.databasePath());

    bool mostrado = false;
    alAbrirseElEditor([&](QWidget* w) {
        mostrado = true;
        activa(w);
        auto* folio = w->findChild<QLineEdit*>("dbtFolio");
        EXPECT_FALSE(folio->text().isEmpty());
        enfocar(w, "dbtTiempoEntrega");
        teclear("Inmediato");
        auto* v = w->findChild<QWidget*>("grdDetalle")->findChild<QTableView*>();
        EXPECT_EQ(v->model()->rowCount(), 3);
        escribirCelda(w, "grdDetalle", 0, "Cantidad", "7");
        // Changes are thrown away only after the question, answered Sí.
        EXPECT_EQ(clicConMensajes(w, "btnCancelar", true), QStringList{"¿Descartar los cambios?"});
    });
    int64_t pedido = id;
    EXPECT_FALSE(host.exportFn<EditarFn>("EditarPedido")(host.window(), 1, &pedido));
    EXPECT_TRUE(mostrado);
    EXPECT_EQ(pedido, id);
    EXPECT_EQ(huella(host.databasePath()), antes);
}

// The demo base ships its order types in the server folder: the editor opens with no warning first.
TEST(EditarPedido, DemoBaseOpensWithoutTheOrderTypesWarning)
{
    ExportHarness host(5);
    QStringList cajas;
    bool mostrado = false;
    cuandoAparezca(
        [&](QWidget* m) {
            if (auto* caja = qobject_cast<QMessageBox*>(m))
                cajas << caja->text();
            return m->objectName() == "TfrmEditarPedido";
        },
        [&](QWidget* w) {
            mostrado = true;
            auto* tipos = w->findChild<QComboBox*>("dlcTipos");
            ASSERT_NE(tipos, nullptr);
            EXPECT_EQ(tipos->count(), 3);
            QTest::mouseClick(w->findChild<QAbstractButton*>("btnCancelar"), Qt::LeftButton);
        });
    int64_t id = 0;
    host.exportFn<EditarFn>("EditarPedido")(host.window(), 1, &id);
    EXPECT_TRUE(mostrado);
    EXPECT_EQ(cajas, QStringList());
}

// The server refuses the save: its reason is shown, the screen comes back with everything typed,
// and cancelling it then writes nothing.
TEST(EditarPedido, ARefusedSaveShowsWhyAndReopensTheScreenWithWhatWasTyped)
{
    ExportHarness host;
    {
        auto db = QSqlDatabase::addDatabase("QSQLITE", "rechazo");
        db.setDatabaseName(host.databasePath());
        db.open();
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec("create trigger rechazo before insert on Pedidos_Detalle "
                           "begin select raise(abort, 'partida rechazada'); end"));
    }
    QSqlDatabase::removeDatabase("rechazo");
    bool razon = false, reabierta = false;
    const qint64 id = nuevaCotizacion(host, [&](QWidget*) {
        cuandoAparezca(
            [](QWidget* m) {
                auto* c = qobject_cast<QMessageBox*>(m);
                return c && c->text().contains("partida rechazada");
            },
            [&](QWidget* caja) {
                const QString texto = qobject_cast<QMessageBox*>(caja)->text();
                razon = texto.startsWith("Error el editar la requisicion") &&
                        texto.contains("Partidas del pedido: partida rechazada") && !texto.contains("fdq");
                cuandoAparezca(porNombre("TfrmEditarPedido"), [&](QWidget* w) {
                    reabierta = true;
                    EXPECT_EQ(w->findChild<QLineEdit*>("dbeVigencia")->text(), "30 dias");
                    EXPECT_EQ(
                        w->findChild<QWidget*>("grdDetalle")->findChild<QTableView*>()->model()->rowCount(),
                        3);
                    // Still unsaved: thrown away only after the question, answered Sí.
                    EXPECT_EQ(clicConMensajes(w, "btnCancelar", true),
                              QStringList{"¿Descartar los cambios?"});
                });
                QTest::keyClick(caja, Qt::Key_Return);
            });
    });
    EXPECT_EQ(id, 0);
    EXPECT_TRUE(razon);
    EXPECT_TRUE(reabierta);
    for (const char* t : {"Pedidos", "Pedidos_Elementos", "Pedidos_Detalle", "Pedidos_Subpartidas"})
        EXPECT_EQ(consulta(host.databasePath(), QStringLiteral("select count(*) from %1").arg(t)),
                  QStringList{"0"})
            << t;
}

TEST(EditarPedido, UnknownOrderIsRefusedAndANullPointerReturnsFalse)
{
    ExportHarness host;
    auto editar = host.exportFn<EditarFn>("EditarPedido");
    EXPECT_FALSE(editar(host.window(), 1, nullptr));
    bool caja = false;
    cuandoAparezca(
        [](QWidget* w) {
            return qobject_cast<QMessageBox*>(w) &&
                   qobject_cast<QMessageBox*>(w)->text().contains("No se encontró");
        },
        [&](QWidget* w) {
            caja = true;
            QTest::keyClick(w, Qt::Key_Return);
        });
    int64_t pedido = 4242;
    EXPECT_FALSE(editar(host.window(), 1, &pedido));
    EXPECT_TRUE(caja);
    EXPECT_EQ(pedido, 4242);
    EXPECT_EQ(consulta(host.databasePath(), "select count(*) from Pedidos"), QStringList{"0"});
}

// Ids past 2^31 and 2^32 open and save their own order: 2^32 + 77 is never order 77.
TEST(EditarPedido, IdsPast32BitsOpenAndSaveTheirOwnOrder)
{
    ExportHarness host(3);
    const QString path = host.databasePath();
    const QStringList demo = consulta(path, "select id_pedido from Pedidos order by id_pedido");
    ASSERT_EQ(demo.size(), 3);
    const qint64 ids[] = {77, 2147483725LL, 4294967373LL};
    {
        auto db = QSqlDatabase::addDatabase("QSQLITE", "mover");
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec("PRAGMA foreign_keys = OFF"));
        for (int i = 0; i < 3; ++i)
            for (const char* t : {"Pedidos", "Pedidos_Elementos", "Pedidos_Detalle"})
                EXPECT_TRUE(q.exec(QStringLiteral("update %1 set id_pedido = %2 where id_pedido = %3")
                                       .arg(QLatin1String(t))
                                       .arg(ids[i])
                                       .arg(demo[i])))
                    << q.lastError().text().toStdString();
        EXPECT_TRUE(q.exec("update Pedidos set Folio = 5000 + (id_pedido % 1000)"));
    }
    QSqlDatabase::removeDatabase("mover");

    auto editar = host.exportFn<EditarFn>("EditarPedido");
    for (const qint64 id : ids) {
        SCOPED_TRACE(id);
        QString folio;
        cuandoAparezca(porNombre("TfrmEditarPedido"), [&](QWidget* w) {
            folio = w->findChild<QLineEdit*>("dbtFolio")->text();
            activa(w);
            enfocar(w, "dbtTiempoEntrega");
            tecla(Qt::Key_A, Qt::ControlModifier);
            teclear(QStringLiteral("Entrega %1").arg(id));
            clic(w, "btnAceptar");
        });
        int64_t pedido = id;
        EXPECT_TRUE(editar(host.window(), 1, &pedido));
        EXPECT_EQ(pedido, id);
        EXPECT_TRUE(folio.contains(QString::number(5000 + id % 1000))) << folio.toStdString();
    }
    EXPECT_EQ(
        consulta(path, "select id_pedido, Tiempo_Entrega from Pedidos order by id_pedido"),
        (QStringList{"77|Entrega 77", "2147483725|Entrega 2147483725", "4294967373|Entrega 4294967373"}));
}

} // namespace

namespace {

// A picture of the editor on a demo order, for people to look at: written only when ZV_CAPTURA names
// a PNG file (run it under xvfb-run with QT_QPA_PLATFORM=xcb for real fonts).
TEST(EditarPedidoPictures, TheEditorOnADemoOrder)
{
    const QString destino = qEnvironmentVariable("ZV_CAPTURA");
    if (destino.isEmpty())
        GTEST_SKIP() << "ZV_CAPTURA no está definida";
    ExportHarness host(30);
    const QStringList pedidos = consulta(
        host.databasePath(), "select p.id_pedido from Pedidos p join Pedidos_Detalle d on d.id_pedido = "
                             "p.id_pedido group by p.id_pedido order by count(*) desc limit 1");
    ASSERT_EQ(pedidos.size(), 1);
    bool guardada = false;
    cuandoAparezca(porNombre("TfrmEditarPedido"), [&](QWidget* w) {
        if (!qEnvironmentVariableIsSet("ZV_CAPTURA_TAMANO_INICIAL"))
            w->resize(1200, 820);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        guardada = w->grab().save(destino);
        clic(w, "btnCancelar");
    });
    int64_t id = pedidos.first().toLongLong();
    host.exportFn<EditarFn>("EditarPedido")(host.window(), 1, &id);
    EXPECT_TRUE(guardada);
}

} // namespace
