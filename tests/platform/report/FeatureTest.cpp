// What customers' templates commonly hold, one small template of ours per feature (tests/platform/report/
// plantillas): each is prepared, written to PDF and read back with `pdftotext -bbox`, and the table says
// which texts print on which page and where (designer pixels from the paper's corner), and which must
// not print. Colours, pictures and styles are checked on the prepared pages, and the white title on a
// coloured box on the page image.
#include "tests/platform/report/CasosDePlantilla.h"

#include "platform/report/Expression.h"

namespace {

using namespace zv::report;
using namespace zv::test::plantillas;

TEST_F(ReportFeatures, EachTemplatePrintsItsTextsWhereDesigned)
{
    // The stamp is written into the test folder so that cases naming a picture file there can find
    // it.
    QFile png(dir.filePath(QStringLiteral("sello.png")));
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write(sello());
    png.close();

    // Each case gives a template, what to load before preparing, the texts expected with their
    // page and top-left corner, the texts that must not print, the page count and an extra check.
    // A position of M + 60 + GapY, for example, is an object 60 designer pixels below the top
    // margin with the text's inner gap added.
    const Caso casos[] = {
        {"oculto.fr3",
         {},
         {{1, "Recibo 77", M + GapX, M + GapY}, {1, "Gracias por su compra", M + GapX, M + 60 + GapY}},
         {"Copia de control", "Consulte en el portal"},
         1,
         [](const PreparedReport& r, const QString&) {
             // A line object hidden in the template must leave no line item on the page.
             for (const PreparedItem& it : r.pages[0].items)
                 EXPECT_NE(it.kind, ObjectKind::Line) << "a hidden line printed";
         }},
        {"filtro.fr3",
         [&](Report&) {
             // Of these five rows only Tornillo, Perno and Clavo are expected, numbered 1 to 3 on
             // rows 20 px apart, and the "Nota:" line stays out because no Nota variable is set.
             lineas.clear();
             lineas.addRow({"1", "Tornillo", "Activo", 5, false, "A"});
             lineas.addRow({"2", "Tuerca", "Activo", 1, true, "A"});
             lineas.addRow({"3", "Rondana", "Baja", 9, false, "A"});
             lineas.addRow({"4", "Perno", "Activo", 2, false, "A"});
             lineas.addRow({"5", "Clavo", "Activo", 3, true, "A"});
         },
         {{1, "1. Tornillo", M + GapX, M + GapY},
          {1, "2. Perno", M + GapX, M + 20 + GapY},
          {1, "3. Clavo", M + GapX, M + 40 + GapY}},
         {"Tuerca", "Rondana", "Nota:"},
         1,
         {}},
        {"filtro.fr3",
         [&](Report& r) {
             // With no rows and the Nota variable set, the note prints at the top margin.
             lineas.clear();
             r.setVariable(QStringLiteral("Nota"), QStringLiteral("Frágil"));
         },
         {{1, "Nota: Frágil", M + GapX, M + GapY}},
         {},
         1,
         {}},
        {"relleno.fr3",
         [&](Report&) {
             // The row marked as a sample must not print, and the other two print 22 px apart.
             lineas.clear();
             lineas.addRow({"1", "Tornillo", "Activo", 2, false, "A"});
             lineas.addRow({"2", "Motor", "Activo", 9, false, "A"});
             lineas.addRow({"3", "Muestra gratis", "Activo", 1, true, "A"});
         },
         {{1, "NOTA DE ENTREGA", M + GapX, -1},
          {1, "Sobre la figura", M + 430 + GapX, M + 5 + GapY},
          {1, "Tornillo x 2", M + GapX, M + 150 + GapY},
          {1, "Motor x 9", M + GapX, M + 172 + GapY}},
         {"Muestra gratis"},
         1,
         [](const PreparedReport& r, const QString& pdf) {
             // The remaining checks are made on the prepared items: fills, font colours and frame
             // lines, one per side.
             const PreparedItem* titulo = itemCon(r, 1, QStringLiteral("NOTA DE ENTREGA"));
             ASSERT_NE(titulo, nullptr);
             EXPECT_EQ(titulo->fill.color, QColor(0x1F, 0x4E, 0x79));
             EXPECT_EQ(titulo->fontColor, QColor(Qt::white));
             bool figura = false;
             for (const PreparedItem& it : r.pages[0].items)
                 figura =
                     figura || (it.kind == ObjectKind::Shape && it.fill.color == QColor(0x99, 0x99, 0xCC));
             EXPECT_TRUE(figura) << "the shape's fill";
             const PreparedItem* marco = itemCon(r, 1, QStringLiteral("Marco con lado"));
             ASSERT_NE(marco, nullptr);
             // Side 0 of the frame is red, 3 px wide and solid, while side 2 is dashed.
             EXPECT_EQ(marco->frame.lines[0].color, QColor(Qt::red));
             EXPECT_DOUBLE_EQ(marco->frame.lines[0].width, 3);
             EXPECT_EQ(marco->frame.lines[0].style, Qt::SolidLine);
             EXPECT_EQ(marco->frame.lines[2].style, Qt::DashLine);
             EXPECT_EQ(itemCon(r, 1, QStringLiteral("Degradado"))->fill.kind, FillKind::Gradient);
             EXPECT_EQ(itemCon(r, 1, QStringLiteral("a la antigua"))->fill.color, QColor(0xF0, 0xF0, 0xF0));
             EXPECT_FALSE(itemCon(r, 1, QStringLiteral("Transparente"))->fill.visible());
             const PreparedItem* motor = itemCon(r, 1, QStringLiteral("Motor"));
             EXPECT_EQ(motor->fontColor, QColor(Qt::red));
             EXPECT_EQ(motor->fill.color, QColor(Qt::yellow));
             EXPECT_EQ(itemCon(r, 1, QStringLiteral("Tornillo"))->fontColor, QColor(Qt::black));
             // On paper: the white title stands on its blue box, the white text on the shape.
             const QString prefijo = QFileInfo(pdf).absolutePath() + QStringLiteral("/relleno");
             // The page is drawn at 96 dpi, the scale at which parte reads designer pixels as
             // image pixels, and -singlefile writes it to prefijo.png.
             run(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"),
                  QStringLiteral("-singlefile"), pdf, prefijo});
             const QImage img(prefijo + QStringLiteral(".png"));
             ASSERT_FALSE(img.isNull());
             // The first box covers the title band and the second the shape beside it.
             const QRectF caja(M, M, 400, 30), figuraCaja(M + 420, M, 298, 30);
             // Most of each box must be its fill colour, with a few white pixels that show the
             // white text was drawn on top of the fill and not hidden under it.
             EXPECT_GT(parte(img, caja, QColor(0x1F, 0x4E, 0x79)), 0.6);
             EXPECT_GT(parte(img, caja, Qt::white), 0.03);
             EXPECT_GT(parte(img, figuraCaja, QColor(0x99, 0x99, 0xCC)), 0.6);
             EXPECT_GT(parte(img, figuraCaja, Qt::white), 0.02);
         }},
        {"pagina.fr3",
         [&](Report&) { llenar(120); },
         {{1, "Lista de precios", M + GapX, M + GapY},
          {1, "Precios con IVA incluido", -1, M + GapY},
          {1, "Página 1 de 3", M + 500 + GapX, M + 500 + GapY},
          {2, "Precios con IVA incluido", -1, M + GapY},
          {2, "Página 2 de 3", M + 500 + GapX, M + 500 + GapY},
          {3, "Precios con IVA incluido", -1, M + GapY},
          {3, "Página 3 de 3", M + 500 + GapX, M + 500 + GapY},
          {3, "Pieza 120", M + 37.7953 + GapX, -1}},
         {},
         3,
         {}},
        {"imagenes.fr3",
         [&](Report& r) {
             // One row carries the picture's bytes and the other a file name, which is joined to
             // the Carpeta variable, so the variable needs its trailing slash.
             piezas.clear();
             piezas.addRow({QStringLiteral("Con foto"), sello(), QString()});
             piezas.addRow({QStringLiteral("Con ruta"), QVariant(), QStringLiteral("sello.png")});
             r.setVariable(QStringLiteral("Carpeta"), dir.path() + u'/');
         },
         {{1, "Con foto", M + 200 + GapX, M + 90 + GapY}, {1, "Con ruta", -1, -1}},
         {},
         1,
         [](const PreparedReport& r, const QString&) {
             int conImagen = 0, sinImagen = 0;
             for (const PreparedItem& it : r.pages[0].items)
                 if (it.kind == ObjectKind::Picture)
                     ++(it.picture.isNull() ? sinImagen : conImagen);
             // The file beside the template, the one a variable names, the field's bytes and the field's
             // file name; the missing file and the empty ones print nothing and are listed.
             EXPECT_EQ(conImagen, 4);
             // Each missing picture is listed once among the warnings, naming either the file or
             // the object.
             EXPECT_EQ(r.warnings.filter(QStringLiteral("no-esta.png")).size(), 1)
                 << r.warnings.join(u'\n').toStdString();
             EXPECT_EQ(r.warnings.filter(QStringLiteral("picFalta")).size(), 1);
         }},
        {"texto.fr3",
         {},
         {{1, "Total: $1,250.00 vencida urgente", M + 60 + GapX, M + GapY},
          {1, "<b>tal cual</b>", M + 60 + GapX, M + 30 + GapY},
          {1, "Serie 007 Importe 1234,50", M + 60 + GapX, M + 200 + GapY}},
         {"<b>$1,250.00</b>"},
         1,
         [](const PreparedReport& r, const QString& pdf) {
             // The words are read back from the PDF to measure the rotated and justified texts.
             const auto pags = palabras(pdf);
             // Turned a quarter: the words stand up, within the narrow object.
             const auto girado = buscar(pags[0], QStringLiteral("RECIBO"));
             ASSERT_TRUE(girado);
             // A text turned a quarter reads from top to bottom, so its box is more than twice as
             // tall as it is wide.
             EXPECT_GT(girado->height(), girado->width() * 2);
             EXPECT_GE(girado->left(), M - 1);
             EXPECT_LE(girado->right(), M + 31);
             // Tags: bold, a colour, italic with underline.
             const PreparedItem* html = itemCon(r, 1, QStringLiteral("Total:"));
             ASSERT_NE(html, nullptr);
             ASSERT_TRUE(html->styles);
             bool negrita = false, rojo = false, cursiva = false;
             for (const TextStyle& s : *html->styles) {
                 negrita = negrita || s.bold;
                 rojo = rojo || s.color == QColor(0xC0, 0, 0);
                 cursiva = cursiva || (s.italic && s.underline);
             }
             EXPECT_TRUE(negrita && rojo && cursiva);
             // Justified: every line but a paragraph's last reaches the right edge.
             const double izquierda = M + 60 + GapX, derecha = M + 60 + 300 - GapX;
             const auto primera = buscar(pags[0], QStringLiteral("El cliente"));
             ASSERT_TRUE(primera);
             EXPECT_NEAR(primera->left(), izquierda, 1.5);
             const PreparedItem* just = itemCon(r, 1, QStringLiteral("El cliente"));
             ASSERT_NE(just, nullptr);
             ASSERT_GE(just->lines.size(), 3);
             // The last word of the first prepared line must end at the right edge, within 2.5 px.
             const auto fin1 = buscar(pags[0], just->lines[0].split(u' ').last());
             ASSERT_TRUE(fin1);
             EXPECT_NEAR(fin1->right(), derecha, 2.5);
             const auto fin = buscar(pags[0], QStringLiteral("párrafo."));
             ASSERT_TRUE(fin);
             EXPECT_LT(fin->right(), derecha - 50) << "a paragraph's last line is not stretched";
         }},
        {"bandas.fr3",
         [&](Report&) {
             // llenar(100) puts rows 1 to 50 in group A and rows 51 to 100 in group B, which gives
             // the per-group count of 50, and seven labels fill three columns.
             llenar(100);
             etiquetas.clear();
             for (int i = 1; i <= 7; ++i)
                 etiquetas.addRow({i});
         },
         {{1, "Inventario", M + GapX, M + GapY},
          {1, "Clave Pieza", M + GapX, M + 24 + GapY},
          {1, "Almacén A", M + GapX, M + 46 + GapY},
          {1, "C-001 Pieza 1", M + GapX, M + 68 + GapY},
          {2, "Inventario", M + GapX, M + GapY},
          {2, "Clave Pieza", M + GapX, M + 24 + GapY},
          {2, "Almacén A", M + GapX, M + 46 + GapY},
          {2, "Piezas del almacén: 50", M + GapX, -1},
          {3, "Clave Pieza", M + GapX, M + 24 + GapY},
          {3, "Total de piezas: 100", M + GapX, -1},
          {3, "Recibió: nombre y firma", M + GapX, -1},
          {1, "BORRADOR", -1, M + 500},
          {3, "BORRADOR", -1, M + 500},
          {3, "Etiqueta 1", M + GapX, -1},
          {3, "Etiqueta 2", M + 240 + GapX, -1},
          {3, "Etiqueta 3", M + 480 + GapX, -1},
          {3, "Etiqueta 4", M + GapX, -1}},
         {},
         3,
         [](const PreparedReport& r, const QString& pdf) {
             const auto pags = palabras(pdf);
             const auto e1 = buscar(pags[2], QStringLiteral("Etiqueta 1"));
             const auto e3 = buscar(pags[2], QStringLiteral("Etiqueta 3"));
             const auto e4 = buscar(pags[2], QStringLiteral("Etiqueta 4"));
             ASSERT_TRUE(e1 && e3 && e4);
             // Labels 1 and 3 share a row, and label 4 starts the next row 40 px lower.
             EXPECT_NEAR(e1->top(), e3->top(), 1);
             EXPECT_NEAR(e4->top() - e1->top(), 40, 1);
             // The child band follows the footer it belongs to.
             const auto total = buscar(pags[2], QStringLiteral("Total de piezas:"));
             const auto firma = buscar(pags[2], QStringLiteral("Recibió:"));
             ASSERT_TRUE(total && firma);
             // The child band's text stands 32 px below the footer's text.
             EXPECT_NEAR(firma->top() - total->top(), 22 + 10, 1.5);
             // A template that uses all these bands must prepare without a single warning.
             EXPECT_TRUE(r.warnings.isEmpty()) << r.warnings.join(u'\n').toStdString();
         }},
        {"sin-fin.fr3",
         [&](Report&) { llenar(40); },
         {{1, "TICKET DE VENTA", -1, mmToPx(0.5) + GapY},
          {1, "Pieza 40", GapX, mmToPx(0.5) + 30 + 39 * 15 + GapY},
          {1, "Gracias por su compra", -1, mmToPx(0.5) + 30 + 40 * 15 + GapY}},
         {},
         1,
         [](const PreparedReport& r, const QString& pdf) {
             // One page as long as the ticket, not the 3,276 mm of paper the designer holds.
             EXPECT_NEAR(r.pages[0].heightMm, pxToMm(mmToPx(0.5) + 30 + 40 * 15 + 20), 0.5);
             // pdfinfo must report exactly one page.
             EXPECT_TRUE(
                 run(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("Pages:           1")));
         }},
    };
    // SCOPED_TRACE names the template in every failure of its case.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.plantilla);
        imprimir(c);
    }
}

