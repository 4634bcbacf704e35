// What the base of the two list screens does the same in both, checked on each shown screen: a
// refresh keeps the focused row by its key while other workstations add or delete rows, an action on
// a row deleted elsewhere writes nothing, and a refresh the server refuses is shown and recovered from.
#include "sales/screens/fListaMovimientos.h"

#include "platform/data/ServerListModel.h"
#include "sales/screens/fPedidoDatos.h"
#include "sales/screens/fPedidosSalidas.h"
#include "sales/screens/fSalidasInternas.h"
#include "tests/sales/screens/ListaMovimientosTestUtil.h"
#include "tests/support/ModalDriver.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

namespace zv::test {
namespace {

using zv::ui::mr::Yes;

const QString kNoEncontrado = "No se encontro la entrega o salida";

// One of the screens built on the base.
struct Lista {
    const char* nombre;
    const char* tabla;
    const char* clave;
    const char* vista;   // the server's view the list reads
    const char* columna; // the grid column clicked to pick a row
    std::function<std::unique_ptr<TfrmListaMovimientos>(TdmZarvek&)> abrir;
};

const Lista kListas[] = {
    {"entregas", "Pedidos_Embarques", "id_pedido_embarque", "vw_lista_pedidosembarque",
     "grdEntregasSMBTVFolio",
     [](TdmZarvek& dm) -> std::unique_ptr<TfrmListaMovimientos> {
         dm.AbrirEntregas(0);
         auto p = std::make_unique<TfrmPedidosSalidas>(dm);
         p->fraPedidoDatos()->SetIDPedido(0);
         return p;
     }},
    {"salidas internas", "Salidas_Internas", "id_salidainterna", "vw_salidas_internas",
     "grdEntregasSMBTVConductor",
     [](TdmZarvek& dm) -> std::unique_ptr<TfrmListaMovimientos> {
         dm.AbrirSalidasInternas();
         return std::make_unique<TfrmSalidasInternas>(dm, false);
     }},
};

class fListaMovimientos : public ListaMovimientosFixture<TfrmListaMovimientos> {
public:
    // Four new movements; deliveries list the latest first, internal outputs by key.
    void abrir(const Lista& l)
    {
        // Each call of the host starts on a data module of its own, so on a list nobody searched.
        if (pantalla)
            pantalla->Modelo()->source()->setFindText({});
        pantalla.reset();
        lista = &l;
        sql(QStringLiteral("delete from %1").arg(l.tabla));
        sql(QStringLiteral("insert into %1 (%2, Folio, Fecha, Conductor, Status) values "
                           "(21, 1, '2026-03-01 09:00:00.000', 'Luis', 0), "
                           "(22, 2, '2026-03-02 09:00:00.000', 'Rita', 0), "
                           "(23, 3, '2026-03-03 09:00:00.000', 'Juan', 0), "
                           "(24, 4, '2026-03-04 09:00:00.000', 'Sara', 0)")
                .arg(l.tabla, l.clave));
        pantalla = l.abrir(*dm);
        pantalla->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pantalla.get()));
        pantalla->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return vista()->hasFocus(); }));
        boxes.shown.clear();
    }
    int filas() const { return vista()->model()->rowCount(); }
    qint64 claveEn(int fila) const { return claveEnVista(*pantalla, fila); }
    void enfocar(qint64 id) { ASSERT_TRUE(enfocarFila(*pantalla, id, lista->columna)) << id; }
    void borrar(qint64 id)
    {
        sql(QStringLiteral("delete from %1 where %2 = %3").arg(lista->tabla, lista->clave).arg(id));
    }
    // Added at another workstation; both sort before the four, and both hold the find text "i".
    void agregarDosAntes()
    {
        sql(QStringLiteral("insert into %1 (%2, Folio, Fecha, Conductor, Status) values "
                           "(11, 11, '2026-04-01 09:00:00.000', 'Iris', 0), "
                           "(12, 12, '2026-04-02 09:00:00.000', 'Lidia', 0)")
                .arg(lista->tabla, lista->clave));
    }
    QString estado()
    {
        return scalar(QStringLiteral("select group_concat(%2 || ':' || Status, ',') from %1")
                          .arg(lista->tabla, lista->clave))
            .toString();
    }
    // The row the user sees chosen is the one the screen acts on, and the keys go on from it.
    void enfocadaEn(int fila, qint64 id)
    {
        EXPECT_EQ(pantalla->IDFocused(), id);
        EXPECT_EQ(vista()->currentIndex().row(), fila);
        EXPECT_EQ(claveEn(vista()->currentIndex().row()), id);
        EXPECT_TRUE(vista()->selectionModel()->isRowSelected(fila, {}));
        if (fila + 1 < filas()) {
            ASSERT_TRUE(vista()->hasFocus());
            const qint64 siguiente = claveEn(fila + 1);
            QTest::keyClick(vista(), Qt::Key_Down);
            EXPECT_EQ(pantalla->IDFocused(), siguiente);
            QTest::keyClick(vista(), Qt::Key_Up);
            EXPECT_EQ(pantalla->IDFocused(), id);
        }
    }

    const Lista* lista = nullptr;
};

