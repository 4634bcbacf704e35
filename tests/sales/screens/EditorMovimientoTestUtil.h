#pragma once
// What the keyboard tests of the delivery and internal-movement editors share: the shown editor, its
// controls by component name, keys and clicks sent to the focused widget, and the popups (the lines'
// Insert menu, the address list) answered from the keyboard when they open; the suite both editors run
// and the editors over the demo data.
#include "db/Schema.h"
#include "platform/ui/DataGrid.h"
#include "sales/screens/fEditarEntrega.h"
#include "sales/screens/fEditarSalidaInterna.h"
#include "tests/sales/data/dZarvekPedidosFixture.h"
#include "tests/support/Capturas.h"
#include "tests/support/Interaccion.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace zv::test {

class EditorMovimiento {
public:
    virtual ~EditorMovimiento() = default;
    virtual const RecordingPresenter& cajas() const = 0;

    // Shows the editor and makes it the active window, as a modal screen is.
    void mostrar(QDialog* forma)
    {
        forma_ = forma;
        forma->show();
        QApplication::setActiveWindow(forma);
        ASSERT_TRUE(QTest::qWaitForWindowActive(forma));
    }

    // After a menu or a nested dialog closes the focus comes back to the editor a moment later.
    void volver() const
    {
        if (!forma_->isVisible())
            return;
        forma_->activateWindow();
        QTRY_VERIFY(foco() && forma_->isAncestorOf(foco()));
    }

    template <typename T = QWidget> T* control(const char* nombre) const
    {
        T* w = forma_->findChild<T*>(QString::fromLatin1(nombre));
        EXPECT_NE(w, nullptr) << nombre;
        return w;
    }
    QString texto(const char* nombre) const { return control<QLabel>(nombre)->text(); }
    zv::ui::DataGrid* lineas() const { return control<zv::ui::DataGrid>("grdDetalle"); }

    QModelIndex celda(const char* campo, int fila) const
    {
        return lineas()->view()->model()->index(
            fila, lineas()->modelColumn(QStringLiteral("grdDetalleDBTV") + QLatin1String(campo)));
    }
    // A click on a line's cell: it becomes the current one, no editor open.
    void clicCelda(const char* campo, int fila) const
    {
        const QModelIndex i = celda(campo, fila);
        ASSERT_TRUE(i.isValid()) << campo;
        QTableView* v = lineas()->view();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
        ASSERT_EQ(v->currentIndex().row(), fila);
    }
    bool enCelda(const char* campo) const
    {
        const QModelIndex i = lineas()->view()->currentIndex();
        return i.isValid() &&
               i.column() == lineas()->modelColumn(QStringLiteral("grdDetalleDBTV") + QLatin1String(campo));
    }
    // The text of the cell editor that has the focus.
    static QString editor()
    {
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(foco()))
            return spin->text();
        if (auto* line = qobject_cast<QLineEdit*>(foco()))
            return line->text();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(foco()))
            return memo->toPlainText();
        return QStringLiteral("<sin editor>");
    }
    QStringList textos() const
    {
        QStringList t;
        for (const auto& b : cajas().shown)
            t << b.text;
        return t;
    }

    // Runs `accion` on the next menu that pops up (the menu's own loop blocks the caller).
    static void alAbrirMenu(std::function<void(QMenu*)> accion)
    {
        QElapsedTimer inicio;
        inicio.start();
        pollUntil([accion, inicio] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return inicio.elapsed() >= 5000;
            accion(menu);
            return true;
        });
    }
    // In a combo's open list, Down until the row showing `texto`, then Enter.
    static void elegirDeLista(QComboBox* combo, const QString& texto)
    {
        QAbstractItemView* lista = combo->view();
        ASSERT_TRUE(lista->isVisible()) << "the list is open";
        const int fila = combo->findText(texto);
        ASSERT_GE(fila, 0) << texto.toStdString();
        for (int guarda = 0; guarda <= combo->count() && lista->currentIndex().row() != fila; ++guarda)
            QTest::keyClick(lista, Qt::Key_Down);
        ASSERT_EQ(lista->currentIndex().row(), fila);
        QTest::keyClick(lista, Qt::Key_Return);
        QTRY_VERIFY(!lista->isVisible());
    }

private:
    QDialog* forma_ = nullptr;
};

enum class Documento { Entrega, Salida, Entrada };

inline std::string nombreDocumento(const ::testing::TestParamInfo<Documento>& i)
{
    return i.param == Documento::Entrega  ? "Entrega"
           : i.param == Documento::Salida ? "SalidaInterna"
                                          : "EntradaInterna";
}