// A template whose filter and condition use operators outside the supported subset must stop
// preparing with a single message.
TEST_F(ReportFeatures, AFilterOrConditionOutsideTheSubsetStopsTheReportNamingIt)
{
    const QString ruta =
        zv::test::sourceDir() + QStringLiteral("/tests/platform/report/plantillas/filtro-fuera.fr3");
    llenar(3);
    Report r;
    r.setDataset(QStringLiteral("Lineas"), &lineas);
    r.loadFromFile(ruta);
    try {
        r.prepare();
        ADD_FAILURE() << "printed";
    } catch (const EReportError& e) {
        // The message names the file, each offending object, its whole expression and the
        // unsupported part in «».
        for (const char* parte : {"filtro-fuera.fr3", "Largas", "Length(<Lineas.\"Pieza\">) > 8", "«Length»",
                                  "Caras", "<Lineas.\"Cantidad\"> * 2 > 8", "«*»"}) {
            SCOPED_TRACE(parte);
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(parte))) << e.message().toStdString();
        }
        // A highlight only changes looks: one that cannot be read is no reason to stop.
        EXPECT_FALSE(e.message().contains(QStringLiteral("memCara"))) << e.message().toStdString();
    }
    // After the failure nothing is left prepared.
    EXPECT_EQ(r.prepared(), nullptr);
}

