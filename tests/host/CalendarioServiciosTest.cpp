// The three service-calendar exports through the host, the event editor typed into by keys: a new
// event with its staff, the required fields and the date rule, approving and denying, ids that name no
// event, a cancelled edit and a save the database refuses.
#include "tests/host/AccionesPedido.h"
#include "tests/host/Capturas.h"
#include "tests/support/OtroProceso.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

#include <utility>
#include <vector>

namespace zv::test::acciones {
namespace {

using EditarFn = bool (*)(ZvVentana, int32_t, int64_t*);
using EstadoFn = bool (*)(ZvVentana, int32_t, int64_t);

const char* const kDialogo = "TfrmEditarCalendario";
// Past 32 bits; its low 32 bits name another event of the fixture.
constexpr qint64 kEventoGrande = 5000000000LL;

// Lists compared as text, readable when they differ.
std::string t(const QStringList& l)
{
    return l.join(QStringLiteral("\n")).toStdString();
}

QString mensaje(const QString& nombre)
{
    return QStringLiteral("Debe escribir o seleccionar %1 para poder continuar").arg(nombre);
}

// Every row of `sql`, its columns joined by "|".
QStringList filas(const QString& path, const QString& sql)
{
    QStringList r;
    {
        auto db = QSqlDatabase::addDatabase("QSQLITE", "calendario-lectura");
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << " " << q.lastError().text().toStdString();
        while (q.next()) {
            QStringList c;
            for (int i = 0; i < q.record().count(); ++i)
                c << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            r << c.join(u'|');
        }
    }
    QSqlDatabase::removeDatabase("calendario-lectura");
    return r;
}

QByteArray huellaCalendario(const QString& path)
{
    QByteArray todo;
    for (const char* t : {"calendario_servicios", "Calendario_Servicios_Personal", "Personal"})
        todo += filas(path, QStringLiteral("select * from %1 order by 1").arg(QLatin1String(t)))
                    .join('\n')
                    .toUtf8();
    return QCryptographicHash::hash(todo, QCryptographicHash::Sha256);
}

// Three people, event 900 (10:00 to 11:00, one person), 901 without a title, and one past 32 bits with
// a decoy under its low 32 bits.
void eventosDePrueba(const QString& path)
{
    for (const char* s :
         {"insert into Personal (id_personal, Nombre, Apellidos, Puesto, Activo) values "
          "(41, 'Ana', 'López', 'Técnica', 1), (42, 'Bruno', 'Díaz', 'Técnico', 1), "
          "(43, 'Carla', 'Méndez', 'Supervisora', 1)",
          "insert into calendario_servicios (id_calendarioservicio, id_usuario, ID, Fecha_Inicio, Fecha_Fin, "
          "EventType, Options, Titulo, Notas, Color, Location, State) values "
          "(900, 1, 0, '2026-12-10 10:00:00.000', '2026-12-10 11:00:00.000', 0, 0, 'Visita técnica', "
          "'Llevar EPP', 0, 'Planta Celaya', 0), "
          "(901, 1, 0, '2026-12-11 10:00:00.000', '2026-12-11 11:00:00.000', 0, 0, null, null, 0, null, 0), "
          "(705032704, 1, 0, '2026-12-12 10:00:00.000', '2026-12-12 11:00:00.000', 0, 0, 'Señuelo', null, "
          "0, null, 0), "
          "(5000000000, 1, 0, '2026-12-13 08:00:00.000', '2026-12-13 09:00:00.000', 0, 0, "
          "'Puesta en marcha', null, 0, 'Planta León', 0)",
          "insert into Calendario_Servicios_Personal (id_calendarioservicio, id_personal, id_usuario, Notas) "
          "values (900, 41, 1, 'Responsable'), (5000000000, 43, 1, null)"}) {
        ejecutar(path, QString::fromUtf8(s));
    }
}

// The shown editor, once it appears, gets `accion`; `*mostrado` tells whether it appeared.
void alAparecer(std::function<void(QWidget*)> accion, bool* mostrado)
{
    *mostrado = false;
    cuandoAparezca(porNombre(kDialogo), [accion, mostrado](QWidget* w) {
        *mostrado = true;
        w->activateWindow();
        QTRY_VERIFY(w->isAncestorOf(QApplication::focusWidget()));
        accion(w);
    });
}

QWidget* hijo(QWidget* w, const char* nombre)
{
    auto* c = w->findChild<QWidget*>(QString::fromLatin1(nombre));
    EXPECT_NE(c, nullptr) << nombre;
    return c;
}

QTableView* vistaPersonal(QWidget* w)
{
    return hijo(w, "grdPersonal")->findChild<QTableView*>();
}

void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QWidget* f = QApplication::focusWidget();
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f, k, m);
}

