// The service event editor through the host, typed into by keys: a new event with its staff, the
// staff grid, the required fields and the date rule, and pictures of the editor.
#include "tests/host/Calendario.h"
#include "tests/host/ControlesValores.h"
#include "tests/support/Capturas.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QTest>

#include <functional>

namespace zv::test::acciones {
namespace {

// An id of 0 asks the editor for a new event; the export writes the new event's id back through
// the pointer, while the editing tests pass 900 and get 900 back.
TEST(EditarCalendarioServicios, NewEventWithStaffTypedByKeysIsSavedWithTheStaffKeyedToIt)
{
    ExportHarness host;
    const QString path = host.databasePath();
    eventosDePrueba(path);
    int64_t id = 0;
    bool mostrado = false;
    QStringList mensajes;
    QString inicio, fin;
    bool abiertoTrasEscape = false;
    // The handler is registered before the export call and fills the locals that are checked only
    // after that call returns; mostrado reports that the editor was shown at all.
    alAparecer(
        [&](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), "Editar evento");
            EXPECT_EQ(w->parentWidget(), host.hostWindow());
            // The new event shows its defaults from the start.
            inicio = w->findChild<QLineEdit*>("ddeFechaInicio")->text();
            fin = w->findChild<QLineEdit*>("ddeFechaFin")->text();
            // Escape on the untouched new event must leave the editor open, as the check on
            // abiertoTrasEscape expects.
            tecla(Qt::Key_Escape);
            abiertoTrasEscape = w->isVisible();

            escribirEn(w, "dbtTitulo", QStringLiteral("Instalación de prensa"));
            escribirEn(w, "dbtUbicacion", QStringLiteral("Planta Celaya"));
            escribirEn(w, "dmmNotas", QStringLiteral("Llevar grúa"));

            // The grid is focused first, because Insert only starts a person when the grid itself
            // has the key.
            QTableView* vista = vistaPersonal(w);
            vista->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(vista->hasFocus());
            QTest::keyClick(vista, Qt::Key_Insert);
            // Focus inside the grid but not on its viewport means a cell editor has opened on the
            // new row, so the name typed next lands in a cell.
            QTRY_VERIFY(vista->isAncestorOf(QApplication::focusWidget()) &&
                        QApplication::focusWidget() != vista->viewport());
            // Bru is typed into the person cell, then Tab moves to the note. The second person,
            // Car, gets no note and is stored with a null one.
            elegirPersona(QStringLiteral("Bru"));
            tecla(Qt::Key_Tab);
            teclear(QStringLiteral("Responsable"));
            // Past the last cell Enter starts the next person.
            tecla(Qt::Key_Return);
            elegirPersona(QStringLiteral("Car"));
            tecla(Qt::Key_Return);
            // Any box raised by Aceptar is collected; an empty list is expected, so the new event
            // saves without a question.
            mensajes = clicConMensajes(w, "btnAceptar");
        },
        &mostrado);
    // The 1 passed here is what both the event and its staff rows store as id_usuario.
    EXPECT_TRUE(host.exportFn<EditarFn>("EditarCalendarioServicios")(host.window(), 1, &id));
    EXPECT_TRUE(mostrado);
    EXPECT_TRUE(abiertoTrasEscape);
    EXPECT_EQ(t(mensajes), "");
    EXPECT_FALSE(inicio.trimmed().isEmpty());
    EXPECT_FALSE(fin.trimmed().isEmpty());
    // The server's id of the new event, past 32 bits, reaches the host whole.
    EXPECT_EQ(id, kEventoGrande + 1);
    // The last column gives the length in minutes: the julianday difference times 24 times 60. A
    // default start and end one hour apart gives 60.
    const QStringList evento =
        filas(path, QStringLiteral(
                        "select Titulo, Location, Notas, State, EventType, Options, id_usuario, "
                        "cast(round((julianday(Fecha_Fin) - julianday(Fecha_Inicio)) * 24 * 60) as integer) "
                        "from calendario_servicios where id_calendarioservicio = %1")
                        .arg(id));
    EXPECT_EQ(t(evento), "Instalación de prensa|Planta Celaya|Llevar grúa|0|0|0|1|60");
    EXPECT_EQ(t(filas(path, QStringLiteral("select id_personal, id_usuario, Notas from "
                                           "Calendario_Servicios_Personal where id_calendarioservicio = %1 "
                                           "order by id_personal")
                                .arg(id))),
              "42|1|Responsable\n43|1|<null>");
    // Nothing of the other events changed.
    EXPECT_EQ(t(filas(path, "select count(*) from Calendario_Servicios_Personal")), "4");
}

