// The internal-movement editor alone: what it has beyond the suite it shares with the delivery editor
// (uEditarMovimientoTest.cpp, which instantiates that suite for both).
#include "sales/screens/fEditarSalidaInterna.h"

#include "tests/sales/screens/EditorMovimientoTestUtil.h"

#include <QTest>

namespace zv::test {
namespace {

// The shared suite over the internal movements alone: a delivery has no return date.
class EditorMovimientoInternoTest : public EditorMovimientoTest {};

// The return date of a movement is typed like any date; Aceptar hands it over.
TEST_P(EditorMovimientoInternoTest, TheReturnDateIsTyped)
{
    abrir(1, QStringLiteral("Ana"));
    clic(control("dteNotas"));
    tecla(Qt::Key_Backtab);
    tecla(Qt::Key_Backtab);
    ASSERT_EQ(foco(), control("ddeFechaRetorno"));
    const QString destinatario = e()["Destinatario"].asString();
    teclear("20-ene-2027");
    QTest::mouseClick(control("btnAceptar"), Qt::LeftButton);
    EXPECT_EQ(frm->result(), QDialog::Accepted);
    ASSERT_FALSE(e()["Fecha_Retorno"].isNull());
    EXPECT_EQ(e()["Fecha_Retorno"].asDateTime().date(), QDate(2027, 1, 20));
    // Nothing typed went on into the recipient.
    EXPECT_EQ(e()["Destinatario"].asString(), destinatario);
}

INSTANTIATE_TEST_SUITE_P(Movimientos, EditorMovimientoInternoTest,
                         ::testing::Values(Documento::Salida, Documento::Entrada), nombreDocumento);

TEST_F(EditoresDemoPictures, InternalOutputAndInput)
{
    for (bool entrada : {false, true}) {
        const qint64 id = conMasLineas("Salidas_Internas", "Salidas_InternasDetalle", "id_salidainterna",
                                       entrada ? QStringLiteral("t.Es_Entrada = 1")
                                               : QStringLiteral("coalesce(t.Es_Entrada, 0) = 0"));
        ASSERT_GT(id, 0);
        dm->SetEsEntradaInterna(entrada);
        dm->AbrirInternas(id);
        dm->fdqSalidasInternas.edit();
        TfrmEditarSalidaInterna frm;
        if (entrada)
            frm.setWindowTitle(QStringLiteral("Editar Entrada Interna"));
        mostrarYCapturar(frm, entrada ? QStringLiteral("fEditarSalidaInterna-entrada-demo")
                                      : QStringLiteral("fEditarSalidaInterna-salida-demo"));
        dm->fdqSalidasInternas.cancel();
    }
}

} // namespace
} // namespace zv::test