// Focuses a date editor the way Tab reaches it and walks to its hour with the arrows, as a person does.
void alaHora(QWidget* w, const char* fecha)
{
    QWidget* c = hijo(w, fecha);
    c->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(c->hasFocus() || c->isAncestorOf(QApplication::focusWidget()));
    for (int i = 0; i < 3; ++i)
        tecla(Qt::Key_Right);
}

void vaciarFecha(QWidget* w, const char* fecha)
{
    QWidget* c = hijo(w, fecha);
    c->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(c->hasFocus() || c->isAncestorOf(QApplication::focusWidget()));
    tecla(Qt::Key_Delete);
}

// Picks a person in the open look-up cell by typing the start of the name.
void elegirPersona(const QString& inicio)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<QComboBox*>(QApplication::focusWidget()); }));
    teclear(inicio);
}

// Types the title of a new event and one staff row per person (the start of the name, then a note that
// may be empty), then leaves the grid for the buttons with Ctrl+Tab.
void tituloYPersonal(QWidget* w, const QString& titulo,
                     const std::vector<std::pair<QString, QString>>& personal)
{
    escribirEn(w, "dbtTitulo", titulo);
    QTableView* vista = vistaPersonal(w);
    vista->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(vista->hasFocus());
    QTest::keyClick(vista, Qt::Key_Insert);
    for (size_t i = 0; i < personal.size(); ++i) {
        // Past the last cell Enter starts the next person.
        if (i > 0)
            tecla(Qt::Key_Return);
        elegirPersona(personal[i].first);
        tecla(Qt::Key_Tab);
        teclear(personal[i].second);
    }
    tecla(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(vista->model()->rowCount(), int(personal.size()));
}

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
    alAparecer(
        [&](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), "Editar evento");
            EXPECT_EQ(w->parentWidget(), host.hostWindow());
            // The new event shows its defaults from the start.
            inicio = w->findChild<QDateTimeEdit*>("ddeFechaInicio")->text();
            fin = w->findChild<QDateTimeEdit*>("ddeFechaFin")->text();
            tecla(Qt::Key_Escape);
            abiertoTrasEscape = w->isVisible();

            escribirEn(w, "dbtTitulo", QStringLiteral("Instalación de prensa"));
            escribirEn(w, "dbtUbicacion", QStringLiteral("Planta Celaya"));
            escribirEn(w, "dmmNotas", QStringLiteral("Llevar grúa"));

            QTableView* vista = vistaPersonal(w);
            vista->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(vista->hasFocus());
            QTest::keyClick(vista, Qt::Key_Insert);
            QTRY_VERIFY(vista->isAncestorOf(QApplication::focusWidget()) &&
                        QApplication::focusWidget() != vista->viewport());
            elegirPersona(QStringLiteral("Bru"));
            tecla(Qt::Key_Tab);
            teclear(QStringLiteral("Responsable"));
            // Past the last cell Enter starts the next person.
            tecla(Qt::Key_Return);
            elegirPersona(QStringLiteral("Car"));
            tecla(Qt::Key_Return);
            mensajes = clicConMensajes(w, "btnAceptar");
        },
        &mostrado);
    EXPECT_TRUE(host.exportFn<EditarFn>("EditarCalendarioServicios")(host.window(), 1, &id));
    EXPECT_TRUE(mostrado);
    EXPECT_TRUE(abiertoTrasEscape);
    EXPECT_EQ(t(mensajes), "");
    EXPECT_FALSE(inicio.trimmed().isEmpty());
    EXPECT_FALSE(fin.trimmed().isEmpty());
    // The server's id of the new event, past 32 bits, reaches the host whole.
    EXPECT_EQ(id, kEventoGrande + 1);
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
    int64_t id = 900;
    bool mostrado = false;
    QStringList preguntas;
    QList<int> filasVistas;
    bool abiertoTrasEscape = false;
    alAparecer(
        [&](QWidget* w) {
            QTableView* vista = vistaPersonal(w);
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
            tecla(Qt::Key_Return);
            elegirPersona(QStringLiteral("Ana"));
            tecla(Qt::Key_Tab);
            tecla(Qt::Key_Escape);
            QTRY_VERIFY(vista->hasFocus());
            QTest::keyClick(vista, Qt::Key_F2);
            teclear(QStringLiteral("Suplente"));
            tecla(Qt::Key_Return);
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
    EXPECT_EQ(t(filas(path, "select id_personal, Notas from Calendario_Servicios_Personal "
                            "where id_calendarioservicio = 900 order by id_calendariopersonal")),
              "42|Turno\n41|Suplente");
}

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
    const QByteArray antes = huellaCalendario(path);
    int64_t id = 900;
    bool mostrado = false;
    QStringList mensajes;
    bool abierto = false;
    alAparecer(
        [&](QWidget* w) {
            c.escribir(w);
            mensajes = clicConMensajes(w, "btnAceptar");
            abierto = w->isVisible();
            // What was typed goes only after the question.
            if (abierto) {
                EXPECT_EQ(clicConMensajes(w, "btnCancelar", true), QStringList{"¿Descartar los cambios?"});
            }
        },
        &mostrado);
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

const CasoValidacion kValidacion[] = {
    {"SinInicio", [](QWidget* w) { vaciarFecha(w, "ddeFechaInicio"); }, {mensaje("Inicio")}, nullptr},
    {"SinFin", [](QWidget* w) { vaciarFecha(w, "ddeFechaFin"); }, {mensaje("Fin")}, nullptr},
    {"SinTitulo",
     [](QWidget* w) {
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
     [](QWidget* w) {
         alaHora(w, "ddeFechaFin");
         teclear("0959");
     },
     {QStringLiteral("La fecha de fin no puede ser anterior")},
     nullptr},
    {"FinIgualAlInicio",
     [](QWidget* w) {
         alaHora(w, "ddeFechaFin");
         teclear("1000");
     },
     {},
     "2026-12-10 10:00:00.000 2026-12-10 10:00:00.000"},
    {"InicioMovidoAntesDelFin",
     [](QWidget* w) {
         alaHora(w, "ddeFechaInicio");
         teclear("0830");
     },
     {},
     "2026-12-10 08:30:00.000 2026-12-10 11:00:00.000"},
};

INSTANTIATE_TEST_SUITE_P(Casos, ValidacionCalendario, ::testing::ValuesIn(kValidacion),
                         [](const auto& i) { return std::string(i.param.nombre); });

struct CasoEstado {
    const char* nombre;
    const char* exportacion;
    qint64 evento;
    const char* boton;
    bool acepta;
    // The state stored afterwards, and the messages the accept button showed.
    int estado;
    QStringList mensajes;
};

class EstadoCalendario : public ::testing::TestWithParam<CasoEstado> {};

TEST_P(EstadoCalendario, ReadOnlyEventUnderItsButtonWritesOnlyTheState)
{
    const CasoEstado& c = GetParam();
    ExportHarness host;
    const QString path = host.databasePath();
    eventosDePrueba(path);
    const QString sinEstado =
        QStringLiteral("select * from calendario_servicios where id_calendarioservicio = %1");
    const QStringList antes = filas(path, sinEstado.arg(c.evento));
    const QStringList otros =
        filas(path, QStringLiteral("select * from calendario_servicios where id_calendarioservicio <> %1 "
                                   "order by 1")
                        .arg(c.evento));
    const QStringList personal = filas(path, "select * from Calendario_Servicios_Personal order by 1");
    bool mostrado = false;
    QString boton;
    QStringList deshabilitados, mensajes;
    bool abiertoTrasEscape = false;
    alAparecer(
        [&](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), "Editar evento");
            boton = qobject_cast<QAbstractButton*>(hijo(w, "btnAceptar"))->text();
            for (const char* n :
                 {"ddeFechaInicio", "ddeFechaFin", "dbtTitulo", "dmmNotas", "dbtUbicacion", "grdPersonal"})
                if (!hijo(w, n)->isEnabled())
                    deshabilitados << QString::fromLatin1(n);
            EXPECT_TRUE(hijo(w, "btnCancelar")->isEnabled());
            tecla(Qt::Key_Escape);
            abiertoTrasEscape = w->isVisible();
            if (c.acepta) {
                mensajes = clicConMensajes(w, "btnAceptar");
                if (w->isVisible())
                    QTest::mouseClick(qobject_cast<QAbstractButton*>(hijo(w, "btnCancelar")), Qt::LeftButton);
            } else {
                // From the keyboard: Tab to Cancelar and press it.
                QWidget* cancelar = hijo(w, "btnCancelar");
                for (int i = 0; i < 10 && QApplication::focusWidget() != cancelar; ++i)
                    tecla(Qt::Key_Tab);
                ASSERT_EQ(QApplication::focusWidget(), cancelar);
                tecla(Qt::Key_Space);
            }
        },
        &mostrado);
    const bool r = host.exportFn<EstadoFn>(c.exportacion)(host.window(), 1, c.evento);
    EXPECT_TRUE(mostrado);
    EXPECT_TRUE(abiertoTrasEscape);
    EXPECT_EQ(boton.toStdString(), c.boton);
    EXPECT_EQ(t(deshabilitados),
              "ddeFechaInicio\nddeFechaFin\ndbtTitulo\ndmmNotas\ndbtUbicacion\ngrdPersonal");
    EXPECT_EQ(t(mensajes), t(c.mensajes));
    const bool guardado = c.acepta && c.mensajes.isEmpty();
    EXPECT_EQ(r, guardado);
    EXPECT_EQ(t(filas(path, QStringLiteral("select State from calendario_servicios "
                                           "where id_calendarioservicio = %1")
                                .arg(c.evento))),
              std::to_string(c.estado));
    // Nothing but the state of that one event.
    QStringList despues = filas(path, sinEstado.arg(c.evento));
    ASSERT_EQ(despues.size(), 1);
    EXPECT_EQ(despues.front().section(u'|', 0, -2).toStdString(),
              antes.front().section(u'|', 0, -2).toStdString());
    EXPECT_EQ(
        t(filas(path, QStringLiteral("select * from calendario_servicios where id_calendarioservicio <> %1 "
                                     "order by 1")
                          .arg(c.evento))),
        t(otros));
    EXPECT_EQ(t(filas(path, "select * from Calendario_Servicios_Personal order by 1")), t(personal));
}

