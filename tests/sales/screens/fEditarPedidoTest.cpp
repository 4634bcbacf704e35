/*
 * Tests the order-editing screen TfrmEditarPedido by driving its real widgets with mouse and
 * keyboard, then checking the fixture's datasets (orders, elements, lines, sub-items) and the
 * message boxes recorded in `boxes`. Each test first calls abrir, which starts a new order for a
 * client, clears recorded boxes and shows a fresh form. Pickers and searches are replaced by
 * assigning lambdas to the form's function members (SeleccionarIDPedido, BuscarIDCliente,
 * BuscarProducto), and queued `boxes.answers` reply to questions in order. Tests that loop over
 * cases reset frm at the end of each case, so every case starts with a new form.
 */
#include "sales/screens/fEditarPedido.h"

#include "platform/ui/DataControls.h"
#include "platform/ui/DataGrid.h"
#include "tests/sales/data/dZarvekPedidosFixture.h"
#include "tests/support/Interaccion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QLocale>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace zv::test {
namespace {

using zv::data::Dataset;

// Fixture that adds to the orders data fixture: helpers that open the screen, find its named
// controls, press buttons and keys the way a user would, and read the texts of the boxes shown;
// frm owns the form under test.
class fEditarPedido : public dZarvekPedidosFixture {
public:
    void SetUp() override
    {
        dZarvekPedidosFixture::SetUp();
        // Points dmZarvek at this test's data module for the length of the test; TearDown nulls it
        // again after the form is gone.
        dmZarvek = dm.get();
    }
    void TearDown() override
    {
        // The form is destroyed first, while dmZarvek and the fixture's data still exist.
        frm.reset();
        dmZarvek = nullptr;
        dZarvekPedidosFixture::TearDown();
    }
    // The screen on a new order of `cliente`, as the export shows it.
    TfrmEditarPedido& abrir(qint64 cliente = kClienteLista)
    {
        nuevoPedido(cliente);
        // Cleared before the form is built, so textos() only lists boxes raised from here on.
        boxes.shown.clear();
        frm = std::make_unique<TfrmEditarPedido>();
        frm->setNuevo(true);
        frm->show();
        return *frm;
    }
    template <typename W> W* control(const char* nombre) const
    {
        auto* w = frm->findChild<W*>(QString::fromLatin1(nombre));
        EXPECT_NE(w, nullptr) << nombre;
        return w;
    }
    Dataset& p() { return dm->fdqPedidos; }
    // Appends and posts one element, then one line with quantity 2 at the given price; for example
    // "100" gives a subtotal of 200.
    void elementoConLinea(const char* precio)
    {
        dm->fdqElementos.append();
        dm->fdqElementos["Descripcion"].setAsString("Elemento");
        dm->fdqElementos.post();
        nuevaLinea("2", precio);
        dm->fdqDetalle.post();
    }
    // The mouse on button `i` shown inside the button edit `nombre`.
    void clicBoton(const char* nombre, int i)
    {
        auto* e = control<zv::ui::DBButtonEdit>(nombre);
        // value() returns null for an index out of range, so no button matches and the failure
        // below is reported.
        const QAction* a = e->actions().value(i);
        for (QToolButton* b : e->findChildren<QToolButton*>())
            if (a && b->defaultAction() == a && b->isVisible()) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        // Only a visible button counts, so a hidden one also ends up here.
        ADD_FAILURE() << nombre << " shows no button " << i;
    }
    // A new element's search button, pressed from the keyboard as a person does: Insert on the elements'
    // list, then Ctrl+Enter in the description cell being typed.
    void buscarEnElementoNuevo(zv::ui::DataGrid* elementos)
    {
        // Keyboard focus, and so the key clicks below, only reach widgets in the active window.
        QApplication::setActiveWindow(frm.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
        elementos->view()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(elementos->view()->hasFocus());
        // Insert opens the new row's description for typing.
        QTest::keyClick(elementos->view(), Qt::Key_Insert);
        // Waits until the Insert has moved focus off the list and into the new row's editor.
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget() != elementos->view());
        // Sent to whichever widget holds focus, which is the description editor opened by Insert.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    }
    bool aceptar()
    {
        QTest::mouseClick(control<QAbstractButton>("btnAceptar"), Qt::LeftButton);
        // Read straight after the click; anything other than Accepted counts as a refusal.
        return frm->result() == QDialog::Accepted;
    }
    QStringList textos() const
    {
        QStringList t;
        // The texts are kept in the order the boxes were shown.
        for (const auto& b : boxes.shown)
            t << b.text;
        return t;
    }

    std::unique_ptr<TfrmEditarPedido> frm;
};

// Each refusal must show exactly one message, draw no folio, and keep the delivery time typed just
// before Aceptar.
TEST_F(fEditarPedido, RefusesUntilTheOrderIsCompleteAndKeepsWhatWasTyped)
{
    struct Caso {
        const char* nombre;
        std::function<void(fEditarPedido&)> preparar;
        const char* mensaje;
    };
    // The cases complete the order one step at a time: nothing; Vigencia only; Vigencia plus a
    // line priced 0 (2 × 0 = 0 pesos). Each case expects the message for the first thing still
    // missing.
    const Caso casos[] = {
        {"sin vigencia", [](fEditarPedido&) {}, "Debe escribir o seleccionar Vigencia para poder continuar"},
        {"sin elementos", [](fEditarPedido& t) { t.p()["Vigencia"].setAsString("30 días"); },
         "El pedido no puede estar sin productos o partidas"},
        {"en cero",
         [](fEditarPedido& t) {
             t.p()["Vigencia"].setAsString("30 días");
             t.elementoConLinea("0");
         },
         "El pedido no puede estar en cero pesos"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        abrir();
        c.preparar(*this);
        // Typed and still in the edit when Aceptar is clicked.
        control<zv::ui::DBEdit>("dbtTiempoEntrega")->setFocus();
        QTest::keyClicks(control<zv::ui::DBEdit>("dbtTiempoEntrega"), "Dos semanas");
        EXPECT_FALSE(aceptar());
        EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.mensaje)});
        // Nothing was drawn and nothing typed was lost.
        EXPECT_TRUE(p()["Folio"].isNull());
        EXPECT_EQ(p()["Tiempo_Entrega"].asString(), "Dos semanas");
        // Destroys this case's form before the next abrir starts another order.
        frm.reset();
    }
}

