// The controls every screen shares, driven at the keyboard and the mouse on a shown screen of the module
// (the authorisation dialog, reached through its export): buttons and switches. Each row of a table is
// one key road; what it wrote is read back from the database.
#include "tests/host/AccionesPedido.h"
#include "tests/support/ModalDriver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace zv::test::acciones {
namespace {

void llenarAutorizacion(QWidget* w)
{
    escribirEn(w, "ddeFecha", "20/06/2026");
    escribirEn(w, "dcbCondiciones", "Contado");
    escribirEn(w, "ddeFechaPromesaPago", "15-jul-2026");
    escribirEn(w, "dcbModoEntrega", "Cliente");
}

QString texto(QWidget* w, const char* control)
{
    auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(control));
    return e ? e->text() : QStringLiteral("<sin %1>").arg(QLatin1String(control));
}

// Enter on a focused button presses that button, as Space does; only Enter in a text control reaches
// the dialog's default button (Aceptar). Tomar and Usar fiscal copy an address and leave the dialog open.
TEST(Botones, EnterPressesTheFocusedButtonNeverTheDefaultOne)
{
    struct Caso {
        const char* nombre;
        const char* control;
        Qt::Key tecla;
        bool abierta;      // the dialog is still shown after the key
        const char* calle; // the street the address frame then shows
        int status;        // the order's status once the call ends
    };
    const Caso casos[] = {
        {"Enter en Tomar", "btnDireccion", Qt::Key_Return, true, "Av. Tecnológico", 0},
        {"Enter del teclado numérico en Tomar", "btnDireccion", Qt::Key_Enter, true, "Av. Tecnológico", 0},
        {"Espacio en Tomar", "btnDireccion", Qt::Key_Space, true, "Av. Tecnológico", 0},
        {"Enter en Usar fiscal", "btnFiscal", Qt::Key_Return, true, "Fiscal 1", 0},
        {"Enter en Cancelar", "btnCancelar", Qt::Key_Return, false, "", 0},
        {"Enter en Aceptar", "btnAceptar", Qt::Key_Return, false, "", 1},
        {"Enter en un texto pulsa Aceptar", "dbtColonia", Qt::Key_Return, false, "", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ExportHarness host;
        const QString path = host.databasePath();
        const qint64 id = pedidoDePrueba(path);
        ejecutar(path, "update Clientes set Calle = 'Fiscal 1', Exterior = '9', Colonia = 'Obrera', "
                       "Municipio = 'Celaya', Estado = 'Guanajuato', Pais = 'México', CP = '38010' "
                       "where id_cliente = 701");
        bool abierta = false;
        QString calle;
        bool mostrado = false;
        llamar(
            host, "AutorizarPedido", qint32(id), "TfrmPedidoAutorizar",
            [&](QWidget* w) {
                llenarAutorizacion(w);
                enfocar(w, c.control);
                QTest::keyClick(QApplication::focusWidget(), c.tecla);
                abierta = w->isVisible();
                if (!abierta)
                    return;
                calle = texto(w, "dbtCalle");
                QTest::mouseClick(w->findChild<QAbstractButton*>("btnCancelar"), Qt::LeftButton);
            },
            &mostrado);
        EXPECT_TRUE(mostrado);
        EXPECT_EQ(abierta, c.abierta);
        EXPECT_EQ(calle.toStdString(), c.calle);
        EXPECT_EQ(filaPedido(path, id)["Status"].toInt(), c.status);
    }
}

// The Anticipo switch says "Sí" or "No" and turns with Space, Enter or a click on any part of it; Enter
// on it never presses Aceptar. What it shows is what is saved.
TEST(Interruptores, SpaceEnterAndClicksSwitchItAndItSaysSoInSpanish)
{
    struct Caso {
        const char* nombre;
        std::function<void(QAbstractButton*)> accion;
    };
    const Caso casos[] = {
        {"Espacio", [](QAbstractButton* s) { QTest::keyClick(s, Qt::Key_Space); }},
        {"Enter", [](QAbstractButton* s) { QTest::keyClick(s, Qt::Key_Return); }},
        {"clic en el interruptor",
         [](QAbstractButton* s) { QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(8, s->height() / 2)); }},
        {"clic en su leyenda",
         [](QAbstractButton* s) {
             QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(s->width() - 6, s->height() / 2));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ExportHarness host;
        const QString path = host.databasePath();
        const qint64 id = pedidoDePrueba(path);
        QString antes, despues;
        bool abierta = false;
        const bool r = llamar(host, "AutorizarPedido", qint32(id), "TfrmPedidoAutorizar", [&](QWidget* w) {
            llenarAutorizacion(w);
            auto* anticipo = w->findChild<QAbstractButton*>("dtwAnticipo");
            ASSERT_NE(anticipo, nullptr);
            antes = anticipo->property("stateText").toString();
            enfocar(w, "dtwAnticipo");
            c.accion(anticipo);
            abierta = w->isVisible();
            despues = anticipo->property("stateText").toString();
            if (abierta)
                QTest::mouseClick(w->findChild<QAbstractButton*>("btnAceptar"), Qt::LeftButton);
        });
        EXPECT_TRUE(r);
        EXPECT_TRUE(abierta);
        EXPECT_EQ(antes, "No");
        EXPECT_EQ(despues, "Sí");
        EXPECT_EQ(ejecutar(path, QStringLiteral("select Anticipo from Pedidos where id_pedido = %1").arg(id)),
                  "1");
    }
}

// Every box the module shows says "Aceptar", also those shown once the call's data module is gone and
// Qt's translation with it (an unknown record, a database that is not there).
TEST(Cajas, BoxesShownAfterTheDataModuleIsFreedSpeakSpanish)
{
    using EstadoFn = bool (*)(ZvVentana, int32_t, int64_t);
    struct Caso {
        const char* nombre;
        std::function<bool(ExportHarness&)> llamada;
        const char* texto;
    };
    const Caso casos[] = {
        {"pedido desconocido",
         [](ExportHarness& h) { return porOrdinal(h, 21, "AutorizarPedido")(h.window(), 1, 987654); },
         "No se encontró el pedido 987654"},
        {"evento 0 al denegar",
         [](ExportHarness& h) {
             return h.exportFn<EstadoFn>("DenegarCalendarioServicios")(h.window(), 1, 0);
         },
         "Error al denegar el evento"},
        {"base que no existe",
         [](ExportHarness& h) {
             QFile ini(qEnvironmentVariable("ZARVEK_CONFIG_DIR") + "/config.ini");
             EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
             ini.write("[DB]\r\nDriver=SQLite\r\nServidor=\r\nBase=/no/existe/zarvek.sqlite\r\n");
             ini.close();
             return porOrdinal(h, 21, "AutorizarPedido")(h.window(), 1, 1);
         },
         "conectarse a la base de datos"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ExportHarness host;
        QStringList textos, botones;
        auto vivo = std::make_shared<bool>(true);
        // Only the poller's pending timer holds it: it ends once the call is over.
        pollUntil([&, vivo] {
            if (!*vivo)
                return true;
            if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                caja && caja->isVisible()) {
                textos << caja->text();
                for (QAbstractButton* b : caja->buttons())
                    botones << b->text().remove(u'&');
                QTest::keyClick(caja, Qt::Key_Return);
            }
            return false;
        });
        EXPECT_FALSE(c.llamada(host));
        *vivo = false;
        ASSERT_FALSE(textos.isEmpty());
        EXPECT_TRUE(textos.join('\n').contains(QString::fromUtf8(c.texto)))
            << textos.join('\n').toStdString();
        for (const QString& b : botones)
            EXPECT_EQ(b.toStdString(), "Aceptar");
    }
}

} // namespace
} // namespace zv::test::acciones
