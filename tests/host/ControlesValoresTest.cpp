// What the controls of the order-action dialogs, the incidents screen and the service calendar take
// from the keyboard, read back from the database: amounts and numbers typed as people write them, and
// dates opened, typed and walked with the keys. A value a control cannot take is refused with one
// message naming the control's label and keeps the dialog open; it is never saved changed.
#include "tests/host/AccionesPedido.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <functional>
#include <vector>

namespace zv::test::acciones {
namespace {

// The named control of `w` that holds the focus (a spin box's or a date's inner edit counts as it).
QString conFoco(QWidget* w)
{
    QWidget* f = QApplication::focusWidget();
    while (f && f != w && f->objectName().isEmpty())
        f = f->parentWidget();
    return f && w->isAncestorOf(f) ? f->objectName() : QString();
}

// Waits for a state, as QTRY_VERIFY does, but fails the test when it never comes.
bool hastaQue(const std::function<bool()>& estado, const char* que)
{
    if (QTest::qWaitFor(estado, 5000))
        return true;
    ADD_FAILURE() << "no llegó: " << que;
    return false;
}

// Lists compared as text, readable when they differ.
std::string t(const QStringList& l)
{
    return l.join(u'\n').toStdString();
}

void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QWidget* f = QApplication::focusWidget();
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f, k, m);
}

// Presses `k` and returns the boxes it showed; the dialog is active again afterwards, as it is for a
// person once the box is closed.
QStringList tecleando(Qt::Key k)
{
    QWidget* ventana = QApplication::activeWindow();
    const QStringList textos = conMensajes([k] { tecla(k); });
    if (ventana && ventana->isVisible()) {
        ventana->activateWindow();
        hastaQue([ventana] { return ventana->isAncestorOf(QApplication::focusWidget()); },
                 "el foco en el diálogo");
    }
    return textos;
}

// Puts `texto` in place of what the control holds, with the keys.
void reemplazar(QWidget* w, const char* control, const QString& texto)
{
    escribirEn(w, control, "");
    borrarTodo();
    teclear(texto);
}

QString texto(QWidget* w, const char* control)
{
    if (auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(control)))
        return e->text();
    if (auto* s = w->findChild<QAbstractSpinBox*>(QString::fromLatin1(control)))
        return s->text();
    return QStringLiteral("<sin control>");
}

// A dialog a case left open (a check that failed) is cancelled, so the export returns.
void cerrar(QWidget* w)
{
    if (w->isVisible())
        conMensajes(
            [w] { QTest::mouseClick(w->findChild<QAbstractButton*>("btnCancelar"), Qt::LeftButton); });
}

// A refused text: one message on Tab and the focus back on the control, still showing the text; one
// message on each Enter, however often it is pressed, and on Aceptar, the dialog still open with the
// focus on the control; Esc then puts the stored value back, and the dialog is cancelled.
void rechazado(QWidget* w, const char* control, const QString& escrito, const QString& mensaje)
{
    EXPECT_EQ(t(tecleando(Qt::Key_Tab)), t(QStringList{mensaje}));
    hastaQue([&] { return conFoco(w) == QLatin1String(control); }, control);
    EXPECT_EQ(texto(w, control), escrito);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t(tecleando(Qt::Key_Return)), t(QStringList{mensaje}));
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(conFoco(w), QString::fromLatin1(control));
        EXPECT_EQ(texto(w, control), escrito);
    }
    EXPECT_EQ(t(clicConMensajes(w, "btnAceptar")), t(QStringList{mensaje}));
    EXPECT_TRUE(w->isVisible());
    hastaQue([&] { return conFoco(w) == QLatin1String(control); }, control);
    EXPECT_EQ(texto(w, control), escrito);
    tecla(Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    cerrar(w);
}

const QString kImporteNoValido =
    QStringLiteral("\"%1\" no es un importe válido para Costo; escríbalo como 1,500.50 o $ 1,500.50");

struct CasoTexto {
    const char* escrito;
    const char* mostrado; // after Tab; null: refused
    const char* guardado; // what the column holds afterwards
    QString mensaje;
};