// The staff grid from the keyboard on an event with one person: Ctrl+Delete asks with No as the default
// and deletes on Sí; Escape drops the cell being typed, then the new row, then does nothing more; F2 opens a
// cell; Enter past the last cell starts the next person; a row left untouched is dropped.
TEST(EditarCalendarioServicios, StaffGridFromTheKeyboard)
{
    ExportHarness host;
    const QString path = host.databasePath();
    eventosDePrueba(path);
    // Event 900 exists already, so this call edits it, and the id must come back unchanged.
    int64_t id = 900;
    bool mostrado = false;
    QStringList preguntas;
    QList<int> filasVistas;
    bool abiertoTrasEscape = false;
    alAparecer(
        [&](QWidget* w) {
            QTableView* vista = vistaPersonal(w);
            // Each call records the grid's current row count; the four snapshots are expected as
            // 1, 0, 0, 3.
            auto filasAhora = [&] { filasVistas << vista->model()->rowCount(); };
            vista->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(vista->hasFocus());
            // Asked, answered with the default: nothing deleted.
            cuandoAparezca(esCaja, [&](QWidget* caja) {
                preguntas << qobject_cast<QMessageBox*>(caja)->text();
                QTest::keyClick(caja, Qt::Key_Return);
            });
            QTest::keyClick(vista, Qt::Key_Delete, Qt::ControlModifier);
            filasAhora();
            // Asked again, answered Sí with the mouse: deleted.
            cuandoAparezca(esCaja, [&](QWidget* caja) {
                auto* box = qobject_cast<QMessageBox*>(caja);
                preguntas << box->text();
                QAbstractButton* si = box->button(QMessageBox::Yes);
                ASSERT_TRUE(si && si->isVisible());
                QTest::mouseClick(si, Qt::LeftButton);
            });
            QTest::keyClick(vista, Qt::Key_Delete, Qt::ControlModifier);
            filasAhora();
            // A person typed and dropped: the cell, then the row, then Escape is the window's, which stays.
            w->activateWindow();
            vista->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(vista->hasFocus());
            QTest::keyClick(vista, Qt::Key_Insert);
            elegirPersona(QStringLiteral("Car"));
            tecla(Qt::Key_Tab);
            teclear(QStringLiteral("Apoyo"));
            // The first Escape closes the note's editor and the second drops the new row, so the
            // count is back to 0; the third goes to the window, which must stay open.
            tecla(Qt::Key_Escape);
            tecla(Qt::Key_Escape);
            filasAhora();
            tecla(Qt::Key_Escape);
            abiertoTrasEscape = w->isVisible();
            // Two people, the second's note closed with Escape and opened again with F2.
            QTest::keyClick(vista, Qt::Key_Insert);
            elegirPersona(QStringLiteral("Bru"));
            tecla(Qt::Key_Tab);
            teclear(QStringLiteral("Turno"));
            // Return past Bru's note starts the next person, Ana. Escape closes her note's editor
            // and F2 on the grid opens it again for Suplente.
            tecla(Qt::Key_Return);
            elegirPersona(QStringLiteral("Ana"));
            tecla(Qt::Key_Tab);
            tecla(Qt::Key_Escape);
            QTRY_VERIFY(vista->hasFocus());
            QTest::keyClick(vista, Qt::Key_F2);
            teclear(QStringLiteral("Suplente"));
            tecla(Qt::Key_Return);
            // The count of 3 includes the blank row started by Return past Ana's note; it is left
            // untouched and so is not stored, leaving only two rows.
            filasAhora();
            const QStringList mas = clicConMensajes(w, "btnAceptar");
            preguntas << mas;
        },
        &mostrado);
    EXPECT_TRUE(host.exportFn<EditarFn>("EditarCalendarioServicios")(host.window(), 1, &id));
    EXPECT_TRUE(mostrado);
    EXPECT_TRUE(abiertoTrasEscape);
    EXPECT_EQ(t(preguntas), "¿Eliminar el registro?\n¿Eliminar el registro?");
    EXPECT_EQ(filasVistas, (QList<int>{1, 0, 0, 3}));
    EXPECT_EQ(id, 900);
    // Ordered by the staff row's own key, Bru (42) comes before Ana (41), the order in which they
    // were added.
    EXPECT_EQ(t(filas(path, "select id_personal, Notas from Calendario_Servicios_Personal "
                            "where id_calendarioservicio = 900 order by id_calendariopersonal")),
              "42|Turno\n41|Suplente");
}

// escribir edits the open editor, mensajes lists the boxes expected from Aceptar, and a null
// guardado means the save must be refused.
struct CasoValidacion {
    const char* nombre;
    std::function<void(QWidget*)> escribir;
    QStringList mensajes;
    // Accepted: the event's start and end as stored.
    const char* guardado;
};

class ValidacionCalendario : public ::testing::TestWithParam<CasoValidacion> {};

