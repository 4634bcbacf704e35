#pragma once
// The service calendar's editor shown through the host: three people and four events in a fresh
// database, the tables read back, and the editor driven by keys.
#include "tests/host/AccionesPedido.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

#include <functional>
#include <utility>
#include <vector>

namespace zv::test::acciones {

using EditarFn = bool (*)(ZvVentana, int32_t, int64_t*);
using EstadoFn = bool (*)(ZvVentana, int32_t, int64_t);

inline const char* const kDialogo = "TfrmEditarCalendario";
// Past 32 bits; its low 32 bits name another event of the fixture.
inline constexpr qint64 kEventoGrande = 5000000000LL;

// Every row of `sql`, its columns joined by "|".
inline QStringList filas(const QString& path, const QString& sql)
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

inline QByteArray huellaCalendario(const QString& path)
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
inline void eventosDePrueba(const QString& path)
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
inline void alAparecer(std::function<void(QWidget*)> accion, bool* mostrado)
{
    *mostrado = false;
    cuandoAparezca(porNombre(kDialogo), [accion, mostrado](QWidget* w) {
        *mostrado = true;
        w->activateWindow();
        QTRY_VERIFY(w->isAncestorOf(QApplication::focusWidget()));
        accion(w);
    });
}

inline QWidget* hijo(QWidget* w, const char* nombre)
{
    auto* c = w->findChild<QWidget*>(QString::fromLatin1(nombre));
    EXPECT_NE(c, nullptr) << nombre;
    return c;
}

inline QTableView* vistaPersonal(QWidget* w)
{
    return hijo(w, "grdPersonal")->findChild<QTableView*>();
}

// Focuses a date editor the way Tab reaches it and types `hora` over the time it shows ("dd MMM-yyyy
// hh:mm"), as a person does: End, the five characters of the time rubbed out, the new one typed.
inline void aLaHora(QWidget* w, const char* fecha, const char* hora)
{
    QWidget* c = hijo(w, fecha);
    c->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(c->hasFocus() || c->isAncestorOf(QApplication::focusWidget()));
    tecla(Qt::Key_End);
    for (int i = 0; i < 5; ++i)
        tecla(Qt::Key_Backspace);
    teclear(QString::fromLatin1(hora));
}

inline void vaciarFecha(QWidget* w, const char* fecha)
{
    QWidget* c = hijo(w, fecha);
    c->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(c->hasFocus() || c->isAncestorOf(QApplication::focusWidget()));
    tecla(Qt::Key_Delete);
}

// Picks a person in the open look-up cell by typing the start of the name.
inline void elegirPersona(const QString& inicio)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<QComboBox*>(QApplication::focusWidget()); }));
    teclear(inicio);
}

// Types the title of a new event and one staff row per person (the start of the name, then a note that
// may be empty), then leaves the grid for the buttons with Ctrl+Tab.
inline void tituloYPersonal(QWidget* w, const QString& titulo,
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

} // namespace zv::test::acciones