const CasoEstado kEstados[] = {
    {"Aprobar", "AprobarCalendarioServicios", 900, "Autorizar", true, 1, {}},
    {"Denegar", "DenegarCalendarioServicios", 900, "Denegar", true, 2, {}},
    {"AprobarPasado32Bits", "AprobarCalendarioServicios", kEventoGrande, "Autorizar", true, 1, {}},
    {"DenegarPasado32Bits", "DenegarCalendarioServicios", kEventoGrande, "Denegar", true, 2, {}},
    {"AprobarCancelado", "AprobarCalendarioServicios", 900, "Autorizar", false, 0, {}},
    {"DenegarCancelado", "DenegarCalendarioServicios", 900, "Denegar", false, 0, {}},
    // The validator still runs: an event without a title is neither approved nor denied here.
    {"AprobarSinTitulo", "AprobarCalendarioServicios", 901, "Autorizar", true, 0, {mensaje("Titulo")}},
    {"DenegarSinTitulo", "DenegarCalendarioServicios", 901, "Denegar", true, 0, {mensaje("Titulo")}},
};

INSTANTIATE_TEST_SUITE_P(Casos, EstadoCalendario, ::testing::ValuesIn(kEstados),
                         [](const auto& i) { return std::string(i.param.nombre); });

struct CasoDesconocido {
    const char* nombre;
    const char* exportacion;
    qint64 evento;
    const char* textoError;
};