// "Actualizar" while other workstations work on the same list: the focused row stays chosen by its
// key wherever it moved; a row deleted meanwhile hands the focus to the one now at its place.
TEST_F(fListaMovimientos, ARefreshKeepsTheFocusedRowByItsKey)
{
    enum Cambio { Nada, DosAntes, Borrada, TodasBorradas };
    struct Caso {
        const char* nombre;
        const char* buscar; // typed into the find box first; the found rows stay found
        int fila;           // the row picked; -1 the last
        Cambio cambio;
        int enfocada; // the row, counted before the change, whose key has the focus after; -1 none
        int filaDespues;
    };
    const Caso casos[] = {
        {"sin cambios", "", 1, Nada, 1, 1},
        {"dos filas nuevas antes", "", 1, DosAntes, 1, 3},
        {"buscando, dos filas nuevas antes", "i", 1, DosAntes, 1, 3},
        {"borrada", "", 1, Borrada, 2, 1},
        {"la ultima borrada", "", -1, Borrada, 2, 2},
        {"todas borradas", "", 1, TodasBorradas, -1, -1},
    };
    for (const Lista& l : kListas) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(QStringLiteral("%1: %2").arg(l.nombre, c.nombre).toStdString());
            abrir(l);
            ASSERT_EQ(filas(), 4);
            if (*c.buscar) {
                QTest::keyClick(vista(), Qt::Key_F, Qt::ControlModifier);
                ASSERT_EQ(QApplication::focusWidget(), pantalla->Grid()->findPanel());
                QTest::keyClicks(QApplication::focusWidget(), c.buscar);
                // Luis and Rita.
                ASSERT_TRUE(QTest::qWaitFor([&] { return filas() == 2; }));
            }
            QList<qint64> antes;
            for (int i = 0; i < filas(); ++i)
                antes << claveEn(i);
            const qint64 elegida = antes[c.fila < 0 ? filas() - 1 : c.fila];
            enfocar(elegida);
            switch (c.cambio) {
            case Nada:
                break;
            case DosAntes:
                agregarDosAntes();
                break;
            case Borrada:
                borrar(elegida);
                break;
            case TodasBorradas:
                sql(QStringLiteral("delete from %1").arg(l.tabla));
                break;
            }
            clic("lbtActualizar");
            EXPECT_TRUE(boxes.shown.empty()) << textos().join(" | ").toStdString();
            if (c.enfocada < 0) {
                EXPECT_EQ(filas(), 0);
                EXPECT_EQ(pantalla->IDFocused(), 0);
                EXPECT_FALSE(vista()->currentIndex().isValid());
            } else {
                const int cambiadas = c.cambio == DosAntes ? 2 : c.cambio == Borrada ? -1 : 0;
                EXPECT_EQ(filas(), antes.size() + cambiadas);
                enfocadaEn(c.filaDespues, antes[c.enfocada]);
            }
        }
    }
}

// The list still shows a movement another workstation deleted: authorising or editing it says it is
// gone, writes nothing and creates nothing, and the focus moves to the row now at its place.
TEST_F(fListaMovimientos, AnActionOnARowDeletedElsewhereWritesNothing)
{
    struct Caso {
        const char* boton;
        int cajas; // the question, when there is one, then the refusal
    };
    for (const Lista& l : kListas) {
        for (const Caso& c : {Caso{"lbtAutorizar", 2}, Caso{"lbtEditar", 1}}) {
            SCOPED_TRACE(QStringLiteral("%1: %2").arg(l.nombre, c.boton).toStdString());
            abrir(l);
            const qint64 elegida = claveEn(1);
            const qint64 vecina = claveEn(2);
            enfocar(elegida);
            borrar(elegida);
            const QString antes = estado();
            boxes.answers = {Yes};
            ModalDriver editor(ModalDriver::reject(), 2000);
            clic(c.boton);
            EXPECT_FALSE(editor.ran());
            ASSERT_EQ(boxes.shown.size(), size_t(c.cajas)) << textos().join(" | ").toStdString();
            EXPECT_EQ(boxes.shown.back().text, kNoEncontrado);
            EXPECT_EQ(estado(), antes);
            EXPECT_FALSE(dm->fdcMain().inTransaction());
            enfocadaEn(1, vecina);
        }
    }
}

// The server refuses the refresh (here: the list's view is gone): the reason is shown, the screen stays
// open, and the next refresh that works finds the focused row again.
TEST_F(fListaMovimientos, ARefreshTheServerRefusesIsShownAndTheNextFindsTheRowAgain)
{
    for (const Lista& l : kListas) {
        SCOPED_TRACE(l.nombre);
        abrir(l);
        const qint64 elegida = claveEn(2);
        enfocar(elegida);
        const QString ddl =
            scalar("select sql from sqlite_master where type = 'view' and name = :n", {{"n", l.vista}})
                .toString();
        ASSERT_FALSE(ddl.isEmpty());
        sql(QStringLiteral("drop view %1").arg(l.vista));
        clic("lbtActualizar");
        // One box, not one per part that read the list.
        ASSERT_EQ(boxes.shown.size(), 1u) << textos().join(" | ").toStdString();
        EXPECT_TRUE(boxes.shown[0].text.contains(l.vista)) << boxes.shown[0].text.toStdString();
        EXPECT_TRUE(pantalla->isVisible());
        EXPECT_EQ(pantalla->IDFocused(), 0);
        sql(ddl);
        agregarDosAntes();
        boxes.shown.clear();
        clic("lbtActualizar");
        EXPECT_TRUE(boxes.shown.empty()) << textos().join(" | ").toStdString();
        enfocadaEn(4, elegida);
    }
}

} // namespace
} // namespace zv::test
