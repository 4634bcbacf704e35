#pragma once
// The unpaid commissions' screen shown through the host: two sellers' orders, the shown grid driven as
// a person does, and message boxes answered while a test runs.
#include "tests/host/AccionesPedido.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace zv::test::acciones {

inline const char* const kPantalla = "TfrmComisiones";
inline const int kAdministrador = 1;
inline const int kVendedora = 2;
inline const qint64 kPedido = 6101; // the seller's, total 1000, 3 % giving 30: the first row
inline const qint64 kOtro = 6102;   // another seller's
inline const QString kExcede = QStringLiteral("La comisión no puede exceder el total.");
inline const QString kNegativa = QStringLiteral("La comisión no puede ser negativa.");

// Two sellers and their orders; a paid commission and a closed order are not listed.
inline void datosDePrueba(const QString& path)
{
    for (const char* s :
         {"insert into Usuarios (id_usuario, Usuario, Acceso, Nombre, Administrador, Vendedor) values "
          "(2, 'ana', 1, 'Ana Vendedora', 0, 1), (3, 'luis', 1, 'Luis Vendedor', 0, 1)",
          "insert into Pedidos (id_pedido, id_usuario, id_usuariovendedor, Status, Fecha, Folio, "
          "Razon_Social, "
          "Moneda, Total, Saldo, Es_Comercializacion, Porcentaje_Comision, Comision, Comision_Pagada) values "
          "(6101, 2, 2, 1, '2026-11-02 10:00:00.000', 9101, 'Forjas del Bajío SA', 'MXN', 1000, 400, 1, 3, "
          "30, 0),"
          "(6102, 1, 3, 0, '2026-11-03 10:00:00.000', 9102, 'Aceros de Querétaro', 'USD', 200, 200, 0, 6, "
          "12, "
          "null),"
          "(6103, 2, 2, 1, '2026-11-04 10:00:00.000', 9103, 'Pagada SA', 'MXN', 500, 0, 0, 5, 25, 1),"
          "(6104, 2, 2, 3, '2026-11-05 10:00:00.000', 9104, 'Cerrada SA', 'MXN', 500, 0, 0, 5, 25, 0)"}) {
        ejecutar(path, QString::fromUtf8(s));
    }
}

// Answers every message box that opens while it lives, recording its text.
class Contestador {
public:
    Contestador() : estado_(std::make_shared<Estado>()) { vigilar(estado_); }
    ~Contestador() { estado_->vivo = false; }
    const QStringList& textos() const { return estado_->textos; }

private:
    struct Estado {
        bool vivo = true;
        QStringList textos;
    };
    static void vigilar(std::shared_ptr<Estado> e)
    {
        QTimer::singleShot(5, [e] {
            if (!e->vivo)
                return;
            if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                caja && caja->isVisible()) {
                e->textos << caja->text();
                QTest::keyClick(caja, Qt::Key_Return);
            }
            vigilar(e);
        });
    }
    std::shared_ptr<Estado> estado_;
};

// Lets events run until `listo` holds (false after some seconds). QTRY_* report to QTest, not here.
inline bool esperar(const std::function<bool()>& listo)
{
    return QTest::qWaitFor(listo, 5000);
}

// The shown screen, driven as a person does.
struct Pantalla {
    QWidget* w;
    QTableView* v;

    int columna(const char* titulo) const
    {
        for (int c = 0; c < v->model()->columnCount(); ++c)
            if (!v->isColumnHidden(c) && v->model()->headerData(c, Qt::Horizontal).toString() == titulo)
                return c;
        ADD_FAILURE() << "sin columna " << titulo;
        return -1;
    }
    int fila(qint64 folio) const
    {
        const int c = columna("Folio");
        for (int r = 0; r < v->model()->rowCount(); ++r)
            if (v->model()->index(r, c).data(Qt::EditRole).toLongLong() == folio)
                return r;
        return -1;
    }
    QString texto(int r, const char* titulo) const
    {
        return v->model()->index(r, columna(titulo)).data().toString();
    }
    // A click on the cell of the order's row, as a person puts the focus on it.
    void clic(const char* titulo, qint64 folio = 9101) const
    {
        const QModelIndex i = v->model()->index(fila(folio), columna(titulo));
        ASSERT_TRUE(i.isValid()) << titulo;
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
        ASSERT_EQ(v->currentIndex(), i);
    }
    // A second click on the chosen cell opens its editor once the double-click time has passed.
    void segundoClic(const char* titulo) const
    {
        clic(titulo);
        EXPECT_TRUE(esperar([] { return editor() != QStringLiteral("<sin editor>"); }));
    }
    bool enCelda(const char* titulo) const { return v->currentIndex().column() == columna(titulo); }
    // The text of the cell editor that has the focus.
    static QString editor()
    {
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(QApplication::focusWidget()))
            return spin->text();
        if (auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            return line->text();
        return QStringLiteral("<sin editor>");
    }
    // The window's close box.
    void cerrar() const { w->close(); }
};

using P = Pantalla;

inline Pantalla pantalla(QWidget* w)
{
    auto* v = w->findChild<QTableView*>();
    EXPECT_NE(v, nullptr);
    return {w, v};
}

// Calls the export as `usuario` with `accion` run on the shown screen; the screen is closed by its
// close box afterwards if the action left it open.
inline bool llamarComisiones(ExportHarness& host, int usuario, std::function<void(Pantalla&)> accion,
                             bool* mostrado = nullptr)
{
    auto f = host.exportFn<ZvExportSinId>("Comisiones");
    EXPECT_NE(f, nullptr);
    if (!f)
        return false;
    bool visto = false;
    cuandoAparezca(porNombre(kPantalla), [&](QWidget* w) {
        visto = true;
        Pantalla p = pantalla(w);
        // Keys go where a click put the focus only once the screen is the active window.
        w->activateWindow();
        EXPECT_TRUE(
            esperar([w] { return QApplication::activeWindow() == w && QApplication::focusWidget(); }));
        if (p.v)
            accion(p);
        for (int i = 0; i < 3 && w->isVisible(); ++i)
            w->close();
    });
    const bool r = f(host.window(), usuario);
    if (mostrado)
        *mostrado = visto;
    return r;
}

inline QMap<QString, QVariant> comision(const QString& path, qint64 id)
{
    const auto fila = filaPedido(path, id);
    return {{"Porcentaje_Comision", fila["Porcentaje_Comision"]},
            {"Comision", fila["Comision"]},
            {"Comision_Pagada", fila["Comision_Pagada"]}};
}

} // namespace zv::test::acciones
