/*
 * Exercises the order rules of the sales data module through its datasets. It covers line amounts
 * and their rounding, header totals after each change, refused rows, defaults carried into new
 * rows, and the tie between order type and commercial flag. It also covers client and product
 * look-ups with price lists, the standard-item prompt, and a few direct writes and counts. Most
 * tests open a new order with nuevoPedido, drive fdqDetalle, fdqPedidos and fdqSubpartidas field
 * by field, and read back the derived fields as short currency text.
 */
#include "tests/sales/data/dZarvekPedidosFixture.h"

#include "platform/data/Connection.h"

namespace {

using zv::Currency;
using zv::test::dZarvekPedidosFixture;

class dZarvekPedidosReglas : public dZarvekPedidosFixture {};

TEST_F(dZarvekPedidosReglas, LineAmountsRoundTiesToEvenOnFourDecimals)
{
    // Inputs as text, then the expected discount, net amount and tax of one line.
    struct Caso {
        const char *cantidad, *precio, *descuento;
        const char *esperadoDescuento, *esperadoImporte, *esperadoIVA;
    };
    // Amounts keep four decimals, with ties going to even, and each trailing comment gives the
    // value in ten-thousandths before rounding. In the first case, 3 x 10.3333 = 30.9999, and 10%
    // of it is 3.09999, which rounds to 3.1. The net of 27.8999 taxed at 16% is 4.463984, which
    // shows as 4.464.
    const Caso casos[] = {
        {"3", "10.3333", "10", "3.1", "27.8999", "4.464"},   // discount 30999.9 -> 31000
        {"0.0001", "2.5", "0", "0", "0.0002", "0"},          // 2.5 -> 2
        {"0.0003", "2.5", "0", "0", "0.0008", "0.0001"},     // 7.5 -> 8
        {"2.5", "0.0001", "0", "0", "0.0002", "0"},          // 2.5 -> 2
        {"1", "0.3333", "50", "0.1666", "0.1667", "0.0267"}, // 1666.5 -> 1666
        {"1", "0.3335", "50", "0.1668", "0.1667", "0.0267"}, // 1667.5 -> 1668
        {"7", "13.37", "100", "93.59", "0", "0"},            // the whole gross amount
        {"1", "0", "15", "0", "0", "0"},
        {"1250", "1999.99", "0", "0", "2499987.5", "399998"},
    };
    nuevoPedido();
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 x %2 at %3 %").arg(c.cantidad, c.precio, c.descuento).toStdString());
        nuevaLinea(c.cantidad, c.precio, c.descuento);
        // The derived fields are filled while the row is still being inserted, before any post.
        EXPECT_EQ(txt(dm->fdqDetalle["Descuento"]), c.esperadoDescuento);
        EXPECT_EQ(txt(dm->fdqDetalle["Importe"]), c.esperadoImporte);
        EXPECT_EQ(txt(dm->fdqDetalle["IVA"]), c.esperadoIVA);
        // Dropping the row lets every case start from a clean append on the same order.
        dm->fdqDetalle.cancel();
    }
}