class EventoDesconocido : public ::testing::TestWithParam<CasoDesconocido> {};

TEST_P(EventoDesconocido, IsRefusedByItsNumberAndNothingIsWritten)
{
    const CasoDesconocido& c = GetParam();
    ExportHarness host;
    const QString path = host.databasePath();
    eventosDePrueba(path);
    const QByteArray antes = huellaCalendario(path);
    QString texto;
    bool dialogo = false;
    cuandoAparezca([](QWidget* w) { return esCaja(w) || w->objectName() == kDialogo; },
                   [&](QWidget* w) {
                       if (!esCaja(w)) {
                           dialogo = true;
                           QTest::mouseClick(qobject_cast<QAbstractButton*>(hijo(w, "btnCancelar")),
                                             Qt::LeftButton);
                           return;
                       }
                       texto = qobject_cast<QMessageBox*>(w)->text();
                       QTest::keyClick(w, Qt::Key_Return);
                   });
    bool r = true;
    int64_t id = c.evento;
    if (QLatin1String(c.exportacion) == "EditarCalendarioServicios")
        r = host.exportFn<EditarFn>(c.exportacion)(host.window(), 1, &id);
    else
        r = host.exportFn<EstadoFn>(c.exportacion)(host.window(), 1, c.evento);
    EXPECT_FALSE(r);
    EXPECT_FALSE(dialogo);
    EXPECT_EQ(id, c.evento);
    EXPECT_TRUE(texto.startsWith(QString::fromUtf8(c.textoError))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("No se encontró el evento %1.").arg(c.evento)))
        << texto.toStdString();
    EXPECT_EQ(huellaCalendario(path), antes);
}