TEST_F(fEditarPedido, FirstAcceptanceDrawsTheFolioAndComputesTheBalance)
{
    abrir();
    p()["Vigencia"].setAsString("30 días");
    elementoConLinea("100");
    // Read before accepting; the accepted order is expected to carry this counter value plus one.
    const qint64 siguiente = dm->Config().Ventas().NuevoFolio() + 1;
    EXPECT_TRUE(aceptar());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(p()["Folio"].asLargeInt(), siguiente);
    // One line of quantity 2 at 100 gives 200.
    EXPECT_EQ(p()["Subtotal"].asCurrency(), Currency::fromDouble(200));
    EXPECT_TRUE(p()["Pagado"].asCurrency().isZero());
    // With nothing paid, the balance equals the whole total.
    EXPECT_EQ(p()["Saldo"].asCurrency(), p()["Total"].asCurrency());
    EXPECT_FALSE(p()["Total"].asCurrency().isZero());
}

TEST_F(fEditarPedido, RelatedFolioTakesTheNextSuffixAndRemovingItDrawsANewFolio)
{
    // Folio 700 is held by two orders (50 and 51), folio 701 by one (52), all for client 2.
    sql("insert into Pedidos (id_pedido, Folio, id_cliente, Status, UID) values "
        "(50, 700, 2, 0, '{A0000000-0000-0000-0000-000000000001}'), "
        "(51, 700, 2, 0, '{A0000000-0000-0000-0000-000000000002}'), "
        "(52, 701, 2, 0, '{A0000000-0000-0000-0000-000000000003}')");
    dm->AbrirPedidos(false);
    struct Caso {
        qint64 pedido;
        const char* sufijo;
        qint64 folio;
    };
    // Picker result 0 is a cancel. Choosing 51 (folio 700, two rows) expects suffix B; choosing 52
    // (folio 701, one row) expects A.
    for (const Caso c : {Caso{0, nullptr, 0}, Caso{51, "B", 700}, Caso{52, "A", 701}}) {
        abrir();
        // The lambda refers to the loop's c, which stays alive as long as this case's form.
        frm->SeleccionarIDPedido = [&] { return c.pedido; };
        clicBoton("dbtFolio", 0);
        // Cancelled: no folio is taken and the client stays editable. A related folio locks the
        // client to the related order's one.
        if (!c.sufijo) {
            EXPECT_TRUE(p()["Folio"].isNull());
            EXPECT_TRUE(control<QWidget>("dlcCliente")->isEnabled());
        } else {
            EXPECT_EQ(p()["Folio"].asLargeInt(), c.folio);
            EXPECT_EQ(p()["Sufijo"].asString(), c.sufijo);
            EXPECT_EQ(p()["id_cliente"].asLargeInt(), kClienteSinDir);
            EXPECT_FALSE(control<QWidget>("dlcCliente")->isEnabled());
        }
        frm.reset();
    }
    // Removing the suffix, answered Yes, empties both and frees the client again.
    abrir();
    frm->SeleccionarIDPedido = [] { return qint64(50); };
    clicBoton("dbtFolio", 0);
    // The first removal question gets No and the second gets Yes.
    boxes.answers = {zv::ui::mr::No, zv::ui::mr::Yes};
    clicBoton("dbtFolio", 1);
    // After the No, order 50's related folio keeps its suffix.
    EXPECT_EQ(p()["Sufijo"].asString(), "B");
    clicBoton("dbtFolio", 1);
    EXPECT_TRUE(p()["Folio"].isNull());
    EXPECT_TRUE(p()["Sufijo"].isNull());
    EXPECT_TRUE(control<QWidget>("dlcCliente")->isEnabled());
    // One question for each click of the removal button.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, "¿Eliminar sufijo?");
    EXPECT_EQ(boxes.shown[0].caption, "Folios relacionados");
}