// The suite both editors run: a new document of the kind, its editor shown over it. Tests of one
// editor alone live in that editor's file.
class EditorMovimientoTest : public dZarvekPedidosFixture,
                             public EditorMovimiento,
                             public ::testing::WithParamInterface<Documento> {
public:
    static inline const QString kRequerido =
        QStringLiteral("Debe escribir o seleccionar Destinatario para poder continuar");

    void SetUp() override
    {
        dZarvekPedidosFixture::SetUp();
        dmZarvek = dm.get();
    }
    void TearDown() override
    {
        frm.reset();
        dmZarvek = nullptr;
        dZarvekPedidosFixture::TearDown();
    }
    bool entrega() const { return GetParam() == Documento::Entrega; }
    zv::data::Dataset& e() { return entrega() ? dm->fdqEntregas : dm->fdqSalidasInternas; }
    zv::data::Dataset& d() { return entrega() ? dm->fdqEntregasDetalle : dm->fdqSalidasInternasDetalle; }
    const RecordingPresenter& cajas() const override { return boxes; }

    // A new document with `lineas` lines, opened and put into edit as its screen does (a delivery
    // without an order), and its editor shown and active over it.
    void abrir(int lineas = 0, const QString& destinatario = {})
    {
        if (entrega()) {
            dm->AbrirEntregasEdicion(-1);
            dm->fdqClientesDirecciones.close();
        } else {
            dm->SetEsEntradaInterna(GetParam() == Documento::Entrada);
            dm->AbrirInternas(-1);
        }
        e().append();
        e()["Fecha"].setAsDateTime(kAhora);
        e()["Status"].setAsInteger(0);
        if (entrega()) {
            e()["id_pedido"].setAsLargeInt(0);
            e()["id_cliente"].setAsLargeInt(0);
        }
        if (!destinatario.isEmpty())
            e()["Destinatario"].setAsString(destinatario);
        e().post();
        e().edit();
        for (int i = 1; i <= lineas; ++i) {
            d().append();
            d()["Partida"].setAsInteger(i);
            d()["Cantidad"].setAsInteger(i);
            d()["Descripcion"].setAsString(QStringLiteral("Linea %1").arg(i));
            d().post();
        }
        boxes.shown.clear();
        if (entrega()) {
            auto f = std::make_unique<TfrmEditarEntrega>();
            f->SetIDPedido(0);
            frm = std::move(f);
        } else {
            frm = std::make_unique<TfrmEditarSalidaInterna>();
            // The screen names the editor after its kind.
            if (GetParam() == Documento::Entrada)
                frm->setWindowTitle(QStringLiteral("Editar Entrada Interna"));
        }
        mostrar(frm.get());
    }

    std::unique_ptr<TERPFormEdit> frm;
};

// The editors over documents of the demo data, for a look under Xvfb (ZV_CAPTURAS).
class EditoresDemoPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("ZV_CAPTURAS"))
            GTEST_SKIP() << "captures only";
        zv::db::fillDemoData(db.path(), 30);
        antes = qgetenv("ZARVEK_CONFIG_DIR");
        qputenv("ZARVEK_CONFIG_DIR", cfg.path().toUtf8());
        QFile ini(cfg.filePath(QStringLiteral("config.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[DB]\nServidor=\nBase=" + db.path().toUtf8() + "\n");
        ini.close();
        dm = std::make_unique<TdmZarvek>();
        ASSERT_TRUE(dm->AbrirDB());
        dm->Usuario().SetIDUsuario(1);
        dmZarvek = dm.get();
    }
    void TearDown() override
    {
        dmZarvek = nullptr;
        dm.reset();
        if (antes.isNull())
            qunsetenv("ZARVEK_CONFIG_DIR");
        else
            qputenv("ZARVEK_CONFIG_DIR", antes);
    }
    // The document of `tabla` with the most lines in `detalle`, among the rows `donde` lets through.
    qint64 conMasLineas(const QString& tabla, const QString& detalle, const QString& clave,
                        const QString& donde)
    {
        return dm->fdcMain()
            .scalar(QStringLiteral("select t.%3 from %1 t join %2 d on d.%3 = t.%3 where %4 group by t.%3 "
                                   "order by count(*) desc, t.%3 limit 1")
                        .arg(tabla, detalle, clave, donde))
            .toLongLong();
    }
    static void mostrarYCapturar(QDialog& f, const QString& nombre)
    {
        f.show();
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        capturar(&f, nombre);
    }

    TestDatabase db;
    QTemporaryDir cfg;
    QByteArray antes;
    RecordingPresenter cajas;
    std::unique_ptr<TdmZarvek> dm;
};

} // namespace zv::test