// Types the case's text into the control. Taken: Tab shows it as the case says and Aceptar saves it,
// or with `conEnter` Enter in the control hands it over and accepts the dialog. Refused: as
// rechazado() says.
void escribirYAceptar(QWidget* w, const char* control, const CasoTexto& c, bool conEnter = false)
{
    reemplazar(w, control, QString::fromUtf8(c.escrito));
    if (!c.mostrado) {
        rechazado(w, control, QString::fromUtf8(c.escrito), c.mensaje);
        return;
    }
    if (conEnter) {
        EXPECT_EQ(t(conMensajes([] { tecla(Qt::Key_Return); })), t(QStringList()));
        hastaQue([w] { return !w->isVisible(); }, "el diálogo aceptado");
        cerrar(w);
        return;
    }
    EXPECT_EQ(t(tecleando(Qt::Key_Tab)), t(QStringList()));
    EXPECT_EQ(texto(w, control), QString::fromUtf8(c.mostrado));
    EXPECT_EQ(t(clicConMensajes(w, "btnAceptar")), t(QStringList()));
    cerrar(w);
}

// "Costo:" of the parcel dialog and of the authorisation: shown in the money form, taken in every form
// people write it, and refused (with its label) when it is no amount or the column cannot hold it.
TEST(ValoresImporte, CostoDeLaPaqueteria)
{
    const CasoTexto casos[] = {
        {"$ 1,500.50", "$ 1,500.50", "1500.5", {}},
        {"1,500.50", "$ 1,500.50", "1500.5", {}},
        {"1500.5", "$ 1,500.50", "1500.5", {}},
        {"$1500", "$ 1,500.00", "1500", {}},
        {" 12.3456 ", "$ 12.35", "12.3456", {}},
        {"1e3", nullptr, "5100", kImporteNoValido.arg("1e3")},
        {"1,50,0", nullptr, "5100", kImporteNoValido.arg("1,50,0")},
        {"abc", nullptr, "5100", kImporteNoValido.arg("abc")},
        {"-20", nullptr, "5100", QStringLiteral("Costo no admite valores negativos")},
        {"12.34567", nullptr, "5100", QStringLiteral("Costo admite hasta 4 decimales")},
        {"99999999999999999999", nullptr, "5100",
         QStringLiteral("Costo admite valores de $ 0.00 a $ 922,337,203,685,477.5807")},
    };
    // The parcel dialog is accepted with Aceptar after Tab, the authorisation with Enter in the cost.
    const struct {
        const char* exportacion;
        const char* dialogo;
        bool conEnter;
    } dialogos[] = {{"PaqueteriaPedido", "TfrmPedidoEditarPaqueteria", false},
                    {"AutorizarPedido", "TfrmPedidoAutorizar", true}};
    ExportHarness host;
    const QString path = host.databasePath();
    const qint64 id = pedidoDePrueba(path);
    for (const auto& d : dialogos)
        for (const CasoTexto& c : casos) {
            SCOPED_TRACE(std::string(d.exportacion) + " " + c.escrito);
            ejecutar(path,
                     "update Pedidos set Status = 0, Fecha_Entrega = '2026-12-20 15:45:00.000', "
                     "Condiciones_Pago = 'Contado', Fecha_Promesa_Pago = '2026-12-01 00:00:00.000', "
                     "Modo_Entrega = 'Transporte propio', Costo_Paqueteria = 5100 where id_pedido = 5150");
            QString antes;
            const bool r = llamar(host, d.exportacion, id, d.dialogo, [&](QWidget* w) {
                antes = texto(w, "dceCostoPaqueteria");
                escribirYAceptar(w, "dceCostoPaqueteria", c, d.conEnter);
            });
            EXPECT_EQ(antes, "$ 5,100.00");
            EXPECT_EQ(r, c.mostrado != nullptr);
            EXPECT_EQ(ejecutar(path, "select Costo_Paqueteria from Pedidos where id_pedido = 5150"),
                      QString::fromUtf8(c.guardado));
            EXPECT_EQ(ejecutar(path, "select Status from Pedidos where id_pedido = 5150"),
                      QLatin1String(d.conEnter && c.mostrado ? "1" : "0"));
        }
}