const CasoDesconocido kDesconocidos[] = {
    {"Aprobar", "AprobarCalendarioServicios", 987654, "Error al autorizar el evento"},
    {"Denegar", "DenegarCalendarioServicios", 987654, "Error al denegar el evento"},
    // 0 would be a new event: there is nothing to approve or deny.
    {"AprobarCero", "AprobarCalendarioServicios", 0, "Error al autorizar el evento"},
    {"DenegarCero", "DenegarCalendarioServicios", 0, "Error al denegar el evento"},
    {"AprobarNegativo", "AprobarCalendarioServicios", -7, "Error al autorizar el evento"},
    {"Editar", "EditarCalendarioServicios", 987654, "Error el editar la agenda"},
    {"EditarNegativo", "EditarCalendarioServicios", -7, "Error el editar la agenda"},
    // Past 32 bits with nothing there: never cut to another event's id.
    {"EditarPasado32Bits", "EditarCalendarioServicios", kEventoGrande + 100, "Error el editar la agenda"},
};

INSTANTIATE_TEST_SUITE_P(Casos, EventoDesconocido, ::testing::ValuesIn(kDesconocidos),
                         [](const auto& i) { return std::string(i.param.nombre); });

struct CasoCancelado {
    const char* nombre;
    qint64 evento;
    // What the user types before cancelling.
    std::function<void(QWidget*)> teclas;
};

