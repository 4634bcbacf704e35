// What the three service-calendar calls add to the editor: approving and denying an event shown read
// only, ids that name no event, a cancelled edit that keeps the host's id, a save the database refuses
// and an event another user changed meanwhile.
#include "tests/host/Calendario.h"
#include "tests/support/OtroProceso.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <functional>

namespace zv::test::acciones {
namespace {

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

} // namespace
} // namespace zv::test::acciones