// What a filter uses outside the subset is named in the message, whatever place it takes.
TEST(ReportExpression, WhatAFilterUsesOutsideTheSubsetIsNamed)
{
    // Each filter pairs with the text its parse error must contain: the token quoted in «», or a
    // description of the syntax error.
    const struct {
        const char* filtro;
        const char* dice;
    } casos[] = {
        {"<L.\"Cantidad\"> mod 2 = 0", "«mod»"},
        {"<L.\"Cantidad\"> in [3, 6]", "«in»"},
        {"<L.\"Pieza\"> like 'A%'", "«like»"},
        {"<L.\"Activo\"> xor True", "«xor»"},
        {"<L.\"Cantidad\"> > 5 > 3", "«>»"},
        {"Length(<L.\"Pieza\">) > 3", "«Length»"},
        {"<L.\"Cantidad\"> * 2 > 8", "«*»"},
        {"<L.\"Pieza\"> = \"A\"", "«\"»"},
        {"<L.\"Cantidad\"> = 3 or", "termina antes de tiempo"},
        {"(<L.\"Cantidad\"> = 3))", "cierra un paréntesis que no se abrió"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.filtro);
        QString error;
        // parse returns an empty result and writes the reason into error.
        EXPECT_FALSE(Expression::parse(QString::fromUtf8(c.filtro), &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.dice))) << error.toStdString();
    }
}

