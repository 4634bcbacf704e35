// The delivery dialog typed into through the host: what it asks for, refuses and writes.
#include "tests/host/AccionesPedido.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace zv::test::acciones {
namespace {

// The first click, with nothing typed, is refused for the date. Once the date is given, the second
// click names the number, and focus is read right after that refusal. The 25-character number is
// then cut to its first 20, "SAL-2026-00012345678", before the third click is accepted.
TEST(EntregarPedido, NumberIsRequiredAfterTheDateAndStopsAtTwentyCharacters)
{
    ExportHarness host;
    const QString path = host.databasePath();
    const qint64 id = pedidoDePrueba(path);
    QStringList refusals;
    QString foco;
    EXPECT_TRUE(llamar(host, "EntregarPedido", id, "TfrmEntregarPedido", [&](QWidget* w) {
        EXPECT_EQ(w->findChild<QLabel*>("lblNumeroSalida")->text(), QStringLiteral("Número de salida:"));
        refusals << clicConMensajes(w, "btnAceptar");
        escribirEn(w, "ddeFecha", "20/06/2026");
        refusals << clicConMensajes(w, "btnAceptar");
        foco = enfocado(w);
        escribirEn(w, "dbtNumeroSalida", "SAL-2026-000123456789-XYZ");
        refusals << clicConMensajes(w, "btnAceptar");
    }));
    EXPECT_EQ(refusals,
              (QStringList{mensaje("Fecha de salida"), mensaje(QStringLiteral("Número de salida"))}));
    EXPECT_EQ(foco, "dbtNumeroSalida");
    // Only two refusals are expected, so the third click must have written the row read here.
    const auto fila = filaPedido(path, id);
    EXPECT_EQ(fila["Numero_Salida"].toString(), "SAL-2026-00012345678");
    EXPECT_EQ(fila["Status"].toInt(), 2);
    // A date without its time.
    EXPECT_EQ(fila["Fecha_Salida"].toString(), "2026-06-20 00:00:00.000");
}

} // namespace
} // namespace zv::test::acciones