TEST_P(ValidacionCalendario, RequiredFieldsInOrderThenTheEndNotBeforeTheStart)
{
    const CasoValidacion& c = GetParam();
    ExportHarness host;
    const QString path = host.databasePath();
    eventosDePrueba(path);
    // The fingerprint taken before editing shows that a refused save wrote nothing to the
    // calendar.
    const QByteArray antes = huellaCalendario(path);
    int64_t id = 900;
    bool mostrado = false;
    QStringList mensajes;
    bool abierto = false;
    alAparecer(
        [&](QWidget* w) {
            c.escribir(w);
            mensajes = clicConMensajes(w, "btnAceptar");
            // A refused save leaves the editor open; cancelling it then must ask about discarding
            // before it closes.
            abierto = w->isVisible();
            // What was typed goes only after the question.
            if (abierto) {
                EXPECT_EQ(clicConMensajes(w, "btnCancelar", true), QStringList{"¿Descartar los cambios?"});
            }
        },
        &mostrado);
    // The export's result is true only for an accepted save, which the two branches below check.
    const bool r = host.exportFn<EditarFn>("EditarCalendarioServicios")(host.window(), 1, &id);
    EXPECT_TRUE(mostrado);
    EXPECT_EQ(t(mensajes), t(c.mensajes));
    EXPECT_EQ(id, 900);
    if (c.guardado) {
        EXPECT_TRUE(r);
        EXPECT_FALSE(abierto);
        EXPECT_EQ(t(filas(path, "select Fecha_Inicio || ' ' || Fecha_Fin from calendario_servicios "
                                "where id_calendarioservicio = 900")),
                  c.guardado);
    } else {
        EXPECT_FALSE(r);
        EXPECT_TRUE(abierto);
        EXPECT_EQ(huellaCalendario(path), antes);
    }
}

// Event 900 runs from 10:00 to 11:00. An end of 09:59 is refused, while an end of 10:00 is stored,
// so the end may equal the start but not come before it.
const CasoValidacion kValidacion[] = {
    {"SinInicio", [](QWidget* w) { vaciarFecha(w, "ddeFechaInicio"); }, {mensaje("Inicio")}, nullptr},
    {"SinFin", [](QWidget* w) { vaciarFecha(w, "ddeFechaFin"); }, {mensaje("Fin")}, nullptr},
    {"SinTitulo",
     [](QWidget* w) {
         // The title is emptied in two steps, an empty text and then borrarTodo, before Aceptar.
         escribirEn(w, "dbtTitulo", {});
         borrarTodo();
     },
     {mensaje("Titulo")},
     nullptr},
    // Only the first missing one is named, in the order start, end, title.
    {"SinTituloNiFin",
     [](QWidget* w) {
         escribirEn(w, "dbtTitulo", {});
         borrarTodo();
         vaciarFecha(w, "ddeFechaFin");
     },
     {mensaje("Fin")},
     nullptr},
    {"FinUnMinutoAntes",
     [](QWidget* w) { aLaHora(w, "ddeFechaFin", "09:59"); },
     {QStringLiteral("La fecha de fin no puede ser anterior")},
     nullptr},
    {"FinIgualAlInicio",
     [](QWidget* w) { aLaHora(w, "ddeFechaFin", "10:00"); },
     {},
     "2026-12-10 10:00:00.000 2026-12-10 10:00:00.000"},
    {"InicioMovidoAntesDelFin",
     [](QWidget* w) { aLaHora(w, "ddeFechaInicio", "08:30"); },
     {},
     "2026-12-10 08:30:00.000 2026-12-10 11:00:00.000"},
};

INSTANTIATE_TEST_SUITE_P(Casos, ValidacionCalendario, ::testing::ValuesIn(kValidacion),
                         [](const auto& i) { return std::string(i.param.nombre); });

