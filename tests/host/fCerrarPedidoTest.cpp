// The closing dialog through the host: it names the order it closes, and Enter closes it now.
#include "tests/host/AccionesPedido.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QTest>

namespace zv::test::acciones {
namespace {

// The question shows the order's number, so nobody closes another order than the one they meant; the
// closing time stored is the moment of the Enter, not a date without its time.
TEST(CerrarPedido, TheQuestionNamesTheOrderAndEnterClosesItNow)
{
    ExportHarness host;
    const QString path = host.databasePath();
    const qint64 id = pedidoDePrueba(path);
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    QString numero;
    EXPECT_TRUE(llamar(host, "CerrarPedido", id, "TfrmCerrarPedido", [&](QWidget* w) {
        numero = w->findChild<QLabel*>("dbtIDPedido")->text();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->isAncestorOf(QApplication::focusWidget()); }));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Return);
    }));
    EXPECT_EQ(numero, QString::number(id));
    const auto fila = filaPedido(path, id);
    EXPECT_EQ(fila["Status"].toInt(), 3);
    const QDateTime cerrado =
        QDateTime::fromString(fila["Fecha_Cerrar"].toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    EXPECT_GE(cerrado, antes) << fila["Fecha_Cerrar"].toString().toStdString();
    EXPECT_LE(cerrado, QDateTime::currentDateTime());
}

} // namespace
} // namespace zv::test::acciones