class CanceladoCalendario : public ::testing::TestWithParam<CasoCancelado> {};

// Cancelled, the call keeps the host's id and writes nothing: an existing event opened by its whole
// 64-bit id, or a new one with staff typed into it.
TEST_P(CanceladoCalendario, KeepsTheHostsIdAndWritesNothing)
{
    const CasoCancelado& c = GetParam();
    ExportHarness host;
    const QString path = host.databasePath();
    eventosDePrueba(path);
    const QByteArray antes = huellaCalendario(path);
    int64_t id = c.evento;
    bool mostrado = false;
    alAparecer(
        [&](QWidget* w) {
            c.teclas(w);
            // Cancelar from the keyboard.
            QWidget* cancelar = hijo(w, "btnCancelar");
            for (int i = 0; i < 12 && QApplication::focusWidget() != cancelar; ++i)
                tecla(Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), cancelar);
            // What was typed goes only after the question, answered Sí.
            EXPECT_EQ(conMensajes([] { tecla(Qt::Key_Space); }, true),
                      QStringList{"¿Descartar los cambios?"});
        },
        &mostrado);
    EXPECT_FALSE(host.exportFn<EditarFn>("EditarCalendarioServicios")(host.window(), 1, &id));
    EXPECT_TRUE(mostrado);
    EXPECT_EQ(id, c.evento);
    EXPECT_EQ(huellaCalendario(path), antes);
}

const CasoCancelado kCancelados[] = {
    {"EventoPasado32Bits", kEventoGrande,
     [](QWidget* w) {
         // The event opened by its whole 64-bit id, not the decoy under its low 32 bits.
         EXPECT_EQ(qobject_cast<QLineEdit*>(hijo(w, "dbtTitulo"))->text().toStdString(), "Puesta en marcha");
         escribirEn(w, "dbtTitulo", QStringLiteral(" (cambiado)"));
         escribirEn(w, "dbtUbicacion", QStringLiteral(" norte"));
     }},
    {"EventoNuevoConPersonal", 0,
     [](QWidget* w) {
         tituloYPersonal(
             w, QStringLiteral("Revisión de compresor"),
             {{QStringLiteral("Ana"), QStringLiteral("Llevar señalización")}, {QStringLiteral("Bru"), {}}});
     }},
};

INSTANTIATE_TEST_SUITE_P(Casos, CanceladoCalendario, ::testing::ValuesIn(kCancelados),
                         [](const auto& i) { return std::string(i.param.nombre); });

struct CasoRechazo {
    const char* nombre;
    const char* disparador;
    qint64 evento;
    // What the user types before accepting.
    std::function<void(QWidget*)> teclas;
    // After the refusal: the cause removed and accepted again, or cancelled.
    bool reintenta;
};

void PrintTo(const CasoRechazo& c, std::ostream* os)
{
    *os << c.nombre;
}

class RechazoCalendario : public ::testing::TestWithParam<CasoRechazo> {};

