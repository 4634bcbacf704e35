// The collection note dialog typed into through the host: what it takes and writes.
#include "tests/host/AccionesPedido.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace zv::test::acciones {
namespace {

// Two calls on the same order. The first clears the loaded note "Llamar a Juan" and stores an
// empty string. The second types 60 x's, of which 50 are stored.
TEST(CobranzaPedido, EmptyIsAcceptedAndTextStopsAtFiftyCharacters)
{
    ExportHarness host;
    const QString path = host.databasePath();
    const qint64 id = pedidoDePrueba(path);
    EXPECT_TRUE(llamar(host, "CobranzaPedido", id, "TfrmPedidoCobranza", [&](QWidget* w) {
        EXPECT_EQ(w->findChild<QLineEdit*>("dbtCobranza")->text(), "Llamar a Juan");
        escribirEn(w, "dbtCobranza", "");
        borrarTodo();
        // Return goes to whichever widget holds focus, so the dialog is confirmed from the
        // keyboard rather than by clicking its button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }));
    EXPECT_EQ(filaPedido(path, id)["Cobranza"].toString(), "");
    EXPECT_TRUE(llamar(host, "CobranzaPedido", id, "TfrmPedidoCobranza", [&](QWidget* w) {
        escribirEn(w, "dbtCobranza", "");
        borrarTodo();
        teclear(QString(60, u'x'));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }));
    EXPECT_EQ(filaPedido(path, id)["Cobranza"].toString(), QString(50, u'x'));
}

} // namespace
} // namespace zv::test::acciones
