// Dates typed on a real desktop, as people write them, in three screens: the order's date, an internal
// output's return date and a service event's start. Each form is typed right after a click inside the date
// shown and left with Tab: what is stored is exactly the date typed, or the text is refused with a message
// naming the field, stays on screen, and nothing is saved; no key ever reaches the next control. Each run
// prints its row of the table of forms and fields ("| pantalla | campo | escrito | guardado |").
#include "tests/e2e/Escritorio.h"

#include <QDateTime>

#include <functional>
#include <iostream>

using namespace zv::e2e;

namespace {

// One screen with a date: how it is reached, where the date is stored and how the screen is accepted.
struct Pantalla {
    const char* nombre;
    const char* exportacion;
    QStringList args;
    const char* ventana; // the window that holds the date
    const char* control;
    const char* siguiente; // where Tab goes from the date
    const char* columna;   // the stored date: "tabla.columna"
    const char* donde;
    const char* previo; // what it holds before each run
    bool conHora;
    // From the export's first window to the date's; and the screen accepted, the call ended.
    std::function<bool(Anfitrion&)> abrir;
    std::function<void(Anfitrion&, Escritorio&)> aceptar;
};

const Pantalla kPedido{"Editar pedido",
                       "EditarPedido",
                       {"--id", "1"},
                       "TfrmEditarPedido",
                       "ddeFecha",
                       "dbeVigencia",
                       "Pedidos.Fecha",
                       "id_pedido = 1",
                       "2025-01-03 12:23:48.583",
                       false,
                       [](Anfitrion&) { return true; },
                       [](Anfitrion& h, Escritorio&) { h.clic("btnAceptar"); }};

const Pantalla kSalida{"Salida interna",
                       "SalidasInternas",
                       {},
                       "TfrmEditarSalidaInterna",
                       "ddeFechaRetorno",
                       "dmmDestinatario",
                       "Salidas_Internas.Fecha_Retorno",
                       "id_salidainterna = 1",
                       "2025-01-13 12:00:00.000",
                       false,
                       [](Anfitrion& h) {
                           // The list opens on its first movement; Editar opens it.
                           return h.esperarVentana("TfrmSalidasInternas") &&
                                  esperar([&] { return !h.control("lbtEditar").isEmpty(); }) &&
                                  h.clic("lbtEditar");
                       },
                       [](Anfitrion& h, Escritorio& x) {
                           h.clic("btnAceptar");
                           // The list saves the movement; Escape then ends the call.
                           if (h.esperarVentana("TfrmSalidasInternas"))
                               x.teclas("Escape");
                       }};

const Pantalla kEvento{"Evento de servicio",
                       "EditarCalendarioServicios",
                       {"--id", "1"},
                       "TfrmEditarCalendario",
                       "ddeFechaInicio",
                       "ddeFechaFin",
                       "calendario_servicios.Fecha_Inicio",
                       "id_calendarioservicio = 1",
                       "2025-01-02 13:00:00.000",
                       true,
                       [](Anfitrion&) { return true; },
                       [](Anfitrion& h, Escritorio&) { h.clic("btnAceptar"); }};

struct Forma {
    const char* escrito;
    QDate fecha;              // invalid: refused
    QTime hora;               // invalid: the time the field held
    bool soloConHora = false; // refused by a date without time
};

const Forma kFormas[] = {
    {"15/03/2026", {2026, 3, 15}, {}},
    {"15-03-2026", {2026, 3, 15}, {}},
    {"15 03 2027", {2027, 3, 15}, {}},
    {"15.03.2026", {2026, 3, 15}, {}},
    {"20-ene-2027", {2027, 1, 20}, {}},
    {"15 ene 2027", {2027, 1, 15}, {}},
    {"15 ene-2027", {2027, 1, 15}, {}},
    {"15 ENE 2027", {2027, 1, 15}, {}},
    {"15 enero 2027", {2027, 1, 15}, {}},
    {"15/03/27", {2027, 3, 15}, {}},
    {"15032026", {2026, 3, 15}, {}},
    {"150326", {2026, 3, 15}, {}},
    {"15 ene-2027 10:30", {2027, 1, 15}, {10, 30}, true},
    {"15/03/2026 10:30", {2026, 3, 15}, {10, 30}, true},
    {"15/03/3020", {}, {}},
    {"31/02/2026", {}, {}},
};

struct Caso {
    const Pantalla* pantalla;
    Forma forma;
    int numero;
};

std::vector<Caso> casos()
{
    std::vector<Caso> c;
    for (const Pantalla* p : {&kPedido, &kSalida, &kEvento}) {
        int n = 0;
        for (const Forma& f : kFormas)
            c.push_back({p, f, ++n});
    }
    return c;
}

class FechasEscritas : public PruebaEscritorio, public ::testing::WithParamInterface<Caso> {};

TEST_P(FechasEscritas, WhatIsTypedAfterAClickIsStoredOrRefusedByName)
{
    const Pantalla& p = *GetParam().pantalla;
    const Forma& f = GetParam().forma;
    const bool tomada = f.fecha.isValid() && (p.conHora || !f.soloConHora);
    BaseDemo base;
    const QString tabla = QString::fromLatin1(p.columna).section(u'.', 0, 0);
    const QString columna = QString::fromLatin1(p.columna).section(u'.', 1);
    const QString leer =
        QStringLiteral("select %1 from %2 where %3").arg(columna, tabla, QLatin1String(p.donde));
    ASSERT_TRUE(base.cambiar(QStringLiteral("update %1 set %2 = '%3' where %4")
                                 .arg(tabla, columna, QLatin1String(p.previo), QLatin1String(p.donde))));
    // The movement can be edited, and the event ends after any start typed here.
    ASSERT_TRUE(base.cambiar("update Salidas_Internas set Status = 0"));
    ASSERT_TRUE(base.cambiar("update calendario_servicios set Fecha_Fin = '2100-12-31 23:00:00.000'"));

    Anfitrion host(x, base, p.exportacion, p.args);
    ASSERT_TRUE(p.abrir(host)) << host.salida().toStdString();
    ASSERT_TRUE(host.esperarVentana(p.ventana)) << host.salida().toStdString();
    const QString siguiente = host.texto(p.siguiente);
    // A click inside the date shown, then the text typed over it.
    ASSERT_TRUE(host.clic(p.control, QPoint(30, host.control(p.control).height() / 2)));
    ASSERT_TRUE(host.esperarFoco(p.control));
    x.teclear(f.escrito);
    ASSERT_TRUE(host.esperarTexto(p.control, f.escrito)) << host.texto(p.control).toStdString();
    x.teclas("Tab");

    QString guardado;
    if (tomada) {
        ASSERT_TRUE(host.esperarFoco(p.siguiente)) << host.preguntar("caja").toStdString();
        EXPECT_EQ(host.texto(p.siguiente), siguiente);
        p.aceptar(host, x);
        ASSERT_EQ(host.esperarFin(), 0) << host.salida().toStdString();
        guardado = base.valor(leer);
        const QTime hora =
            f.hora.isValid() ? f.hora : QDateTime::fromString(p.previo, Qt::ISODateWithMs).time();
        EXPECT_EQ(guardado, QDateTime(f.fecha, hora).toString("yyyy-MM-dd hh:mm:ss.zzz"));
    } else {
        // Refused by name; the text stays, the focus comes back to it, and accepting saves nothing.
        const QString caja = host.esperarCaja();
        const QString etiqueta = QString::fromLatin1(p.control) == "ddeFechaRetorno" ? "Retorno"
                                 : p.conHora                                         ? "Inicio"
                                                                                     : "Fecha";
        EXPECT_TRUE(caja.contains(etiqueta)) << caja.toStdString();
        x.teclas("Return");
        ASSERT_TRUE(host.esperarSinCaja());
        ASSERT_TRUE(host.esperarFoco(p.control));
        EXPECT_EQ(host.texto(p.control), f.escrito);
        host.clic("btnAceptar");
        EXPECT_EQ(host.esperarCaja(), caja);
        x.teclas("Return");
        ASSERT_TRUE(host.esperarSinCaja());
        EXPECT_EQ(host.texto(p.control), f.escrito);
        guardado = QStringLiteral("rechazada: ") + caja;
        EXPECT_EQ(base.valor(leer), p.previo);
    }
    std::cout << "| " << p.nombre << " | " << p.columna << " | " << f.escrito << " | "
              << guardado.toStdString() << " |" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Pantallas, FechasEscritas, ::testing::ValuesIn(casos()), [](const auto& i) {
    QString n = QStringLiteral("%1_%2_%3")
                    .arg(QLatin1String(i.param.pantalla->control))
                    .arg(i.param.numero, 2, 10, QChar(u'0'))
                    .arg(QLatin1String(i.param.forma.escrito));
    for (QChar& c : n)
        if (!c.isLetterOrNumber())
            c = u'_';
    return n.toStdString();
});

} // namespace