// Our own delivery template: a delivery of 230 lines has its column headings on every page.
TEST_F(ReportFeatures, TheShippedDeliveryRepeatsItsColumnHeadingsOnEveryPage)
{
    // Only Folio, Fecha and Destinatario are filled, and the other header fields are left empty.
    TableReportData entrega({"Folio", "Fecha", "Destinatario", "Transporte", "Placas", "Conductor", "Factura",
                             "Tipo", "Observaciones"});
    entrega.addRow({QStringLiteral("88"), QDateTime(QDate(2026, 3, 14), QTime(9, 0)),
                    QStringLiteral("Cliente"), QString(), QString(), QString(), QString(), QString(),
                    QString()});
    TableReportData detalle({"Partida", "Cantidad", "Descripcion"});
    // 230 detail rows run to at least six pages.
    for (int i = 1; i <= 230; ++i)
        detalle.addRow({i, 1, QStringLiteral("Pieza %1").arg(i)});
    Report r;
    r.setDataset(QStringLiteral("Entregas"), &entrega);
    r.setDataset(QStringLiteral("Entrega Detalle"), &detalle);
    r.loadFromFile(zv::test::sourceDir() + QStringLiteral("/reports/Entregas.fr3"));
    r.prepare();
    const QString pdf = dir.filePath(QStringLiteral("Entregas.pdf"));
    writePdf(*r.prepared(), pdf);
    const auto pags = palabras(pdf);
    ASSERT_GE(pags.size(), 6u);
    // The top of the headings on page 1, where the delivery header stands above them.
    double y1 = 0;
    for (size_t i = 0; i < pags.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const auto titulos = buscar(pags[i], QStringLiteral("Partida Cantidad Descripción"));
        ASSERT_TRUE(titulos);
        // On later pages the headings must stand higher than on page 1, because only the page
        // header is above them there.
        if (i == 0)
            y1 = titulos->top();
        else
            EXPECT_LT(titulos->top(), y1) << "right under the page header";
    }
    // The last detail row must reach the last page.
    EXPECT_TRUE(buscar(pags.back(), QStringLiteral("Pieza 230")));
}

} // namespace