TEST_F(fEditarPedido, ClientSearchWritesTheChosenClientAndACancelChangesNothing)
{
    abrir(kClienteLista);
    // 0 plays a cancelled search, which must leave the order's client as it was.
    for (qint64 elegido : {qint64(0), kClienteSinDir}) {
        // Captures elegido by reference; the lambda is replaced on each pass, before the click
        // that calls it.
        frm->BuscarIDCliente = [&] { return elegido; };
        QTest::mouseClick(control<QAbstractButton>("btnBuscar"), Qt::LeftButton);
        EXPECT_EQ(p()["id_cliente"].asLargeInt(), elegido ? elegido : kClienteLista);
    }
}

TEST_F(fEditarPedido, FolioButtonsFollowNuevo)
{
    abrir();
    auto* folio = control<zv::ui::DBButtonEdit>("dbtFolio");
    // A new order shows both folio buttons; once setNuevo(false) is called, it shows neither.
    EXPECT_TRUE(folio->buttonVisible(0) && folio->buttonVisible(1));
    frm->setNuevo(false);
    EXPECT_FALSE(folio->buttonVisible(0) || folio->buttonVisible(1));
}

TEST_F(fEditarPedido, ValidityDateIsStoredAsLocaleTextAndEscOnlyHidesThePanel)
{
    abrir();
    auto* panel = control<QWidget>("pnlFecha");
    auto* calendario = control<QCalendarWidget>("danVigencia");
    clicBoton("dbeVigencia", 0);
    EXPECT_TRUE(panel->isVisible());
    // Escape inside the panel must not reach the dialog, where it would reject and close it; only
    // the panel hides.
    QTest::keyClick(calendario, Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(p()["Vigencia"].isNull());
    EXPECT_TRUE(frm->isVisible());

    clicBoton("dbeVigencia", 0);
    const QDate dia(2026, 4, 3);
    calendario->setSelectedDate(dia);
    // The calendar's focus proxy is the inner view that takes its keys; Return there commits the
    // selected day.
    QTest::keyClick(calendario->focusProxy(), Qt::Key_Return);
    // Stored as Spanish locale text: abbreviated weekday, two-digit day, full month name, year.
    EXPECT_EQ(p()["Vigencia"].asString(), QString::fromUtf8("vie 03 abril 2026"));
    EXPECT_FALSE(panel->isVisible());
}

// F4 and Alt+Down open the validity's month as they open every date's; a day chosen there, Escape and the
// close button bring the focus back to Vigencia, not on to the next control.
TEST_F(fEditarPedido, ValidityMonthOpensFromTheKeysAndGivesTheFocusBack)
{
    struct Caso {
        const char* nombre;
        QKeyCombination abrir;
        std::function<void(QCalendarWidget*)> cerrar;
        const char* vigencia;
    };
    // Two keys open the month, and three ways close it. Only a chosen day writes Vigencia; Escape
    // and the close button leave it empty.
    const Caso casos[] = {
        {"F4, a day with Enter", QKeyCombination(Qt::Key_F4),
         [](QCalendarWidget* c) {
             c->setSelectedDate(QDate(2026, 4, 3));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         },
         "vie 03 abril 2026"},
        {"Alt+Down, Escape", QKeyCombination(Qt::AltModifier, Qt::Key_Down),
         [](QCalendarWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }, ""},
        {"F4, the close button", QKeyCombination(Qt::Key_F4),
         [this](QCalendarWidget*) {
             QTest::mouseClick(control<QAbstractButton>("btnCerrarFecha"), Qt::LeftButton);
         },
         ""},
    };
    for (const Caso& c : casos) {
        abrir();
        // Without an active window the focus checks below could not pass.
        QApplication::setActiveWindow(frm.get());
        auto* vigencia = control<zv::ui::DBButtonEdit>("dbeVigencia");
        vigencia->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(vigencia->hasFocus());
        QTest::keyClick(vigencia, c.abrir.key(), c.abrir.keyboardModifiers());
        auto* calendario = control<QCalendarWidget>("danVigencia");
        ASSERT_TRUE(control<QWidget>("pnlFecha")->isVisible()) << c.nombre;
        // Opening moves focus into the calendar, so the closing keys are sent to
        // QApplication::focusWidget().
        ASSERT_TRUE(calendario->isAncestorOf(QApplication::focusWidget())) << c.nombre;
        c.cerrar(calendario);
        EXPECT_FALSE(control<QWidget>("pnlFecha")->isVisible()) << c.nombre;
        EXPECT_EQ(QApplication::focusWidget(), vigencia) << c.nombre;
        EXPECT_EQ(p()["Vigencia"].asString(), QString::fromUtf8(c.vigencia)) << c.nombre;
        frm.reset();
    }
}

// A date typed into Vigencia is written as a chosen one is; a term that is no date stays as typed; a date
// that cannot be is refused by name and nothing is written.
TEST_F(fEditarPedido, ValidityTypedAsADateIsWrittenInItsFormAndATermAsTyped)
{
    // Accepted date forms are dd/MM/yyyy and a day-month-year with an abbreviated Spanish month.
    // Other text counts as a term and is kept. A day that is not in its month, or a year outside
    // 1900–2100, is refused by a message that names it.
    const struct {
        const char* escrito;
        const char* guardado; // null: refused
        const char* mensaje;
    } casos[] = {
        {"15/03/2026", "dom 15 marzo 2026", nullptr},
        {"20-ene-2027", "mié 20 enero 2027", nullptr},
        {"30 dias naturales", "30 dias naturales", nullptr},
        {"Precios sujetos a cambio", "Precios sujetos a cambio", nullptr},
        {"31/02/2026", nullptr, "Vigencia: febrero de 2026 no tiene día 31"},
        {"15/03/3020", nullptr, "Vigencia admite fechas de 1900 a 2100; el año 3020 queda fuera"},
    };
    for (const auto& c : casos) {
        abrir();
        QApplication::setActiveWindow(frm.get());
        auto* vigencia = control<zv::ui::DBButtonEdit>("dbeVigencia");
        vigencia->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(vigencia->hasFocus());
        QTest::keyClicks(vigencia, QString::fromUtf8(c.escrito));
        // Leaving with Tab is what makes the screen check and write the typed text.
        QTest::keyClick(vigencia, Qt::Key_Tab);
        if (c.guardado) {
            EXPECT_EQ(p()["Vigencia"].asString(), QString::fromUtf8(c.guardado)) << c.escrito;
            EXPECT_EQ(vigencia->text(), QString::fromUtf8(c.guardado)) << c.escrito;
            EXPECT_TRUE(textos().isEmpty()) << c.escrito;
        } else {
            EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.mensaje)}) << c.escrito;
            EXPECT_TRUE(p()["Vigencia"].isNull()) << c.escrito;
            // On a refusal focus goes back to Vigencia, possibly after the event loop runs, so it
            // is polled; the rejected text stays in the edit.
            QTRY_VERIFY(vigencia->hasFocus());
            EXPECT_EQ(vigencia->text(), QString::fromUtf8(c.escrito));
        }
        frm.reset();
    }
}