// The authorisation with a cost it cannot take is not made; mended, the order is authorised with it.
TEST(ValoresImporte, AutorizarNoSeHaceConUnCostoRechazado)
{
    ExportHarness host;
    const QString path = host.databasePath();
    const qint64 id = pedidoDePrueba(path);
    ejecutar(path,
             "update Pedidos set Fecha_Entrega = '2026-12-20 15:45:00.000', Condiciones_Pago = 'Contado', "
             "Fecha_Promesa_Pago = '2026-12-01 00:00:00.000', "
             "Modo_Entrega = 'Transporte propio', Costo_Paqueteria = 5100 where id_pedido = 5150");
    QStringList primero, segundo;
    bool abierto = false;
    EXPECT_TRUE(llamar(host, "AutorizarPedido", id, "TfrmPedidoAutorizar", [&](QWidget* w) {
        reemplazar(w, "dceCostoPaqueteria", "1,500.50x");
        primero = tecleando(Qt::Key_Return);
        abierto = w->isVisible();
        borrarTodo();
        teclear("$ 1,500.50");
        segundo = tecleando(Qt::Key_Return);
        cerrar(w);
    }));
    EXPECT_EQ(t(primero), t(QStringList{kImporteNoValido.arg("1,500.50x")}));
    EXPECT_TRUE(abierto);
    EXPECT_EQ(t(segundo), t(QStringList()));
    const auto fila = filaPedido(path, id);
    EXPECT_EQ(fila["Status"].toInt(), 1);
    EXPECT_EQ(fila["Costo_Paqueteria"].toString(), "1500.5");
    EXPECT_EQ(fila["Fecha_Entrega"].toString(), "2026-12-20 15:45:00.000");
}

// "Numero de incidencias:", a spin box: whole numbers typed as people write them; anything else is
// refused with its label, never cut or changed into another number.
TEST(ValoresNumero, NumeroDeIncidencias)
{
    const QString etiqueta = QStringLiteral("Numero de incidencias");
    const CasoTexto casos[] = {
        {"12", "12", "12", {}},
        {"1,200", "1200", "1200", {}},
        {"-5", nullptr, "3", etiqueta + QStringLiteral(" no admite valores negativos")},
        {"abc", nullptr, "3", QStringLiteral("\"abc\" no es un número válido para %1").arg(etiqueta)},
        {"2.5", nullptr, "3", etiqueta + QStringLiteral(" admite solo números enteros")},
        {"99999999999", nullptr, "3", etiqueta + QStringLiteral(" admite valores de 0 a 2,147,483,647")},
    };
    ExportHarness host;
    const QString path = host.databasePath();
    const qint64 id = pedidoDePrueba(path);
    for (const CasoTexto& c : casos) {
        SCOPED_TRACE(c.escrito);
        ejecutar(path, "update Pedidos set Numero_Incidencias = 3 where id_pedido = 5150");
        const bool r = llamar(porOrdinal(host, 3, "EditarPedidoIncidencias"), host, qint32(id),
                              "TfrmEditarPedidoIncidencias",
                              [&](QWidget* w) { escribirYAceptar(w, "dseNumeroIncidencias", c); });
        EXPECT_EQ(r, c.mostrado != nullptr);
        EXPECT_EQ(ejecutar(path, "select Numero_Incidencias from Pedidos where id_pedido = 5150"),
                  QString::fromUtf8(c.guardado));
    }
}

// The month of the date that has the focus, shown; fails when none is.
QCalendarWidget* mesAbierto()
{
    QCalendarWidget* mes = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        for (QCalendarWidget* c : w->findChildren<QCalendarWidget*>())
            if (c->isVisible())
                mes = c;
    return mes;
}

