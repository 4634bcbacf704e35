// What the amount and date controls the order-action dialogs share take from the keyboard, read back
// from the database: amounts typed as people write them, and dates opened, typed and walked with the
// keys. A value a control cannot take is refused with one message naming the control's label and
// keeps the dialog open; it is never saved changed. A control of one screen only is tested with it.
#include "tests/host/ControlesValores.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QTableView>
#include <QTest>

#include <functional>
#include <vector>

namespace zv::test::acciones {
namespace {

// "Costo:" of the parcel dialog and of the authorisation: shown in the money form, taken in every form
// people write it, and refused (with its label) when it is no amount or the column cannot hold it.
TEST(ValoresImporte, CostoDeLaPaqueteria)
{
    // Each case is typed into the cost control, starting from the 5100 the update below stores.
    // Taken text is shown in the money form after Tab but stored as typed: " 12.3456 " shows "$
    // 12.35" and is saved as 12.3456. Refused text leaves the column at 5100. The last case is
    // refused for its size, not its form.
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
        // Export the host is called with; "dialogo" is the class name of the window the callback
        // expects to receive.
        const char* exportacion;
        const char* dialogo;
        // True sends Enter from the cost control, which accepts the dialog with no Tab or Aceptar.
        // False goes through Tab and Aceptar.
        bool conEnter;
    } dialogos[] = {{"PaqueteriaPedido", "TfrmPedidoEditarPaqueteria", false},
                    {"AutorizarPedido", "TfrmPedidoAutorizar", true}};
    // One host and one order serve every pair of dialog and case; the update inside the loop
    // resets the row, so the cases do not depend on each other's results.
    ExportHarness host;
    const QString path = host.databasePath();
    const qint64 id = pedidoDePrueba(path);
    for (const auto& d : dialogos)
        for (const CasoTexto& c : casos) {
            // Names the dialog and the typed text, so a failure shows which of the 22 pairs it
            // came from.
            SCOPED_TRACE(std::string(d.exportacion) + " " + c.escrito);
            // Status 0 and the cost of 5100 are restored before each case. That is why "antes"
            // below is always "$ 5,100.00" and why a refused case still reads 5100.
            ejecutar(path,
                     "update Pedidos set Status = 0, Fecha_Entrega = '2026-12-20 15:45:00.000', "
                     "Condiciones_Pago = 'Contado', Fecha_Promesa_Pago = '2026-12-01 00:00:00.000', "
                     "Modo_Entrega = 'Transporte propio', Costo_Paqueteria = 5100 where id_pedido = 5150");
            // Filled inside the callback and checked after the export returns, so a failing check
            // does not leave the dialog open.
            QString antes;
            const bool r = llamar(host, d.exportacion, id, d.dialogo, [&](QWidget* w) {
                antes = texto(w, "dceCostoPaqueteria");
                escribirYAceptar(w, "dceCostoPaqueteria", c, d.conEnter);
            });
            EXPECT_EQ(antes, "$ 5,100.00");
            // The export reports success only when the dialog was accepted, so it must be true
            // exactly for the cases that have a shown form.
            EXPECT_EQ(r, c.mostrado != nullptr);
            EXPECT_EQ(ejecutar(path, "select Costo_Paqueteria from Pedidos where id_pedido = 5150"),
                      QString::fromUtf8(c.guardado));
            // Only an accepted authorisation moves the order to status 1. The parcel dialog leaves
            // it at 0 even when the cost is saved.
            EXPECT_EQ(ejecutar(path, "select Status from Pedidos where id_pedido = 5150"),
                      QLatin1String(d.conEnter && c.mostrado ? "1" : "0"));
        }
}

// Opens the month of an empty date with F4 and clicks day `dia` of the month it shows.
std::function<void(QWidget*)> clicEnElDia(int dia)
{
    // The parameter is unused: the popup is found through the top-level windows, not through the
    // dialog.
    return [=](QWidget*) {
        tecla(Qt::Key_F4);
        QCalendarWidget* mes = mesAbierto();
        // Without an open month the rest cannot run, so the case stops here instead of clicking
        // nothing.
        ASSERT_NE(mes, nullptr);
        auto* dias = mes->findChild<QTableView*>();
        // The days grid is the calendar's own table view, reached as its only QTableView child.
        ASSERT_NE(dias, nullptr);
        // The month's own days start at its 1; the days before it are the month before.
        QModelIndex celda;
        // Becomes true at the first cell, outside column 0, that holds 1. From then on the cells
        // are the shown month's. For a month that starts mid-week on a row "29 30 31 1 2", asking
        // for day 30 skips the 30 that precedes the 1.
        bool enElMes = false;
        // Both loops stop at the first match. The trailing days of the next month, which come
        // after the month's own, are therefore never reached for a day the month has.
        for (int f = 0; f < dias->model()->rowCount() && !celda.isValid(); ++f)
            for (int c = 0; c < dias->model()->columnCount() && !celda.isValid(); ++c) {
                const QModelIndex i = dias->model()->index(f, c);
                bool esNumero = false;
                const int n = i.data().toInt(&esNumero);
                // A number in column 0 is never taken, whether as the month's 1 or as the day
                // sought. Cells that are not numbers are ignored.
                if (esNumero && c > 0 && n == 1)
                    enElMes = true;
                if (enElMes && esNumero && n == dia && c > 0)
                    celda = i;
            }
        // Fails the case when the month has no such day after its 1.
        ASSERT_TRUE(celda.isValid());
        // Clicks the centre of the cell's rectangle in viewport coordinates, as a mouse would.
        QTest::mouseClick(dias->viewport(), Qt::LeftButton, {}, dias->visualRect(celda).center());
        // The popup closing shows that the click picked the day, rather than only moving the
        // selection.
        hastaQue([mes] { return !mes->isVisible(); }, "el mes cerrado");
    };
}

// One date case: which dialog to open, which column to seed, what to do in the date control, and
// what must be stored and shown afterwards.
struct CasoFecha {
    const char* nombre;
    const char* exportacion;
    const char* dialogo;
    const char* columna;
    // Written into the column as a quoted literal, or as SQL null when absent.
    const char* antes;                    // null: empty
    std::function<void(QWidget*)> accion; // on the date, focused as Tab reaches it
    // Compared with the column's text after the export. An empty QString is what the case expects
    // when the column stays empty.
    QString guardado;
    // Empty means the dialog must accept. Otherwise these are the boxes Aceptar must show, in
    // order, with the dialog kept open.
    QStringList mensajes;
};

// The dates of the order-action dialogs: the month opens from the keyboard on the date or, when it is
// empty, on today's month; a date typed replaces the one shown wherever the cursor is, and editing keys
// change it in place; Tab leaves the control; the time of day the row holds is kept.
TEST(ValoresFecha, FechasDeLosDialogosDelPedido)
{
    // Read once, so every case that opens today's month compares against the same day.
    const QDate hoy = QDate::currentDate();
    // An empty date picked from the month stores midnight, because the row has no time to keep.
    const QString hoyGuardado = hoy.toString("yyyy-MM-dd") + " 00:00:00.000";
    // The 15:45 time makes it visible whether an edited date kept the row's time of day.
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
        {"a date with its month by name",
         "EntregarPedido",
         "TfrmEntregarPedido",
         "Fecha_Salida",
         "2026-12-20 00:00:00.000",
         teclas("8-mar-2026"),
         "2026-03-08 00:00:00.000",
         {}},
        {"Right, then a date typed replaces the one shown",
         "AutorizarPedido",
         "TfrmPedidoAutorizar",
         "Fecha_Entrega",
         entrega,
         [](QWidget*) {
             // Moving the cursor off the start does not matter: the typed date replaces the whole
             // date, not only the part after the cursor.
             tecla(Qt::Key_Right);
             teclear("20/03/2026");
         },
         "2026-03-20 15:45:00.000",
         {}},
        {"End, the year typed over",
         "AutorizarPedido",
         "TfrmPedidoAutorizar",
         "Fecha_Entrega",
         entrega,
         [](QWidget*) {
             tecla(Qt::Key_End);
             // End puts the cursor after the year, and four Backspaces remove "2026". "2028" then
             // gives 2028-12-20, with day, month and time unchanged.
             for (int i = 0; i < 4; ++i)
                 tecla(Qt::Key_Backspace);
             teclear("2028");
         },
         "2028-12-20 15:45:00.000",
         {}},
        {"month 13 refused",
         "AutorizarPedido",
         "TfrmPedidoAutorizar",
         "Fecha_Entrega",
         entrega,
         teclas("15/13/2026"),
         entrega,
         {QStringLiteral("Fecha de entrega: el mes 13 no existe; escriba un mes del 1 al 12 o su nombre")}},
        {"Tab leaves, then typing goes elsewhere",
         "AutorizarPedido",
         "TfrmPedidoAutorizar",
         "Fecha_Entrega",
         entrega,
         [](QWidget* w) {
             // Tab, then Backtab, shows the control can be left and re-entered. After the final
             // Tab the "5" goes to another control, so the stored date must not change.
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
         teclas("20/12/1899"),
         entrega,
         {QStringLiteral("Fecha de entrega admite fechas de 1900 a 2100; el año 1899 queda fuera")}},
    };
    // Every promise date, empty: its month opens on today's, and a day clicked there is of that month.
    std::vector<CasoFecha> todos(std::begin(casos), std::end(casos));
    // k runs over promise dates 1 to 5. Odd k opens the month with F4 and even k with Alt+Down, so
    // both keys are used across the five columns.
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
    // Day 8 of today's month at midnight, the value a click on day 8 stores in an empty date.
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
    // Nothing is typed, so the column must stay empty and the dialog must still accept.
    todos.push_back({"empty, Tab and Shift+Tab leave",
                     "PromesaPago",
                     "TfrmPedidoPromesaPago",
                     "Fecha_Promesa_Pago_3",
                     nullptr,
                     [](QWidget* w) {
                         // Shift+Tab from the date must also leave it, as Tab does.
                         tecla(Qt::Key_Tab);
                         EXPECT_NE(conFoco(w), "ddeFechaPromesaPago3");
                         tecla(Qt::Key_Backtab);
                         EXPECT_EQ(conFoco(w), "ddeFechaPromesaPago3");
                         tecla(Qt::Key_Backtab);
                         EXPECT_NE(conFoco(w), "ddeFechaPromesaPago3");
                     },
                     QString(),
                     {}});
    // Opens on January 1900. The expected 1900-01-01 shows that PageUp stops at the 1st instead of
    // going back to December 1899. Enter then takes that day with no message and keeps the stored
    // time.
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
    // A separate host from the amount test. Every case below reseeds the same order.
    ExportHarness host;
    const QString path = host.databasePath();
    const qint64 id = pedidoDePrueba(path);
    for (const CasoFecha& c : todos) {
        SCOPED_TRACE(std::string(c.nombre) + " " + c.columna);
        // Turns "antes" into an SQL literal, e.g. '2026-12-20 15:45:00.000', or the word null.
        const QString valor =
            c.antes ? QStringLiteral("'%1'").arg(QLatin1String(c.antes)) : QStringLiteral("null");
        // Total_Pagos = 5 and 'Credito' keep the promise dates 2 to 5 enabled. Every date column
        // is nulled first, then the case's column is named last, so the test relies on that later
        // assignment taking effect.
        ejecutar(path,
                 QStringLiteral("update Pedidos set Status = 0, Condiciones_Pago = 'Credito', "
                                "Modo_Entrega = 'Cliente recoge en planta', Numero_Salida = 'S-1', "
                                "Total_Pagos = 5, Fecha_Promesa_Pago = '2026-12-01 00:00:00.000', "
                                "Fecha_Entrega = null, Fecha_Salida = null, Fecha_Promesa_Pago_2 = null, "
                                "Fecha_Promesa_Pago_3 = null, Fecha_Promesa_Pago_4 = null, "
                                "Fecha_Promesa_Pago_5 = null, %1 = %2 where id_pedido = 5150")
                     .arg(QLatin1String(c.columna), valor));
        const QString columna = QString::fromLatin1(c.columna);
        // "Fecha_Promesa_Pago" has 18 characters, so mid(19) skips the underscore after it.
        // "Fecha_Promesa_Pago_3" gives "ddeFechaPromesaPago3". The first promise column gives an
        // empty tail and "ddeFechaPromesaPago".
        const QString control = columna.startsWith("Fecha_Promesa_Pago")
                                    ? QStringLiteral("ddeFechaPromesaPago") + columna.mid(19)
                                    : QStringLiteral("ddeFecha");
        QStringList mensajes;
        const bool r = llamar(host, c.exportacion, id, c.dialogo, [&](QWidget* w) {
            // Puts the focus on the date before the action runs, as the accion field assumes.
            escribirEn(w, control.toLatin1().constData(), "");
            c.accion(w);
            // Refused: Aceptar must show the messages and leave the focus on the date. Esc and
            // cancelling then close the dialog, so the export reports false and the column keeps
            // its seeded value.
            if (!c.mensajes.isEmpty()) {
                mensajes = clicConMensajes(w, "btnAceptar");
                EXPECT_TRUE(w->isVisible());
                hastaQue([&] { return conFoco(w) == control; }, "el foco en la fecha");
                tecla(Qt::Key_Escape);
                cerrar(w);
                return;
            }
            // Accepted cases must produce no box. cerrar() then only acts if Aceptar failed to
            // close the dialog.
            mensajes = clicConMensajes(w, "btnAceptar");
            cerrar(w);
        });
        EXPECT_EQ(t(mensajes), t(c.mensajes));
        // The export succeeds exactly when no message was expected.
        EXPECT_EQ(r, c.mensajes.isEmpty());
        EXPECT_EQ(ejecutar(path, QStringLiteral("select %1 from Pedidos where id_pedido = 5150")
                                     .arg(QLatin1String(c.columna))),
                  c.guardado);
    }
}

} // namespace
} // namespace zv::test::acciones
