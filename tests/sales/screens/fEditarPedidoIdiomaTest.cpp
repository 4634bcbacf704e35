// The order editor speaks Spanish (Mexico) whatever the workstation's locale, and its controls show the
// rules' texts while they have the focus too.
#include "sales/screens/fEditarPedido.h"

#include "platform/ui/DataControls.h"
#include "platform/ui/DateTimeEdit.h"
#include "tests/sales/data/dZarvekPedidosFixture.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLocale>
#include <QTest>
#include <QToolButton>

namespace zv::test {
namespace {

// The workstation's locale is in place before the module starts, as on a machine set to it.
class fEditarPedidoIdioma : public dZarvekPedidosFixture, public ::testing::WithParamInterface<QLocale> {
public:
    // The previous default locale is kept before the parameter becomes the default. The default is
    // set before the fixture's SetUp, so the data module starts under the workstation's locale.
    void SetUp() override
    {
        anterior_ = QLocale();
        QLocale::setDefault(GetParam());
        dZarvekPedidosFixture::SetUp();
        // dmZarvek is the global the screen reads. It points at this fixture's module and is
        // cleared in TearDown before the fixture frees the module.
        dmZarvek = dm.get();
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp: the form, then the global, then the
        // fixture, and the saved locale last.
        frm.reset();
        dmZarvek = nullptr;
        dZarvekPedidosFixture::TearDown();
        QLocale::setDefault(anterior_);
    }
    // Starts a new order for kClienteLista, then shows a fresh editor marked as new. It waits
    // until the editor is the active window, so clicks and keys reach it.
    TfrmEditarPedido& abrir()
    {
        nuevoPedido(kClienteLista);
        frm = std::make_unique<TfrmEditarPedido>();
        frm->setNuevo(true);
        frm->show();
        frm->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frm.get()));
        return *frm;
    }
    // Finds a child by object name and records a failure naming it when absent. The caller still
    // receives the null pointer.
    template <typename W> W* control(const char* nombre) const
    {
        auto* w = frm->findChild<W*>(QString::fromLatin1(nombre));
        EXPECT_NE(w, nullptr) << nombre;
        return w;
    }

    std::unique_ptr<TfrmEditarPedido> frm;

private:
    QLocale anterior_;
};

TEST_P(fEditarPedidoIdioma, CalendariosYVigenciaEnEspanolYLaEstacionRecuperaSuIdioma)
{
    abrir();
    auto* vigencia = control<zv::ui::DBButtonEdit>("dbeVigencia");
    QTest::mouseClick(vigencia, Qt::LeftButton);
    ASSERT_TRUE(vigencia->hasFocus());
    // Ctrl+Enter on the validity field must show pnlFecha and move the focus into its calendar, as
    // the next assertions require.
    QTest::keyClick(vigencia, Qt::Key_Return, Qt::ControlModifier);
    auto* calendario = control<QCalendarWidget>("danVigencia");
    ASSERT_TRUE(control<QWidget>("pnlFecha")->isVisible());
    ASSERT_TRUE(calendario->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(calendario->locale().language(), QLocale::Spanish);
    calendario->setSelectedDate(QDate(2026, 4, 3)); // the day the calendar starts on
    EXPECT_EQ(calendario->findChild<QToolButton*>("qt_calendar_monthbutton")->text(), "abril");
    // Right moves the selection from 3 to 4 April. Return takes that day, writes it as Spanish
    // text into Vigencia and hides the date panel.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dm->fdqPedidos["Vigencia"].asString(), QString::fromUtf8("sáb 04 abril 2026"));
    EXPECT_FALSE(control<QWidget>("pnlFecha")->isVisible());

    auto* fecha = control<zv::ui::DBDateEdit>("ddeFecha");
    EXPECT_EQ(fecha->popupWidget()->calendar()->locale().language(), QLocale::Spanish);
    EXPECT_EQ(fecha->popupWidget()->calendar()->locale().territory(), QLocale::Mexico);

    // The host's locale comes back with the module's end.
    frm.reset();
    dmZarvek = nullptr;
    // Only the module's end is checked here: QLocale() must equal the parameter again. TearDown
    // later puts back anterior_.
    dm.reset();
    EXPECT_EQ(QLocale(), GetParam());
}

// Every test runs under the C, Spanish (Mexico) and English (United States) defaults. Each test
// name comes from the locale's name with the underscore removed.
INSTANTIATE_TEST_SUITE_P(Estaciones, fEditarPedidoIdioma,
                         ::testing::Values(QLocale::c(), QLocale(QLocale::Spanish, QLocale::Mexico),
                                           QLocale(QLocale::English, QLocale::UnitedStates)),
                         [](const auto& info) { return info.param.name().replace('_', "").toStdString(); });

// A related order's folio keeps its suffix while the field has the focus.
TEST_P(fEditarPedidoIdioma, FolioConSufijoTambienConElFoco)
{
    abrir();
    // Folio 1520 with suffix "B" shows as "1520-B". The text must not change on gaining or losing
    // the focus, and the stored folio stays 1520.
    dm->fdqPedidos["Folio"].setAsLargeInt(1520);
    dm->fdqPedidos["Sufijo"].setAsString("B");
    auto* folio = control<zv::ui::DBButtonEdit>("dbtFolio");
    EXPECT_EQ(folio->text(), "1520-B");
    QTest::mouseClick(folio, Qt::LeftButton);
    ASSERT_TRUE(folio->hasFocus());
    EXPECT_EQ(folio->text(), "1520-B");
    QTest::keyClick(folio, Qt::Key_Tab);
    EXPECT_FALSE(folio->hasFocus());
    EXPECT_EQ(folio->text(), "1520-B");
    EXPECT_EQ(dm->fdqPedidos["Folio"].asLargeInt(), 1520);
}

} // namespace
} // namespace zv::test