// Pictures of the editor on a demo event with staff, to edit and to approve: written only when
// ZV_CAPTURAS names a folder (run under xvfb-run with QT_QPA_PLATFORM=xcb for real fonts).
TEST(CalendarioPictures, TheEditorToEditAndToApprove)
{
    // Nothing is written unless ZV_CAPTURAS is set, so a plain run skips the test.
    if (qEnvironmentVariable("ZV_CAPTURAS").isEmpty())
        GTEST_SKIP() << "ZV_CAPTURAS no está puesta";
    ExportHarness host(40);
    const QString path = host.databasePath();
    // The event with the most staff rows is pictured; on a tie, the lowest id is chosen.
    const qint64 evento = ejecutar(path, "select id_calendarioservicio from Calendario_Servicios_Personal "
                                         "group by id_calendarioservicio order by count(*) desc, 1 limit 1")
                              .toLongLong();
    ASSERT_GT(evento, 0);
    bool mostrado = false;
    int64_t id = evento;
    alAparecer(
        [&](QWidget* w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
            capturar(w, "fEditarCalendario");
            QWidget* inicio = hijo(w, "ddeFechaInicio");
            inicio->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(inicio->hasFocus());
            // F4 on the focused start opens the month. That picture is taken only if a child named
            // CalendarPopup appears and becomes visible.
            tecla(Qt::Key_F4);
            QWidget* mes = inicio->findChild<QWidget*>("CalendarPopup");
            if (mes && QTest::qWaitFor([mes] { return mes->isVisible(); })) {
                capturar(mes, "fEditarCalendario-mes");
                tecla(Qt::Key_Escape);
            }
            QTest::mouseClick(qobject_cast<QAbstractButton*>(hijo(w, "btnCancelar")), Qt::LeftButton);
        },
        &mostrado);
    host.exportFn<EditarFn>("EditarCalendarioServicios")(host.window(), 1, &id);
    EXPECT_TRUE(mostrado);
    alAparecer(
        [&](QWidget* w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
            capturar(w, "fEditarCalendario-autorizar");
            QTest::mouseClick(qobject_cast<QAbstractButton*>(hijo(w, "btnCancelar")), Qt::LeftButton);
        },
        &mostrado);
    // The same event is shown in its approval form and pictured, then cancelled.
    host.exportFn<EstadoFn>("AprobarCalendarioServicios")(host.window(), 1, evento);
    EXPECT_TRUE(mostrado);
    // Resetting id to 0 makes the last call open a new, empty event for its picture.
    id = 0;
    alAparecer(
        [&](QWidget* w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
            capturar(w, "fEditarCalendario-nuevo");
            QTest::mouseClick(qobject_cast<QAbstractButton*>(hijo(w, "btnCancelar")), Qt::LeftButton);
        },
        &mostrado);
    host.exportFn<EditarFn>("EditarCalendarioServicios")(host.window(), 1, &id);
    EXPECT_TRUE(mostrado);
}

// The start and end of a service event ("dd MMM-yyyy hh:mm"): the time typed over the one shown, the
// whole date and time typed, a digit run with its time, Tab leaving the control, the month opened.
TEST(ValoresFechaHora, FechasDelEvento)
{
    // Each case edits one date control of event 900 and saves; inicio and fin are the stored texts
    // expected afterwards.
    const struct {
        const char* nombre;
        const char* control;
        std::function<void(QWidget*)> accion;
        const char* inicio;
        const char* fin;
        bool finVacio; // the event is stored without its end
    } casos[] = {
        {"End, the time typed over", "ddeFechaFin",
         [](QWidget*) {
             // End then five Backspaces remove the hh:mm time shown, so 14:00 replaces 11:00 and
             // the date stays.
             tecla(Qt::Key_End);
             for (int i = 0; i < 5; ++i)
                 tecla(Qt::Key_Backspace);
             teclear("14:00");
         },
         "2026-12-10 10:00:00.000", "2026-12-10 14:00:00.000", false},
        {"the date and time typed in the form shown", "ddeFechaFin", teclas("10 dic-2026 12:30"),
         "2026-12-10 10:00:00.000", "2026-12-10 12:30:00.000", false},
        {"a digit run and a time", "ddeFechaFin", teclas("15012027 14:30"), "2026-12-10 10:00:00.000",
         "2027-01-15 14:30:00.000", false},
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
    // Expected end for the case stored without an end: today at midnight, in the format the table
    // stores.
    const QString hoy = QDate::currentDate().toString("yyyy-MM-dd") + " 00:00:00.000";
    ExportHarness host;
    const QString path = host.databasePath();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The event is deleted and inserted again for each case, so no case starts from another's
        // edits.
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
            // Keys are sent only once the focus is inside the editor; otherwise they would reach
            // another window.
            hastaQue([w] { return w->isAncestorOf(QApplication::focusWidget()); }, "el foco en el evento");
            escribirEn(w, c.control, "");
            c.accion(w);
            mensajes = clicConMensajes(w, "btnAceptar");
            cerrar(w);
        });
        EXPECT_TRUE(host.exportFn<EditarFn>("EditarCalendarioServicios")(host.window(), 1, &id));
        EXPECT_TRUE(mostrado);
        // No case may raise a box on Aceptar.
        EXPECT_EQ(t(mensajes), t(QStringList()));
        EXPECT_EQ(
            ejecutar(path, "select Fecha_Inicio from calendario_servicios where id_calendarioservicio = 900"),
            QString::fromLatin1(c.inicio));
        // A null fin means the expected end is today's date at midnight.
        EXPECT_EQ(
            ejecutar(path, "select Fecha_Fin from calendario_servicios where id_calendarioservicio = 900"),
            c.fin ? QString::fromLatin1(c.fin) : hoy);
    }
}

} // namespace
} // namespace zv::test::acciones
