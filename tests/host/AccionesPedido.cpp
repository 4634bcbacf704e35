#include "tests/host/AccionesPedido.h"
#include "tests/host/Capturas.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>

#include <memory>

namespace zv::test::acciones {

namespace {

template <typename F> void conBase(const QString& path, F&& f)
{
    {
        auto db = QSqlDatabase::addDatabase("QSQLITE", "acciones-otro");
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        f(q);
    }
    QSqlDatabase::removeDatabase("acciones-otro");
}

} // namespace

QString ejecutar(const QString& path, const QString& sql)
{
    QString valor;
    conBase(path, [&](QSqlQuery& q) {
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << " " << q.lastError().text().toStdString();
        if (q.next())
            valor = q.value(0).toString();
    });
    return valor;
}

QMap<QString, QVariant> filaPedido(const QString& path, qint64 id)
{
    QMap<QString, QVariant> fila;
    conBase(path, [&](QSqlQuery& q) {
        EXPECT_TRUE(q.exec(QStringLiteral("select * from Pedidos where id_pedido = %1").arg(id)));
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                fila.insert(q.record().fieldName(i), q.value(i));
    });
    return fila;
}

QStringList cambiadas(const QMap<QString, QVariant>& antes, const QMap<QString, QVariant>& despues)
{
    QStringList c;
    for (auto it = despues.begin(); it != despues.end(); ++it) {
        const QVariant a = antes.value(it.key());
        if (a.isNull() != it.value().isNull() || a.toString() != it.value().toString())
            c << it.key();
    }
    c.sort();
    return c;
}

QByteArray huella(const QString& path)
{
    QByteArray todo;
    conBase(path, [&](QSqlQuery& q) {
        for (const char* t : {"Pedidos", "Pedidos_Elementos", "Pedidos_Detalle", "Pedidos_Subpartidas",
                              "Clientes", "paqueterias", "tipos_cancelacion", "config"}) {
            EXPECT_TRUE(q.exec(QStringLiteral("select * from %1 order by 1").arg(QLatin1String(t))));
            while (q.next())
                for (int i = 0; i < q.record().count(); ++i)
                    todo += q.value(i).toString().toUtf8() + (q.value(i).isNull() ? "\x01" : "\x02");
        }
    });
    return QCryptographicHash::hash(todo, QCryptographicHash::Sha256);
}

qint64 pedidoDePrueba(const QString& path)
{
    qint64 id = 0;
    conBase(path, [&](QSqlQuery& q) {
        for (const char* s :
             {"insert into Clientes (id_cliente, Codigo, Razon_Social, Razon_Comercial, Ultima_venta) values "
              "(701, 'C701', 'Forjas del Bajío SA', 'Forjas del Bajío', '2020-01-02 03:04:05.000')",
              "insert into Clientes_Direcciones (id_cliente, Descripcion, Calle, Exterior, Colonia, "
              "Municipio, "
              "Estado, Pais, CP) values (701, 'Planta Celaya', 'Av. Tecnológico', '100', 'Centro', 'Celaya', "
              "'Guanajuato', 'México', '38000')",
              "insert into paqueterias (id_paqueteria, Nombre) values (31, 'Envíos Rápidos'), (32, 'Fletes "
              "del Norte')",
              "insert into Pedidos (id_pedido, id_usuario, id_cliente, UID, Status, Fecha, Folio, "
              "Razon_Social, "
              "Subtotal, IVA, Total, Saldo, Observaciones, Porcentaje_IVA, Cobranza, Total_Pagos) values "
              "(5150, 1, "
              "701, '{6A0C1B2E-0000-4000-8000-000000005150}', 0, '2026-12-01 10:00:00.000', 8801, "
              "'Forjas del Bajío SA', 1000, 160, 1160, 0, 'Entrega en andén 3', 16, 'Llamar a Juan', 5)"}) {
            EXPECT_TRUE(q.exec(QString::fromUtf8(s))) << s << " " << q.lastError().text().toStdString();
        }
        id = 5150;
    });
    return id;
}

void cuandoAparezca(std::function<bool(QWidget*)> es, std::function<void(QWidget*)> accion)
{
    auto reloj = std::make_shared<QElapsedTimer>();
    reloj->start();
    auto paso = std::make_shared<std::function<void()>>();
    *paso = [=] {
        QWidget* m = QApplication::activeModalWidget();
        if (m && m->isVisible() && es(m)) {
            auto hacer = accion; // clearing the step frees this closure
            *paso = nullptr;
            hacer(m);
            return;
        }
        if (reloj->elapsed() < 20000)
            QTimer::singleShot(5, [paso] {
                if (*paso)
                    (*paso)();
            });
        else
            ADD_FAILURE() << "no apareció la ventana esperada";
    };
    QTimer::singleShot(0, *paso);
}

std::function<bool(QWidget*)> porNombre(const char* nombre)
{
    return [n = QString::fromLatin1(nombre)](QWidget* w) { return w->objectName() == n; };
}

bool esCaja(QWidget* w)
{
    return qobject_cast<QMessageBox*>(w) != nullptr;
}

QString mensaje(const QString& nombre)
{
    return QStringLiteral("Debe escribir o seleccionar %1 para poder continuar").arg(nombre);
}

QString enfocado(QWidget* w)
{
    QWidget* f = w->focusWidget();
    while (f && f != w && f->objectName().isEmpty())
        f = f->parentWidget();
    return f ? f->objectName() : QString();
}

void clic(QWidget* w, const char* boton)
{
    QTest::mouseClick(w->findChild<QAbstractButton*>(QString::fromLatin1(boton)), Qt::LeftButton);
}

std::string t(const QStringList& l)
{
    return l.join(u'\n').toStdString();
}

void tecla(Qt::Key k, Qt::KeyboardModifiers m)
{
    QWidget* f = QApplication::focusWidget();
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f, k, m);
}