TEST_F(dZarvekPedidosReglas, TotalsFollowEveryPostDeleteAndTaxRateChange)
{
    nuevoPedido();
    nuevaLinea("3", "10.3333", "10");
    dm->fdqDetalle.post();
    nuevaLinea("2", "50", "0");
    dm->fdqDetalle.post();
    auto& p = dm->fdqPedidos;
    // Posting lines updates the header's totals but leaves the header itself in edit, unposted.
    EXPECT_EQ(p.state(), zv::data::Dataset::State::Edit);
    // Subtotal sums the net amounts (27.8999 + 100), DESCUENTO sums the discounts, and Total is
    // Subtotal plus IVA.
    EXPECT_EQ(txt(p["Subtotal"]), "127.8999");
    EXPECT_EQ(txt(p["DESCUENTO"]), "3.1");
    EXPECT_EQ(txt(p["IVA"]), "20.464"); // 127.8999 x 0.16 = 20.463984
    EXPECT_EQ(txt(p["Total"]), "148.3639");

    // The order's rate counts for its totals; lines keep the configured one.
    const Currency ivaLinea = dm->fdqDetalle["IVA"].asCurrency();
    p["Porcentaje_IVA"].setValue("8");
    EXPECT_EQ(txt(p["IVA"]), "10.232"); // 10.231992
    EXPECT_EQ(txt(p["Total"]), "138.1319");
    EXPECT_EQ(txt(p["Subtotal"]), "127.8999");
    EXPECT_EQ(dm->fdqDetalle["IVA"].asCurrency(), ivaLinea);

    // Setting quantity 1 on the first line gives 10.3333 less a discount of 1.0333, which nets
    // 9.3, so the subtotal becomes 109.3.
    dm->fdqDetalle.first();
    dm->fdqDetalle.edit();
    dm->fdqDetalle["Cantidad"].setValue("1");
    dm->fdqDetalle.post();
    EXPECT_EQ(txt(p["Subtotal"]), "109.3");
    EXPECT_EQ(txt(p["DESCUENTO"]), "1.0333");

    // Removing the edited line leaves only the line worth 100.
    dm->fdqDetalle.remove();
    EXPECT_EQ(txt(p["Subtotal"]), "100");
    dm->fdqDetalle.remove();
    // With no lines left, every total is zero rather than null.
    for (const char* f : {"Subtotal", "DESCUENTO", "IVA", "Total"}) {
        SCOPED_TRACE(f);
        EXPECT_FALSE(p[f].isNull());
        EXPECT_EQ(p[f].asCurrency(), Currency());
    }
}

TEST_F(dZarvekPedidosReglas, RowsThatCannotBePosted)
{
    nuevoPedido();
    struct Caso {
        const char* cantidad;
        const char* descripcion;
        const char* mensaje; // empty: accepted
    };
    // 0.0001 is the smallest positive quantity at four decimals, and it is accepted.
    const Caso casos[] = {
        {"0", "Linea", "Indique la cantidad solicitada"},
        {"-1", "Linea", "Indique la cantidad solicitada"},
        {"1", "", "Indique el producto o su descripcion"},
        {"0.0001", "Linea", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cantidad);
        nuevaLinea(c.cantidad, "1", "0", c.descripcion);
        if (*c.mensaje) {
            try {
                dm->fdqDetalle.post();
                ADD_FAILURE() << "posted";
            } catch (const zv::Exception& e) {
                EXPECT_EQ(e.message(), c.mensaje);
            }
            // A refused post keeps the row in insert, where it can still be corrected.
            EXPECT_EQ(dm->fdqDetalle.state(), zv::data::Dataset::State::Insert);
            dm->fdqDetalle.cancel();
        } else {
            EXPECT_NO_THROW(dm->fdqDetalle.post());
        }
    }
    // A sub-item is validated on its own, and a blank description is refused.
    dm->fdqSubpartidas.append();
    try {
        dm->fdqSubpartidas.post();
        ADD_FAILURE() << "posted";
    } catch (const zv::Exception& e) {
        EXPECT_EQ(e.message(), "La descripcion no puede estar en blanco");
    }
}