// Opens the month with `abrir`, checks it shows `mesEsperado`, and takes the day it opened on.
std::function<void(QWidget*)> conElMes(Qt::Key abrir, Qt::KeyboardModifiers m, QDate mesEsperado)
{
    return [=](QWidget*) {
        tecla(abrir, m);
        QCalendarWidget* mes = mesAbierto();
        ASSERT_NE(mes, nullptr);
        EXPECT_EQ(mes->yearShown(), mesEsperado.year());
        EXPECT_EQ(mes->monthShown(), mesEsperado.month());
        tecla(Qt::Key_Return);
        hastaQue([mes] { return !mes->isVisible(); }, "el mes cerrado");
    };
}

// Opens the month of an empty date with F4 and clicks day `dia` of the month it shows.
std::function<void(QWidget*)> clicEnElDia(int dia)
{
    return [=](QWidget*) {
        tecla(Qt::Key_F4);
        QCalendarWidget* mes = mesAbierto();
        ASSERT_NE(mes, nullptr);
        auto* dias = mes->findChild<QTableView*>();
        ASSERT_NE(dias, nullptr);
        // The month's own days start at its 1; the days before it are the month before.
        QModelIndex celda;
        bool enElMes = false;
        for (int f = 0; f < dias->model()->rowCount() && !celda.isValid(); ++f)
            for (int c = 0; c < dias->model()->columnCount() && !celda.isValid(); ++c) {
                const QModelIndex i = dias->model()->index(f, c);
                bool esNumero = false;
                const int n = i.data().toInt(&esNumero);
                if (esNumero && c > 0 && n == 1)
                    enElMes = true;
                if (enElMes && esNumero && n == dia && c > 0)
                    celda = i;
            }
        ASSERT_TRUE(celda.isValid());
        QTest::mouseClick(dias->viewport(), Qt::LeftButton, {}, dias->visualRect(celda).center());
        hastaQue([mes] { return !mes->isVisible(); }, "el mes cerrado");
    };
}

std::function<void(QWidget*)> teclas(const QString& texto)
{
    return [=](QWidget*) { teclear(texto); };
}

struct CasoFecha {
    const char* nombre;
    const char* exportacion;
    const char* dialogo;
    const char* columna;
    const char* antes;                    // null: empty
    std::function<void(QWidget*)> accion; // on the date, focused as Tab reaches it
    QString guardado;
    QStringList mensajes;
};

