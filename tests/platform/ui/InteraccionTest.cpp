#include "tests/support/Interaccion.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <memory>

namespace zv::test {
namespace {

// A wait must never pass over a failure: a box it did not expect stays unanswered and the wait fails
// naming it, a window that never comes fails the test, and only a box named beforehand is answered.
class EsperaDeVentana : public ::testing::Test {
protected:
    EsperaDeVentana()
    {
        dialogo.setObjectName("dlgEsperado");
        caja.setText("Aviso que nadie esperaba");
        caja.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        caja.setDefaultButton(QMessageBox::Ok);
    }
    // Runs `f` with the failures it reports collected instead of failing this test.
    template <typename F> std::vector<std::string> fallasDe(F f)
    {
        ::testing::TestPartResultArray r;
        {
            ::testing::ScopedFakeTestPartResultReporter recoger(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &r);
            f();
        }
        std::vector<std::string> textos;
        for (int i = 0; i < r.size(); ++i)
            if (r.GetTestPartResult(i).failed())
                textos.push_back(r.GetTestPartResult(i).message());
        return textos;
    }

    QDialog dialogo;
    QMessageBox caja;
};

TEST_F(EsperaDeVentana, AnUnexpectedBoxIsLeftUnansweredAndTheWaitFailsNamingIt)
{
    bool actuo = false;
    int respuesta = -1;
    const auto fallas = fallasDe([&] {
        cuandoAparezca(
            porNombre("dlgEsperado"), [&](QWidget*) { actuo = true; }, 300);
        respuesta = caja.exec();
    });
    EXPECT_FALSE(actuo);
    // Closed, not answered with its default button.
    EXPECT_NE(respuesta, QMessageBox::Ok);
    ASSERT_EQ(fallas.size(), 1u);
    EXPECT_THAT(fallas[0], ::testing::HasSubstr("Aviso que nadie esperaba"));
}

TEST_F(EsperaDeVentana, ABoxNamedBeforehandIsAnsweredThenTheWindowIsActedOn)
{
    int respuesta = -1;
    bool actuo = false;
    const auto fallas = fallasDe([&] {
        cuandoAparezcaTras(cajaConTexto("Aviso que nadie esperaba"), porNombre("dlgEsperado"),
                           [&](QWidget* w) {
                               actuo = true;
                               qobject_cast<QDialog*>(w)->accept();
                           });
        respuesta = caja.exec();
        EXPECT_EQ(dialogo.exec(), QDialog::Accepted);
    });
    EXPECT_TRUE(fallas.empty()) << fallas.front();
    EXPECT_EQ(respuesta, QMessageBox::Ok);
    EXPECT_TRUE(actuo);
}

TEST_F(EsperaDeVentana, AFailedAssertInTheActionClosesTheWindow)
{
    // Only a wait that leaves the dialog open lets this fire.
    QTimer guardia;
    guardia.setSingleShot(true);
    QObject::connect(&guardia, &QTimer::timeout, &dialogo, &QDialog::accept);
    guardia.start(20000);
    const auto fallas = fallasDe([&] {
        cuandoAparezca(porNombre("dlgEsperado"),
                       [](QWidget*) { ASSERT_TRUE(false) << "dentro del diálogo"; });
        EXPECT_EQ(dialogo.exec(), QDialog::Rejected);
    });
    ASSERT_EQ(fallas.size(), 1u);
    EXPECT_THAT(fallas[0], ::testing::HasSubstr("dentro del diálogo"));
}

TEST_F(EsperaDeVentana, AWaitStillPendingWhenTheTestEndsFailsIt)
{
    std::unique_ptr<::testing::TestEventListener> vigilante(vigilanteDeEsperas());
    const auto& prueba = *::testing::UnitTest::GetInstance()->current_test_info();
    Espera cancelada = cuandoAparezca(porNombre("dlgCancelado"), [](QWidget*) {});
    cancelada.cancelar();
    const auto fallas = fallasDe([&] {
        cuandoAparezca(porNombre("dlgQueNuncaLlega"), [](QWidget*) {});
        vigilante->OnTestEnd(prueba);
    });
    ASSERT_EQ(fallas.size(), 1u);
    EXPECT_THAT(fallas[0], ::testing::HasSubstr("terminó sin que apareciera"));
}

} // namespace
} // namespace zv::test