// Amounts an order cannot hold never reach its totals: the line is refused while still editable.
TEST_F(dZarvekPedidosReglas, LinesWhoseTotalsWouldNotFitAreRefused)
{
    nuevoPedido();
    // 600000000000000 plus 16% tax makes a total of 696000000000000.
    nuevaLinea("1", "600000000000000");
    dm->fdqDetalle.post();
    auto& p = dm->fdqPedidos;
    EXPECT_EQ(txt(p["Total"]), "696000000000000");
    struct Caso {
        const char* cantidad;
        const char* precio;
    };
    // A second line of 600000000000000 doubles the subtotal. A line of 200000000000000 brings the
    // subtotal to 800000000000000, which fits, but its total of 928000000000000 does not.
    const Caso casos[] = {
        {"1", "600000000000000"}, // the sum of two lines
        {"1", "200000000000000"}, // subtotal fits, subtotal plus tax does not
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.precio);
        nuevaLinea(c.cantidad, c.precio);
        try {
            dm->fdqDetalle.post();
            ADD_FAILURE() << "posted";
        } catch (const zv::ECurrencyError& e) {
            EXPECT_TRUE(e.message().contains("excede")) << e.message().toStdString();
        }
        // The failed post leaves the row editable and the header totals as they were before it.
        EXPECT_EQ(dm->fdqDetalle.state(), zv::data::Dataset::State::Insert);
        EXPECT_EQ(txt(p["Subtotal"]), "600000000000000");
        EXPECT_EQ(txt(p["Total"]), "696000000000000");
        dm->fdqDetalle.cancel();
    }
    // A quantity past decimal(18,4) is refused as it is typed.
    dm->fdqDetalle.append();
    try {
        dm->fdqDetalle["Cantidad"].setValue("600000000000000");
        ADD_FAILURE() << "accepted";
    } catch (const zv::Exception& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("El campo Cantidad admite hasta 14 dígitos enteros"));
    }
    // Fourteen integer digits with four decimals is the largest quantity accepted.
    EXPECT_NO_THROW(dm->fdqDetalle["Cantidad"].setValue("99999999999999.9999"));
    dm->fdqDetalle.cancel();
}

TEST_F(dZarvekPedidosReglas, NewRowsCarryTheOrdersDefaults)
{
    // With this setting a new order gets one element row.
    dm->Config().Ventas().SetElementosDefault(true);
    nuevoPedido();
    auto& p = dm->fdqPedidos;
    p["Moneda"].setAsString("USD");
    ASSERT_EQ(dm->fdqElementos.recordCount(), 1);
    EXPECT_EQ(dm->fdqElementos["UID"].asString(), dm->UIDPedido());
    EXPECT_EQ(dm->fdqElementos["id_pedido"].value(), p["id_pedido"].value());

    // A new line starts at quantity 1 and takes the order's currency, UID and id.
    dm->fdqDetalle.append();
    EXPECT_EQ(txt(dm->fdqDetalle["Cantidad"]), "1");
    EXPECT_EQ(dm->fdqDetalle["Moneda"].asString(), "USD");
    EXPECT_EQ(dm->fdqDetalle["UID"].asString(), dm->UIDPedido());
    EXPECT_EQ(dm->fdqDetalle["id_pedido"].value(), p["id_pedido"].value());
    dm->fdqDetalle["Descripcion"].setAsString("Linea");
    dm->fdqDetalle.post();
    // Posting the line links it to the order's element.
    EXPECT_EQ(dm->fdqDetalle["id_pedidoelemento"].value(), dm->fdqElementos["id_pedidoelemento"].value());

    dm->fdqSubpartidas.append();
    EXPECT_EQ(dm->fdqSubpartidas["UID"].asString(), dm->UIDPedido());
    // A new sub-item hangs from the current line.
    EXPECT_EQ(dm->fdqSubpartidas["id_pedidodetalle"].value(), dm->fdqDetalle["id_pedidodetalle"].value());
}