// A save the database refuses shows why, writes 0 back and opens the editor again on what was typed:
// cancelled then, nothing is written and the host keeps 0; accepted once the cause is gone, the typed
// event is saved and its id reaches the host.
TEST_P(RechazoCalendario, ShowsWhyAndOpensTheEditorAgainOnWhatWasTyped)
{
    const CasoRechazo& c = GetParam();
    ExportHarness host;
    const QString path = host.databasePath();
    eventosDePrueba(path);
    ejecutar(path, QString::fromLatin1(c.disparador));
    const QByteArray antes = huellaCalendario(path);
    int64_t id = c.evento;
    bool mostrado = false, otraVez = false;
    int64_t idTrasRechazo = -1;
    QString tituloOtraVez;
    QStringList mensajes;
    alAparecer(
        [&](QWidget* w) {
            c.teclas(w);
            cuandoAparezca(esCaja, [&](QWidget* caja) {
                mensajes << qobject_cast<QMessageBox*>(caja)->text();
                idTrasRechazo = id;
                QTest::keyClick(caja, Qt::Key_Return);
            });
            alAparecer(
                [&](QWidget* w2) {
                    tituloOtraVez = qobject_cast<QLineEdit*>(hijo(w2, "dbtTitulo"))->text();
                    if (c.reintenta) {
                        ejecutar(path, "drop trigger agenda_cerrada");
                        QTest::mouseClick(qobject_cast<QAbstractButton*>(hijo(w2, "btnAceptar")),
                                          Qt::LeftButton);
                    } else {
                        // Still unsaved: thrown away only after the question.
                        EXPECT_EQ(clicConMensajes(w2, "btnCancelar", true),
                                  QStringList{"¿Descartar los cambios?"});
                    }
                },
                &otraVez);
            QTest::mouseClick(qobject_cast<QAbstractButton*>(hijo(w, "btnAceptar")), Qt::LeftButton);
        },
        &mostrado);
    const bool r = host.exportFn<EditarFn>("EditarCalendarioServicios")(host.window(), 1, &id);
    EXPECT_TRUE(mostrado);
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_TRUE(mensajes.front().startsWith("Error el editar la agenda")) << mensajes.front().toStdString();
    EXPECT_TRUE(mensajes.front().contains("agenda cerrada por inventario")) << mensajes.front().toStdString();
    EXPECT_EQ(idTrasRechazo, 0);
    EXPECT_TRUE(otraVez);
    EXPECT_TRUE(tituloOtraVez.endsWith(QStringLiteral("revisión"))) << tituloOtraVez.toStdString();
    EXPECT_EQ(r, c.reintenta);
    if (!c.reintenta) {
        EXPECT_EQ(id, 0);
        EXPECT_EQ(huellaCalendario(path), antes);
        return;
    }
    const qint64 esperado = c.evento ? c.evento : kEventoGrande + 1;
    EXPECT_EQ(id, esperado);
    EXPECT_EQ(t(filas(path, QStringLiteral(
                                "select Titulo from calendario_servicios where id_calendarioservicio = %1")
                                .arg(esperado))),
              tituloOtraVez.toStdString());
    if (!c.evento) {
        // The staff typed into the new event, keyed to the id it finally received, once.
        EXPECT_EQ(t(filas(path, QStringLiteral("select id_personal, Notas from Calendario_Servicios_Personal "
                                               "where id_calendarioservicio = %1")
                                    .arg(esperado))),
                  "42|Apoyo");
        EXPECT_EQ(t(filas(path, "select count(*) from calendario_servicios")), "5");
    }
}

const char* const kSinActualizar = "create trigger agenda_cerrada before update on calendario_servicios "
                                   "begin select raise(abort, 'agenda cerrada por inventario'); end";
const char* const kSinPersonalNuevo =
    "create trigger agenda_cerrada before insert on Calendario_Servicios_Personal "
    "begin select raise(abort, 'agenda cerrada por inventario'); end";

void tituloRevision(QWidget* w)
{
    escribirEn(w, "dbtTitulo", QStringLiteral(" y revisión"));
}