// The dates of the order-action dialogs: the month opens from the keyboard on the date or, when it is
// empty, on today's month; a month shown by name is also typed as its number; Tab leaves the control
// and the arrows walk its sections; the time of day the row holds is kept.
TEST(ValoresFecha, FechasDeLosDialogosDelPedido)
{
    const QDate hoy = QDate::currentDate();
    const QString hoyGuardado = hoy.toString("yyyy-MM-dd") + " 00:00:00.000";
    const char* const entrega = "2026-12-20 15:45:00.000";
    const CasoFecha casos[] = {
        {"empty, Alt+Down, Enter",
         "AutorizarPedido",
         "TfrmPedidoAutorizar",
         "Fecha_Entrega",
         nullptr,
         conElMes(Qt::Key_Down, Qt::AltModifier, hoy),
         hoyGuardado,
         {}},
        {"empty, F4, Enter",
         "EntregarPedido",
         "TfrmEntregarPedido",
         "Fecha_Salida",
         nullptr,
         conElMes(Qt::Key_F4, Qt::NoModifier, hoy),
         hoyGuardado,
         {}},
        {"empty promise, F4, Enter",
         "PromesaPago",
         "TfrmPedidoPromesaPago",
         "Fecha_Promesa_Pago_2",
         nullptr,
         conElMes(Qt::Key_F4, Qt::NoModifier, hoy),
         hoyGuardado,
         {}},
        {"stored, Alt+Down, Enter keeps the time",
         "AutorizarPedido",
         "TfrmPedidoAutorizar",
         "Fecha_Entrega",
         entrega,
         conElMes(Qt::Key_Down, Qt::AltModifier, QDate(2026, 12, 1)),
         entrega,
         {}},
        {"numeric month",
         "AutorizarPedido",
         "TfrmPedidoAutorizar",
         "Fecha_Entrega",
         entrega,
         teclas("15012027"),
         "2027-01-15 15:45:00.000",
         {}},
        {"numeric month, one digit",
         "EntregarPedido",
         "TfrmEntregarPedido",
         "Fecha_Salida",
         "2026-12-20 00:00:00.000",
         teclas("0832026"),
         "2026-03-08 00:00:00.000",
         {}},
        {"Right, month by number",
         "AutorizarPedido",
         "TfrmPedidoAutorizar",
         "Fecha_Entrega",
         entrega,
         [](QWidget*) {
             tecla(Qt::Key_Right);
             teclear("3");
         },
         "2026-03-20 15:45:00.000",
         {}},
        {"Right, Right, Left, year",
         "AutorizarPedido",
         "TfrmPedidoAutorizar",
         "Fecha_Entrega",
         entrega,
         [](QWidget*) {
             tecla(Qt::Key_Right);
             tecla(Qt::Key_Right);
             tecla(Qt::Key_Left);
             tecla(Qt::Key_Right);
             teclear("2028");
         },
         "2028-12-20 15:45:00.000",
         {}},
        {"month 13 refused",
         "AutorizarPedido",
         "TfrmPedidoAutorizar",
         "Fecha_Entrega",
         entrega,
         [](QWidget*) {
             tecla(Qt::Key_Right);
             teclear("1");
             EXPECT_EQ(t(conMensajes([] { teclear("3"); })),
                       "\"13\" no es un mes: escríbalo con su número, del 1 al 12, o con su nombre");
         },
         entrega,
         {}},
        {"Tab leaves, then typing goes elsewhere",
         "AutorizarPedido",
         "TfrmPedidoAutorizar",
         "Fecha_Entrega",
         entrega,
         [](QWidget* w) {
             tecla(Qt::Key_Tab);
             EXPECT_NE(conFoco(w), "ddeFecha");
             tecla(Qt::Key_Backtab);
             EXPECT_EQ(conFoco(w), "ddeFecha");
             tecla(Qt::Key_Tab);
             teclear("5");
         },
         entrega,
         {}},
        {"year 1899 refused",
         "AutorizarPedido",
         "TfrmPedidoAutorizar",
         "Fecha_Entrega",
         entrega,
         [](QWidget*) {
             tecla(Qt::Key_Right);
             tecla(Qt::Key_Right);
             teclear("1899");
         },
         entrega,
         {QStringLiteral("Fecha de entrega admite fechas desde el 01/01/1900")}},
    };
    // Every promise date, empty: its month opens on today's, and a day clicked there is of that month.
    std::vector<CasoFecha> todos(std::begin(casos), std::end(casos));
    for (int k = 1; k <= 5; ++k) {
        static const char* const columnas[] = {"Fecha_Promesa_Pago", "Fecha_Promesa_Pago_2",
                                               "Fecha_Promesa_Pago_3", "Fecha_Promesa_Pago_4",
                                               "Fecha_Promesa_Pago_5"};
        todos.push_back(
            {"empty promise, month opened",
             "PromesaPago",
             "TfrmPedidoPromesaPago",
             columnas[k - 1],
             nullptr,
             k % 2 ? conElMes(Qt::Key_F4, Qt::NoModifier, hoy) : conElMes(Qt::Key_Down, Qt::AltModifier, hoy),
             hoyGuardado,
             {}});
    }
    const QString dia8 = QDate(hoy.year(), hoy.month(), 8).toString("yyyy-MM-dd") + " 00:00:00.000";
    todos.push_back({"empty, a day clicked",
                     "AutorizarPedido",
                     "TfrmPedidoAutorizar",
                     "Fecha_Entrega",
                     nullptr,
                     clicEnElDia(8),
                     dia8,
                     {}});
    todos.push_back({"empty exit date, a day clicked",
                     "EntregarPedido",
                     "TfrmEntregarPedido",
                     "Fecha_Salida",
                     nullptr,
                     clicEnElDia(8),
                     dia8,
                     {}});
    todos.push_back({"empty, Tab and Shift+Tab leave",
                     "PromesaPago",
                     "TfrmPedidoPromesaPago",
                     "Fecha_Promesa_Pago_3",
                     nullptr,
                     [](QWidget* w) {
                         tecla(Qt::Key_Tab);
                         EXPECT_NE(conFoco(w), "ddeFechaPromesaPago3");
                         tecla(Qt::Key_Backtab);
                         EXPECT_EQ(conFoco(w), "ddeFechaPromesaPago3");
                         tecla(Qt::Key_Backtab);
                         EXPECT_NE(conFoco(w), "ddeFechaPromesaPago3");
                     },
                     QString(),
                     {}});
    todos.push_back({"the month before 1900 is not offered",
                     "AutorizarPedido",
                     "TfrmPedidoAutorizar",
                     "Fecha_Entrega",
                     "1900-01-15 15:45:00.000",
                     [](QWidget*) {
                         tecla(Qt::Key_F4);
                         ASSERT_NE(mesAbierto(), nullptr);
                         tecla(Qt::Key_PageUp);
                         EXPECT_EQ(t(conMensajes([] { tecla(Qt::Key_Return); })), "");
                         hastaQue([] { return !mesAbierto(); }, "el mes cerrado");
                     },
                     "1900-01-01 15:45:00.000",
                     {}});
    todos.push_back({"empty, the whole date typed",
                     "AutorizarPedido",
                     "TfrmPedidoAutorizar",
                     "Fecha_Entrega",
                     nullptr,
                     teclas("15012027"),
                     "2027-01-15 00:00:00.000",
                     {}});
    todos.push_back({"empty promise, a day clicked",
                     "PromesaPago",
                     "TfrmPedidoPromesaPago",
                     "Fecha_Promesa_Pago_4",
                     nullptr,
                     clicEnElDia(8),
                     dia8,
                     {}});
    ExportHarness host;
    const QString path = host.databasePath();
    const qint64 id = pedidoDePrueba(path);
    for (const CasoFecha& c : todos) {
        SCOPED_TRACE(std::string(c.nombre) + " " + c.columna);
        const QString valor =
            c.antes ? QStringLiteral("'%1'").arg(QLatin1String(c.antes)) : QStringLiteral("null");
        ejecutar(path,
                 QStringLiteral("update Pedidos set Status = 0, Condiciones_Pago = 'Credito', "
                                "Modo_Entrega = 'Cliente recoge en planta', Numero_Salida = 'S-1', "
                                "Total_Pagos = 5, Fecha_Promesa_Pago = '2026-12-01 00:00:00.000', "
                                "Fecha_Entrega = null, Fecha_Salida = null, Fecha_Promesa_Pago_2 = null, "
                                "Fecha_Promesa_Pago_3 = null, Fecha_Promesa_Pago_4 = null, "
                                "Fecha_Promesa_Pago_5 = null, %1 = %2 where id_pedido = 5150")
                     .arg(QLatin1String(c.columna), valor));
        const QString columna = QString::fromLatin1(c.columna);
        const QString control = columna.startsWith("Fecha_Promesa_Pago")
                                    ? QStringLiteral("ddeFechaPromesaPago") + columna.mid(19)
                                    : QStringLiteral("ddeFecha");
        QStringList mensajes;
        const bool r = llamar(host, c.exportacion, id, c.dialogo, [&](QWidget* w) {
            escribirEn(w, control.toLatin1().constData(), "");
            c.accion(w);
            if (!c.mensajes.isEmpty()) {
                mensajes = clicConMensajes(w, "btnAceptar");
                EXPECT_TRUE(w->isVisible());
                hastaQue([&] { return conFoco(w) == control; }, "el foco en la fecha");
                tecla(Qt::Key_Escape);
                cerrar(w);
                return;
            }
            mensajes = clicConMensajes(w, "btnAceptar");
            cerrar(w);
        });
        EXPECT_EQ(t(mensajes), t(c.mensajes));
        EXPECT_EQ(r, c.mensajes.isEmpty());
        EXPECT_EQ(ejecutar(path, QStringLiteral("select %1 from Pedidos where id_pedido = 5150")
                                     .arg(QLatin1String(c.columna))),
                  c.guardado);
    }
}