void teclear(const QString& texto)
{
    for (const QChar c : texto) {
        QWidget* f = QApplication::focusWidget();
        if (!f) {
            ADD_FAILURE() << "nada tiene el foco";
            return;
        }
        QTest::sendKeyEvent(QTest::Click, f, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void borrarTodo()
{
    QWidget* f = QApplication::focusWidget();
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f, Qt::Key_Delete);
}

void escribirEn(QWidget* w, const char* control, const QString& texto)
{
    auto* c = w->findChild<QWidget*>(QString::fromLatin1(control));
    ASSERT_NE(c, nullptr) << control;
    ASSERT_TRUE(c->isVisible() && c->isEnabled()) << control;
    c->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(c->hasFocus() || c->isAncestorOf(QApplication::focusWidget()));
    // A list's search by typing starts afresh only after a pause.
    if (auto* combo = qobject_cast<QComboBox*>(c); combo && !combo->isEditable())
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
    teclear(texto);
}

QStringList conMensajes(const std::function<void()>& accion, bool si)
{
    auto textos = std::make_shared<QStringList>();
    // Every box the action opens is recorded and answered; the poller stops when the action returns.
    auto vivo = std::make_shared<bool>(true);
    auto paso = std::make_shared<std::function<void()>>();
    *paso = [=] {
        if (!*vivo)
            return;
        if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            caja && caja->isVisible()) {
            *textos << caja->text();
            capturar(caja, QStringLiteral("Caja-%1").arg(qHash(caja->text()), 0, 16));
            QAbstractButton* boton = nullptr;
            for (QAbstractButton* b : caja->buttons())
                if (si && b->text().remove(u'&') == QStringLiteral("Sí"))
                    boton = b;
            if (boton)
                QTest::mouseClick(boton, Qt::LeftButton);
            else
                QTest::keyClick(caja, Qt::Key_Return);
        }
        QTimer::singleShot(5, [paso] {
            if (*paso)
                (*paso)();
        });
    };
    QTimer::singleShot(0, [paso] {
        if (*paso)
            (*paso)();
    });
    accion();
    *vivo = false;
    *paso = nullptr;
    return *textos;
}

QStringList clicConMensajes(QWidget* w, const char* boton, bool si)
{
    auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(boton));
    EXPECT_TRUE(b && b->isVisible());
    if (!b)
        return {};
    const QStringList textos = conMensajes([b] { QTest::mouseClick(b, Qt::LeftButton); }, si);
    w->activateWindow();
    return textos;
}

QStringList salirDescartando(QWidget* editor)
{
    editor->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([editor] { return editor->isActiveWindow(); }, 5000));
    return conMensajes(
        [editor] {
            QWidget* f = QApplication::focusWidget();
            QTest::keyClick(f && editor->isAncestorOf(f) ? f : editor, Qt::Key_Escape);
        },
        true);
}

AccionFn porOrdinal(ExportHarness& host, int ordinal, const char* nombre)
{
    auto* tabla = static_cast<const ZvExport*>(host.symbol("ZarvekExportTable"));
    auto* cuantas = static_cast<const int*>(host.symbol("ZarvekExportCount"));
    if (!tabla || !cuantas) {
        ADD_FAILURE() << "sin tabla de funciones";
        return nullptr;
    }
    for (int i = 0; i < *cuantas; ++i)
        if (tabla[i].ordinal == ordinal) {
            EXPECT_STREQ(tabla[i].nombre, nombre) << "ordinal " << ordinal;
            EXPECT_EQ(tabla[i].argumento, ZV_ID32) << nombre;
            return reinterpret_cast<AccionFn>(tabla[i].funcion);
        }
    ADD_FAILURE() << "no hay función con el ordinal " << ordinal;
    return nullptr;
}

bool llamar(ExportHarness& host, const char* exportacion, qint32 id, const char* dialogo,
            std::function<void(QWidget*)> accion, bool* mostrado)
{
    auto f = host.exportFn<AccionFn>(exportacion);
    EXPECT_NE(f, nullptr) << exportacion;
    return llamar(f, host, id, dialogo, std::move(accion), mostrado);
}

bool llamar(AccionFn f, ExportHarness& host, qint32 id, const char* dialogo,
            std::function<void(QWidget*)> accion, bool* mostrado)
{
    return llamarComo(f, host, 1, id, dialogo, std::move(accion), mostrado);
}

bool llamarComo(AccionFn f, ExportHarness& host, qint32 usuario, qint32 id, const char* dialogo,
                std::function<void(QWidget*)> accion, bool* mostrado)
{
    if (!f)
        return false;
    bool visto = false;
    cuandoAparezca(
        [d = QString::fromLatin1(dialogo)](QWidget* w) { return w->objectName() == d || esCaja(w); },
        [&](QWidget* w) {
            if (esCaja(w)) {
                // A box before the dialog (the missing order types): answered, then wait again.
                QTest::keyClick(w, Qt::Key_Return);
                cuandoAparezca(porNombre(dialogo), [&](QWidget* d) {
                    visto = true;
                    accion(d);
                });
                return;
            }
            visto = true;
            accion(w);
        });
    const bool r = f(host.window(), usuario, id);
    if (mostrado)
        *mostrado = visto;
    return r;
}

} // namespace zv::test::acciones