namespace {

// A click into the delivery date the authorisation shows ("20 feb 2025"), a digit run and Enter: the date
// typed is stored and Enter then authorises the order.
TEST_F(PruebaEscritorio, AClickIntoAFilledDateThenADigitRunAndEnterStoreTheDateTyped)
{
    BaseDemo base;
    ASSERT_TRUE(base.cambiar("update Pedidos set Status = 0, Fecha_Entrega = '2025-02-20 15:45:00.000', "
                             "Condiciones_Pago = 'Contado', Fecha_Promesa_Pago = '2025-03-01 00:00:00.000', "
                             "Modo_Entrega = 'Cliente recoge en planta' where id_pedido = 1"));
    Anfitrion host(x, base, "AutorizarPedido", {"--id", "1"});
    ASSERT_TRUE(host.esperarVentana("TfrmPedidoAutorizar")) << host.salida().toStdString();
    ASSERT_EQ(host.texto("ddeFecha"), "20 feb 2025");
    ASSERT_TRUE(host.clic("ddeFecha", QPoint(25, host.control("ddeFecha").height() / 2)));
    ASSERT_TRUE(host.esperarFoco("ddeFecha"));
    x.teclear("15012027");
    ASSERT_TRUE(host.esperarTexto("ddeFecha", "15012027"));
    x.teclas("Return");
    ASSERT_EQ(host.esperarFin(), 0) << host.salida().toStdString();
    EXPECT_EQ(base.consulta("select Fecha_Entrega, Status from Pedidos where id_pedido = 1"),
              QStringList{"2027-01-15 15:45:00.000|1"});
}

// Vigencia opens its month on F4 and on Alt+Down, on the date it holds; a day chosen there or Escape bring
// the focus back to it, never on to another control; a date typed there is written as a chosen one is.
TEST_F(PruebaEscritorio, VigenciaOpensItsMonthFromTheKeysAndKeepsTheFocus)
{
    BaseDemo base;
    ASSERT_TRUE(base.cambiar("update Pedidos set Vigencia = 'dom. 02 febrero 2025' where id_pedido = 1"));
    Anfitrion host(x, base, "EditarPedido", {"--id", "1"});
    ASSERT_TRUE(host.esperarVentana("TfrmEditarPedido")) << host.salida().toStdString();
    ASSERT_TRUE(host.clic("dbeVigencia", QPoint(20, host.control("dbeVigencia").height() / 2)));
    ASSERT_TRUE(host.esperarFoco("dbeVigencia"));

    x.teclas("F4");
    ASSERT_TRUE(host.esperarFoco("danVigencia"));
    x.teclas("Right Return");
    ASSERT_TRUE(host.esperarFoco("dbeVigencia"));
    EXPECT_TRUE(host.esperarTexto("dbeVigencia", "lun 03 febrero 2025"))
        << host.texto("dbeVigencia").toStdString();

    x.teclas("alt+Down");
    ASSERT_TRUE(host.esperarFoco("danVigencia"));
    x.teclas("Escape");
    ASSERT_TRUE(host.esperarFoco("dbeVigencia"));
    EXPECT_EQ(host.texto("dbeVigencia"), "lun 03 febrero 2025");

    x.teclas("ctrl+a");
    x.teclear("15/03/2026");
    ASSERT_TRUE(host.esperarTexto("dbeVigencia", "15/03/2026"));
    x.teclas("Tab");
    EXPECT_TRUE(host.esperarTexto("dbeVigencia", "dom 15 marzo 2026"))
        << host.texto("dbeVigencia").toStdString();
    EXPECT_NE(host.foco(), "dbeVigencia");
    ASSERT_TRUE(host.clic("btnAceptar"));
    ASSERT_EQ(host.esperarFin(), 0) << host.salida().toStdString();
    EXPECT_EQ(base.valor("select Vigencia from Pedidos where id_pedido = 1"), "dom 15 marzo 2026");
}

} // namespace