TEST_F(dZarvekPedidosReglas, TypeAndCommercialFlagFollowEachOther)
{
    nuevoPedido();
    auto& p = dm->fdqPedidos;
    struct Paso {
        const char* campo;
        QVariant valor;
        bool comercial;
        QVariant tipo;
    };
    // Each step sets one field and checks both. Types 1 and 2 clear the flag and type 0 sets it.
    // Setting the flag true forces type 0, while clearing it leaves type 0. A null type reads as 0
    // and counts as commercial.
    const Paso pasos[] = {
        {"Tipo", 1, false, 1},
        {"Tipo", 0, true, 0},
        {"Tipo", 2, false, 2},
        {"Es_Comercializacion", true, true, 0},
        {"Es_Comercializacion", false, false, 0},
        {"Tipo", QVariant(), true, 0},
    };
    for (const Paso& s : pasos) {
        SCOPED_TRACE(QStringLiteral("%1 := %2").arg(s.campo, s.valor.toString()).toStdString());
        p[s.campo].setValue(s.valor);
        EXPECT_EQ(p["Es_Comercializacion"].asBoolean(), s.comercial);
        EXPECT_EQ(p["Tipo"].value().toInt(), s.tipo.toInt());
    }
}

TEST_F(dZarvekPedidosReglas, FolioTextCarriesTheSuffix)
{
    nuevoPedido();
    auto& p = dm->fdqPedidos;
    // A new order has an empty folio text.
    EXPECT_EQ(p["Folio"].displayText(), "");
    p["Folio"].setAsLargeInt(1520);
    EXPECT_EQ(p["Folio"].displayText(), "1520");
    p["Sufijo"].setAsString("B");
    EXPECT_EQ(p["Folio"].displayText(), "1520-B");
    QString editado;
    // Asked with the last argument false, the handler gives the same text, suffix included.
    dm->fdqPedidosFolioGetText(p["Folio"], editado, false);
    EXPECT_EQ(editado, "1520-B");
}

TEST_F(dZarvekPedidosReglas, ClientChangeCopiesItsDataAndFirstAddress)
{
    // The address copied is Planta, the first one seeded for this client.
    nuevoPedido(kClienteLista);
    auto& p = dm->fdqPedidos;
    const std::pair<const char*, const char*> esperado[] = {{"Razon_Social", "Aceros del Norte SA"},
                                                            {"RFC", "ANO010101AB1"},
                                                            {"Calle", "Av. Uno"},
                                                            {"Exterior", "10"},
                                                            {"Interior", "A"},
                                                            {"Colonia", "Centro"},
                                                            {"Municipio", "Monterrey"},
                                                            {"Estado", "Nuevo León"},
                                                            {"Pais", "México"},
                                                            {"CP", "64000"},
                                                            {"Telefonos", "81 1111 1111"},
                                                            {"Contacto", "Ana Ruiz"},
                                                            {"Celular", "811"},
                                                            {"Mail", "ana@aceros.mx"}};
    for (const auto& [campo, valor] : esperado)
        EXPECT_EQ(p[campo].asString(), QString::fromUtf8(valor)) << campo;

    // A client without addresses clears every address field instead of keeping the previous
    // client's.
    p["id_cliente"].setAsLargeInt(kClienteSinDir);
    EXPECT_EQ(p["Razon_Social"].asString(), "Banda Sur SC");
    for (const char* campo :
         {"Calle", "Exterior", "Interior", "Colonia", "Municipio", "Estado", "Pais", "CP"})
        EXPECT_TRUE(p[campo].asString().isEmpty()) << campo;
    EXPECT_EQ(p["Contacto"].asString(), "Beto Luna");

    // Only active clients are in the list: an inactive one copies nothing.
    p["id_cliente"].setAsLargeInt(kClienteInactivo);
    // The previous client's data stays as it was.
    EXPECT_EQ(p["Razon_Social"].asString(), "Banda Sur SC");
}