const CasoRechazo kRechazos[] = {
    {"CanceladoTrasElRechazo", kSinActualizar, 900, tituloRevision, false},
    {"AceptadoSinLaCausa", kSinActualizar, 900, tituloRevision, true},
    // The event's row is written before its staff is refused: the retry still saves it once.
    {"NuevoConPersonalAceptadoSinLaCausa", kSinPersonalNuevo, 0,
     [](QWidget* w) {
         tituloYPersonal(w, QStringLiteral("Primera revisión"),
                         {{QStringLiteral("Bru"), QStringLiteral("Apoyo")}});
     },
     true},
    {"NuevoConPersonalCancelado", kSinPersonalNuevo, 0,
     [](QWidget* w) {
         tituloYPersonal(w, QStringLiteral("Primera revisión"), {{QStringLiteral("Bru"), {}}});
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Casos, RechazoCalendario, ::testing::ValuesIn(kRechazos),
                         [](const auto& i) { return std::string(i.param.nombre); });

// Another user renames the event while it waits on the approver's screen: Autorizar is refused with
// the reason, the editor opens again on the event as it is now, and only an Autorizar on what is now
// shown approves it (cancelled, nothing is written).
class AprobacionConcurrente : public ::testing::TestWithParam<bool> {};

TEST_P(AprobacionConcurrente, AnEventChangedMeanwhileIsShownAgainBeforeTheDecisionIsSaved)
{
    const bool aprueba = GetParam();
    ExportHarness host;
    const QString path = host.databasePath();
    eventosDePrueba(path);
    const QString nuevo = QStringLiteral("Visita técnica pospuesta por el cliente");
    bool mostrado = false, otraVez = false;
    QString tituloOtraVez;
    QStringList mensajes;
    alAparecer(
        [&](QWidget* w) {
            EXPECT_EQ(qobject_cast<QLineEdit*>(hijo(w, "dbtTitulo"))->text(), "Visita técnica");
            // Another workstation, a process of its own, renames it while it is shown.
            zv::test::enOtroProceso(path,
                                    QStringLiteral("update calendario_servicios set Titulo = '%1' where "
                                                   "id_calendarioservicio = 900")
                                        .arg(nuevo));
            cuandoAparezca(esCaja, [&](QWidget* caja) {
                mensajes << qobject_cast<QMessageBox*>(caja)->text();
                QTest::keyClick(caja, Qt::Key_Return);
            });
            alAparecer(
                [&](QWidget* w2) {
                    tituloOtraVez = qobject_cast<QLineEdit*>(hijo(w2, "dbtTitulo"))->text();
                    QTest::mouseClick(
                        qobject_cast<QAbstractButton*>(hijo(w2, aprueba ? "btnAceptar" : "btnCancelar")),
                        Qt::LeftButton);
                },
                &otraVez);
            QTest::mouseClick(qobject_cast<QAbstractButton*>(hijo(w, "btnAceptar")), Qt::LeftButton);
        },
        &mostrado);
    const bool r = host.exportFn<EstadoFn>("AprobarCalendarioServicios")(host.window(), 1, 900);
    EXPECT_TRUE(mostrado);
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_TRUE(mensajes.front().startsWith("Error al autorizar el evento"))
        << mensajes.front().toStdString();
    EXPECT_TRUE(mensajes.front().contains(QString::fromUtf8("Otro usuario cambió este registro")))
        << mensajes.front().toStdString();
    EXPECT_TRUE(otraVez);
    EXPECT_EQ(tituloOtraVez, nuevo);
    EXPECT_EQ(r, aprueba);
    EXPECT_EQ(
        t(filas(path,
                "select Titulo || '|' || State from calendario_servicios where id_calendarioservicio = 900")),
        (nuevo + (aprueba ? "|1" : "|0")).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Decision, AprobacionConcurrente, ::testing::Bool(),
                         [](const auto& i) { return std::string(i.param ? "Autoriza" : "Cancela"); });

// Pictures of the editor on a demo event with staff, to edit and to approve: written only when
// ZV_CAPTURAS names a folder (run under xvfb-run with QT_QPA_PLATFORM=xcb for real fonts).
TEST(CalendarioCapturas, Capturas)
{
    if (qEnvironmentVariable("ZV_CAPTURAS").isEmpty())
        GTEST_SKIP() << "ZV_CAPTURAS no está puesta";
    ExportHarness host(40);
    const QString path = host.databasePath();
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
            auto* inicio = qobject_cast<QDateTimeEdit*>(hijo(w, "ddeFechaInicio"));
            inicio->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(inicio->hasFocus());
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
    host.exportFn<EstadoFn>("AprobarCalendarioServicios")(host.window(), 1, evento);
    EXPECT_TRUE(mostrado);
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

} // namespace
} // namespace zv::test::acciones