TEST_F(fEditarPedido, ProductSearchMakesAnElementAndLoadsTheStandardItems)
{
    abrir();
    // Stands in for the product search: it writes the chosen description into t and returns true,
    // as a completed search does.
    frm->BuscarProducto = [](WId, int, QString& t) {
        t = "Maquina dobladora";
        return true;
    };
    // Answers the single "load the items" question that follows.
    boxes.answers = {zv::ui::mr::Yes};
    auto* elementos = control<zv::ui::DataGrid>("grdElementos");
    buscarEnElementoNuevo(elementos);
    ASSERT_EQ(dm->fdqElementos.recordCount(), 1);
    EXPECT_EQ(dm->fdqElementos["id_producto"].asLargeInt(), kMaquina);
    EXPECT_EQ(dm->fdqElementos["Descripcion"].asString(), "Maquina dobladora");
    ASSERT_EQ(textos(), QStringList{"¿Deseas cargar las partidas del producto?"});
    EXPECT_EQ(boxes.shown[0].caption, "Producto");
    // With an element now present, the lines grid is enabled and the prompt label is hidden.
    EXPECT_TRUE(control<QWidget>("grdDetalle")->isEnabled());
    EXPECT_FALSE(control<QWidget>("lblElemento")->isVisible());

    // Two items in their order, each line as the product rule makes it (type, description, the
    // machine's Especificaciones text as its first sub-item) without the rule's own items question; the
    // first ("Chasis") has two sub-items of its own, and a price of 0 gives 1.
    Dataset& d = dm->fdqDetalle;
    ASSERT_EQ(d.recordCount(), 2);
    const qint64 elemento = dm->fdqElementos["id_pedidoelemento"].asLargeInt();
    QStringList subpartidas[2];
    for (int i = 0; i < 2; ++i) {
        d.moveTo(i);
        EXPECT_EQ(d["id_pedidoelemento"].asLargeInt(), elemento);
        EXPECT_EQ(d["id_producto"].asLargeInt(), kMaquina);
        EXPECT_EQ(d["Tipo_Comercializacion"].asString(), "PT");
        EXPECT_EQ(d["Descripcion"].asString(), "Maquina dobladora");
        EXPECT_EQ(d["Precio_Unitario"].asCurrency(), Currency::fromDouble(1));
        EXPECT_EQ(d["Cantidad"].asCurrency(), Currency::fromDouble(1));
        Dataset& s = dm->fdqSubpartidas;
        // fdqSubpartidas follows the current line, so each pass lists only line i's sub-items.
        for (s.first(); !s.eof(); s.next())
            subpartidas[i] << s["Descripcion"].asString();
    }
    EXPECT_EQ(subpartidas[0], (QStringList{"Motor de 5 HP", "Placa de acero", "Tornillería"}));
    EXPECT_EQ(subpartidas[1], (QStringList{"Motor de 5 HP", "Cableado"}));
    EXPECT_EQ(textos(), QStringList{"¿Deseas cargar las partidas del producto?"});
    // The rule's question stays switched on after loading; only this load skipped it.
    EXPECT_TRUE(dm->PreguntarPartidas());
    // Two lines of 1 × 1 give 2.
    EXPECT_EQ(p()["Subtotal"].asCurrency(), Currency::fromDouble(2));

    // A text no product has: product 0, that text, no question.
    boxes.shown.clear();
    frm->BuscarProducto = [](WId, int, QString& t) {
        t = "Algo a la medida";
        return true;
    };
    buscarEnElementoNuevo(elementos);
    // The second search adds a second element rather than replacing the first.
    EXPECT_EQ(dm->fdqElementos.recordCount(), 2);
    EXPECT_EQ(dm->fdqElementos["id_producto"].asLargeInt(), 0);
    EXPECT_EQ(dm->fdqElementos["Descripcion"].asString(), "Algo a la medida");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(fEditarPedido, DeleteAllLinesAsksFirst)
{
    abrir();
    elementoConLinea("10");
    nuevaLinea("1", "5");
    dm->fdqDetalle.post();
    dm->fdqSubpartidas.append();
    dm->fdqSubpartidas["Descripcion"].setAsString("Sub");
    dm->fdqSubpartidas.post();
    auto* detalle = control<zv::ui::DataGrid>("grdDetalle");
    // The first press is answered No and keeps everything; the second is answered Yes and deletes.
    boxes.answers = {zv::ui::mr::No, zv::ui::mr::Yes};
    detalle->clickNavigator(int(zv::ui::NavButton::Custom));
    EXPECT_EQ(dm->fdqDetalle.recordCount(), 2);
    ASSERT_EQ(textos(), QStringList{"¿Eliminar todas las partidas?"});
    detalle->clickNavigator(int(zv::ui::NavButton::Custom));
    EXPECT_EQ(dm->fdqDetalle.recordCount(), 0);
    // The lines' sub-items go as well, and the subtotal drops to zero.
    EXPECT_EQ(dm->fdqSubpartidas.recordCount(), 0);
    EXPECT_TRUE(p()["Subtotal"].asCurrency().isZero());
}

TEST_F(fEditarPedido, EspecificacionesColumnShowsShortened)
{
    const struct {
        const char* valor;
        const char* visto;
    } casos[] = {
        {"", ""}, {"abc", "abc..."}, {"0123456789abcdefghij0123456789abcdefghij", "0123456789abcde..."}};
    for (const auto& c : casos)
        EXPECT_EQ(TfrmEditarPedido::grdDetalleDBTVEspecificacionesGetDisplayText(c.valor), c.visto);
}

// A line typed from the keyboard: Insert opens it on its quantity, each Enter moves on to the next cell
// (past the product's search button), and the subtotal and its label follow once the navigator posts it.
TEST_F(fEditarPedido, TypingInTheLinesMovesOnAndTotalsFollow)
{
    abrir();
    dm->fdqElementos.append();
    dm->fdqElementos["Descripcion"].setAsString("Elemento");
    dm->fdqElementos.post();
    auto* grid = control<zv::ui::DataGrid>("grdDetalle");
    ASSERT_TRUE(grid->isEnabled());
    QApplication::setActiveWindow(frm.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    grid->view()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(grid->view()->hasFocus());
    // Insert on the lines grid opens a new line in insert state.
    tecla(Qt::Key_Insert);
    ASSERT_EQ(dm->fdqDetalle.state(), Dataset::State::Insert);
    const struct {
        const char* texto;
        const char* despues; // the cell Enter moves on to
    } pasos[] = {
        {"3", "grdDetalleDBTVDescripcion"},
        {"Tornillo", "grdDetalleDBTVBuscarProducto"},
        {"", "grdDetalleDBTVPrecio_Unitario"},
        {"2.5", "grdDetalleDBTVPorcentaje_Descuento"},
    };
    for (const auto& paso : pasos) {
        teclear(QString::fromUtf8(paso.texto));
        tecla(Qt::Key_Return);
        EXPECT_EQ(grid->view()->currentIndex().column(), grid->modelColumn(QString::fromLatin1(paso.despues)))
            << paso.texto;
    }
    // The navigator's Guardar posts the line.
    clic(grid, "navPost");
    EXPECT_EQ(dm->fdqDetalle.state(), Dataset::State::Browse);
    EXPECT_EQ(dm->fdqDetalle["Descripcion"].asString(), "Tornillo");
    // Quantity 3 at 2.5 gives 7.5.
    EXPECT_EQ(p()["Subtotal"].asCurrency(), Currency::fromDouble(7.5));
    // The label shows the field's own display text, so both follow the same formatting.
    EXPECT_EQ(control<zv::ui::DBLabel>("dbtSubtotal")->text(), p()["Subtotal"].displayText());
}

} // namespace
} // namespace zv::test