TEST_F(dZarvekPedidosReglas, ProductPriceComesFromTheOrdersClientAndTheChosenRow)
{
    struct Caso {
        const char* que;
        qint64 cliente, producto;
        const char* precio;
        const char* tipo;
    };
    // Without a list, the price falls back to Precio, and list 3 selects Precio3. Raw material
    // takes its Precio_Venta under any list. The raw material with Comercializacion set gets the
    // Comercializaci kind.
    const Caso casos[] = {
        {"no client: catalogue price", 0, kRefaccion, "10.5", "PT"},
        {"client without a list", kClienteSinDir, kRefaccion, "10.5", "PT"},
        {"client with list 3", kClienteLista, kRefaccion, "9.25", "PT"},
        {"raw material on list 3", kClienteLista, kLamina, "5", "MP"},
        {"commercialised item from its raw material", kClienteLista, kPintura, "12.5", "Comercializaci"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        nuevoPedido(c.cliente);
        // Look-up cursors left on other rows must not matter.
        dm->fdqClientes.last();
        dm->fdqComercializacion.first();
        dm->fdqDetalle.append();
        dm->fdqDetalle["id_producto"].setAsLargeInt(c.producto);
        // Quantity defaults to 1, so Importe equals the price.
        EXPECT_EQ(txt(dm->fdqDetalle["Precio_Unitario"]), c.precio);
        EXPECT_EQ(dm->fdqDetalle["Tipo_Comercializacion"].asString(), c.tipo);
        // Choosing the product leaves the row in edit, not insert.
        EXPECT_EQ(dm->fdqDetalle.state(), zv::data::Dataset::State::Edit);
        EXPECT_EQ(txt(dm->fdqDetalle["Importe"]), c.precio);
        EXPECT_TRUE(boxes.shown.size() <= 1u); // at most the order-type warning
        boxes.shown.clear();
    }
}

// On an ERP base a product and a raw material may share an id: the line gets the row of the kind chosen.
TEST_F(dZarvekPedidosReglas, ACatalogueItemIsTheRowOfItsIdAndKind)
{
    // These rows give a product the id of a raw material, and a raw material the id of a product.
    sql("insert into Productos (id_producto, Descripcion, Tipo, Precio) values (1000002, 'Prensa', 'PT', "
        "700)");
    sql("insert into Materia_Prima (id_materiaprima, Descripcion, Precio_Venta, Comercializacion) values "
        "(2, 'Tornillo', 3, 0)");
    struct Caso {
        const char* que;
        TArticuloCatalogo articulo;
        const char* descripcion;
        const char* precio;
        const char* tipo;
    };
    const Caso casos[] = {
        {"raw material sharing a product's id",
         {kPintura, "Comercializaci"},
         "Pintura",
         "12.5",
         "Comercializaci"},
        {"product sharing a raw material's id", {kPintura, "PT"}, "Prensa", "700", "PT"},
        {"low raw-material id", {kRefaccion, "MP"}, "Tornillo", "3", "MP"},
        {"product with a low id", {kRefaccion, "PT"}, "Refaccion", "10.5", "PT"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        nuevoPedido(kClienteSinDir);
        // Wherever the catalogue's cursor is, on the other kind's row first.
        for (bool primero : {true, false}) {
            // Both cursor positions must yield the same row.
            primero ? dm->fdqComercializacion.first() : dm->fdqComercializacion.last();
            dm->fdqDetalle.append();
            dm->ElegirProducto(c.articulo);
            EXPECT_EQ(dm->fdqDetalle["Descripcion"].asString(), c.descripcion);
            EXPECT_EQ(txt(dm->fdqDetalle["Precio_Unitario"]), c.precio);
            EXPECT_EQ(dm->fdqDetalle["Tipo_Comercializacion"].asString(), c.tipo);
            EXPECT_EQ(dm->fdqDetalle["id_producto"].asLargeInt(), c.articulo.ID);
            dm->fdqDetalle.post();
        }
    }

    // A line changes from one kind to the other under the same id.
    nuevoPedido(kClienteSinDir);
    dm->fdqDetalle.append();
    dm->ElegirProducto({kRefaccion, "PT"});
    // The second choice replaces the description and price with those of the other kind's row.
    dm->ElegirProducto({kRefaccion, "MP"});
    EXPECT_EQ(dm->fdqDetalle["Descripcion"].asString(), "Tornillo");
    EXPECT_EQ(txt(dm->fdqDetalle["Precio_Unitario"]), "3");

    // An id alone that names two rows is refused, not guessed.
    nuevoPedido(kClienteSinDir);
    nuevaLinea("1", "7");
    // Id 2 is now both a product and a raw material, so the line keeps its typed price and
    // description.
    EXPECT_THROW(dm->fdqDetalle["id_producto"].setAsLargeInt(kRefaccion), zv::Exception);
    EXPECT_EQ(txt(dm->fdqDetalle["Precio_Unitario"]), "7");
    EXPECT_EQ(dm->fdqDetalle["Descripcion"].asString(), "Linea");
}

TEST_F(dZarvekPedidosReglas, APriceListTheCatalogueLacksIsAnErrorAndKeepsThePrice)
{
    // Client 2 now asks for list 11.
    sql("update Clientes set Lista_Precios = '11' where id_cliente = 2");
    nuevoPedido(kClienteSinDir);
    nuevaLinea("1", "7");
    EXPECT_THROW(dm->fdqDetalle["id_producto"].setAsLargeInt(kRefaccion), zv::data::EDatasetError);
    EXPECT_EQ(txt(dm->fdqDetalle["Precio_Unitario"]), "7");
    // The description is already copied when the price look-up fails, while the typed price of 7
    // stays.
    EXPECT_EQ(dm->fdqDetalle["Descripcion"].asString(), "Refaccion");
}

TEST_F(dZarvekPedidosReglas, RawMaterialMakesTheOrderCommercial)
{
    nuevoPedido(kClienteSinDir);
    auto& p = dm->fdqPedidos;
    p["Tipo"].setAsInteger(1);
    dm->fdqDetalle.append();
    dm->fdqDetalle["id_producto"].setAsLargeInt(kRefaccion);
    EXPECT_FALSE(p["Es_Comercializacion"].asBoolean());
    dm->fdqDetalle.post();
    dm->fdqDetalle.append();
    dm->fdqDetalle["id_producto"].setAsLargeInt(kLamina);
    EXPECT_TRUE(p["Es_Comercializacion"].asBoolean());
    // Adding raw material turns the order commercial and sets Tipo to 0, and a later product does
    // not turn it back.
    EXPECT_EQ(p["Tipo"].asInteger(), 0);
    dm->fdqDetalle.post();
    dm->fdqDetalle.append();
    dm->fdqDetalle["id_producto"].setAsLargeInt(kRefaccion);
    EXPECT_TRUE(p["Es_Comercializacion"].asBoolean());
}

TEST_F(dZarvekPedidosReglas, StandardItemsAreOfferedOnce)
{
    for (const bool si : {false, true}) {
        SCOPED_TRACE(si ? "Yes" : "No");
        nuevoPedido(kClienteLista);
        boxes.shown.clear();
        // The recording presenter gives this answer to the next question box.
        boxes.answers = {si ? zv::ui::mr::Yes : zv::ui::mr::No};
        auto& d = dm->fdqDetalle;
        d.append();
        d["id_producto"].setAsLargeInt(kMaquina);

        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text,
                  QString::fromUtf8("¿Desea cargar las partidas y subpartidas de la maquina?"));
        EXPECT_EQ(boxes.shown[0].caption, "Productos");
        EXPECT_EQ(boxes.shown[0].style, zv::ui::mb::YesNo | zv::ui::mb::IconWarning);
        // The machine's item dataset is closed again once the question is answered.
        EXPECT_FALSE(dm->fdqProductosPartidas.active());
        // Back on the machine's line, priced from list 3, with its Especificaciones text as a sub-item.
        EXPECT_EQ(d["Descripcion"].asString(), "Maquina dobladora");
        // List 3 of client 1 selects Precio3, which is 80.
        EXPECT_EQ(txt(d["Precio_Unitario"]), "80");
        ASSERT_EQ(dm->fdqSubpartidas.recordCount(), 1);
        EXPECT_EQ(dm->fdqSubpartidas["Descripcion"].asString(), "Motor de 5 HP");

        if (!si) {
            EXPECT_EQ(d.recordCount(), 1);
            continue;
        }
        ASSERT_EQ(d.recordCount(), 3);
        // Items follow their ORDEN (Chasis 1, Motor 2), each with its own sub-items in the order
        // they were seeded.
        const QStringList lineas{"Maquina dobladora", "Chasis", "Motor"};
        const QList<QStringList> subpartidas{
            {"Motor de 5 HP"}, {"Placa de acero", QString::fromUtf8("Tornillería")}, {"Cableado"}};
        for (int i = 0; i < 3; ++i) {
            d.moveTo(i);
            EXPECT_EQ(d["Descripcion"].asString(), lineas[i]);
            QStringList subs;
            for (dm->fdqSubpartidas.first(); !dm->fdqSubpartidas.eof(); dm->fdqSubpartidas.next())
                subs << dm->fdqSubpartidas["Descripcion"].asString();
            EXPECT_EQ(subs, subpartidas[i]);
            if (i > 0) {
                EXPECT_EQ(txt(d["Cantidad"]), "1");
                EXPECT_TRUE(d["id_producto"].isNull());
                EXPECT_EQ(d["UID"].asString(), dm->UIDPedido());
            }
        }
        // Added item lines carry no price, so only the machine's 80 counts.
        EXPECT_EQ(txt(dm->fdqPedidos["Subtotal"]), "80");
    }
}

TEST_F(dZarvekPedidosReglas, ClientLastSaleAndDeliveryNoteWriteAtOnce)
{
    // Writes the fixed clock value into that client only.
    dm->ClienteUltimaVenta(kClienteLista);
    EXPECT_EQ(scalar("select Ultima_venta from Clientes where id_cliente = 1").toString(),
              "2026-03-14 10:15:00.000");
    EXPECT_TRUE(scalar("select Ultima_venta from Clientes where id_cliente = 2").isNull());

    sql("insert into Pedidos_Embarques (id_pedido_embarque, id_pedido, Notas) values (7, 0, 'antes'), (8, 0, "
        "'otra')");
    dm->CambiarNota(7, QStringLiteral("Entregar en rampa 2"), QStringLiteral("antes"));
    EXPECT_EQ(scalar("select Notas from Pedidos_Embarques where id_pedido_embarque = 7").toString(),
              "Entregar en rampa 2");
    // A 256-character note is refused and the stored note stays, while 255 characters are
    // accepted.
    EXPECT_THROW(dm->CambiarNota(8, QString(256, u'x'), QStringLiteral("otra")), zv::Exception);
    EXPECT_EQ(scalar("select Notas from Pedidos_Embarques where id_pedido_embarque = 8").toString(), "otra");
    EXPECT_NO_THROW(dm->CambiarNota(8, QString(255, u'x'), QStringLiteral("otra")));
}

TEST_F(dZarvekPedidosReglas, TotalPedidosCountsOrdersOfAFolioOnTheServer)
{
    sql("insert into Pedidos (Folio, Sufijo) values (40, null), (40, 'A'), (41, null)");
    // Folio 40 counts both of its rows, with and without a suffix.
    EXPECT_EQ(dm->TotalPedidos(40), 2);
    EXPECT_EQ(dm->TotalPedidos(41), 1);
    EXPECT_EQ(dm->TotalPedidos(99), 0);
    nuevoPedido();
    dm->fdqPedidos["Folio"].setAsLargeInt(99);
    dm->fdqPedidos.post();
    // A header posted in the dataset but not stored in Pedidos is not counted.
    EXPECT_EQ(dm->TotalPedidos(99), 0);
}

} // namespace