using EditarFn = bool (*)(ZvVentana, int32_t, int64_t*);

// The start and end of a service event ("dd MMM-yyyy hh:mm"): five sections walked with the arrows, a
// month typed as its number, Tab leaving the control.
TEST(ValoresFechaHora, FechasDelEvento)
{
    const struct {
        const char* nombre;
        const char* control;
        std::function<void(QWidget*)> accion;
        const char* inicio;
        const char* fin;
        bool finVacio; // the event is stored without its end
    } casos[] = {
        {"Right to the hour", "ddeFechaFin",
         [](QWidget*) {
             for (int i = 0; i < 3; ++i)
                 tecla(Qt::Key_Right);
             teclear("14");
         },
         "2026-12-10 10:00:00.000", "2026-12-10 14:00:00.000", false},
        {"Right to the minute, Left to the hour", "ddeFechaFin",
         [](QWidget*) {
             for (int i = 0; i < 4; ++i)
                 tecla(Qt::Key_Right);
             teclear("30");
             tecla(Qt::Key_Left);
             teclear("12");
         },
         "2026-12-10 10:00:00.000", "2026-12-10 12:30:00.000", false},
        {"every section typed, month by number", "ddeFechaFin", teclas("150120271430"),
         "2026-12-10 10:00:00.000", "2027-01-15 14:30:00.000", false},
        {"Tab leaves the start", "ddeFechaInicio",
         [](QWidget* w) {
             tecla(Qt::Key_Tab);
             EXPECT_EQ(conFoco(w), "ddeFechaFin");
         },
         "2026-12-10 10:00:00.000", "2026-12-10 11:00:00.000", false},
        {"Alt+Down on the stored month keeps the time", "ddeFechaFin",
         conElMes(Qt::Key_Down, Qt::AltModifier, QDate(2026, 12, 1)), "2026-12-10 10:00:00.000",
         "2026-12-10 11:00:00.000", false},
        {"empty end, F4 opens today's month", "ddeFechaFin",
         conElMes(Qt::Key_F4, Qt::NoModifier, QDate::currentDate()), "2026-12-10 10:00:00.000", nullptr,
         true},
    };
    const QString hoy = QDate::currentDate().toString("yyyy-MM-dd") + " 00:00:00.000";
    ExportHarness host;
    const QString path = host.databasePath();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ejecutar(path, "delete from calendario_servicios");
        ejecutar(path,
                 "insert into calendario_servicios (id_calendarioservicio, id_usuario, ID, Fecha_Inicio, "
                 "Fecha_Fin, EventType, Options, Titulo, Notas, Color, Location, State) values (900, 1, 0, "
                 "'2026-12-10 10:00:00.000', '2026-12-10 11:00:00.000', 0, 0, 'Visita técnica', null, 0, "
                 "'Planta Celaya', 0)");
        if (c.finVacio)
            ejecutar(path, "update calendario_servicios set Fecha_Fin = null");
        int64_t id = 900;
        bool mostrado = false;
        QStringList mensajes;
        cuandoAparezca(porNombre("TfrmEditarCalendario"), [&](QWidget* w) {
            mostrado = true;
            w->activateWindow();
            hastaQue([w] { return w->isAncestorOf(QApplication::focusWidget()); }, "el foco en el evento");
            escribirEn(w, c.control, "");
            c.accion(w);
            mensajes = clicConMensajes(w, "btnAceptar");
            cerrar(w);
        });
        EXPECT_TRUE(host.exportFn<EditarFn>("EditarCalendarioServicios")(host.window(), 1, &id));
        EXPECT_TRUE(mostrado);
        EXPECT_EQ(t(mensajes), t(QStringList()));
        EXPECT_EQ(
            ejecutar(path, "select Fecha_Inicio from calendario_servicios where id_calendarioservicio = 900"),
            QString::fromLatin1(c.inicio));
        EXPECT_EQ(
            ejecutar(path, "select Fecha_Fin from calendario_servicios where id_calendarioservicio = 900"),
            c.fin ? QString::fromLatin1(c.fin) : hoy);
    }
}

} // namespace
} // namespace zv::test::acciones
