// What a customer's template must never get wrong in silence: figures (running totals and the
// designer's flags), the bands that close data bands, child bands of every band, a footer after each
// row, colours of the system palette, highlights that are only looks, long texts over pages, columns
// and a summary at the foot of the page. One small template of ours per case (tests/platform/report/
// plantillas), its printed texts and their places read back from the PDF.
#include "tests/platform/report/CasosDePlantilla.h"

#include "platform/log/Log.h"
#include "platform/report/Expression.h"

#include <QFile>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>
#include <numeric>

namespace {

using namespace zv::report;
using namespace zv::test::plantillas;

// The bottom of the printable area of an A4 page with 10 mm margins, in designer pixels.
const double Fondo = mmToPx(287);

// The numbers of the rows "Pieza N" printed on each page.
std::vector<std::vector<int>> piezasPorPagina(const QString& pdf)
{
    std::vector<std::vector<int>> out;
    for (const auto& pagina : palabras(pdf)) {
        auto& filas = out.emplace_back();
        for (size_t i = 0; i + 1 < pagina.size(); ++i)
            if (pagina[i].texto == u"Pieza" && std::abs(pagina[i].caja.left() - (M + GapX)) < 1.5)
                filas.push_back(pagina[i + 1].texto.toInt());
    }
    return out;
}

// The lefts of the words `texto` at the height `y` of the page.
std::vector<double> izquierdas(const std::vector<Palabra>& pagina, const QString& texto, double y)
{
    std::vector<double> out;
    for (const Palabra& p : pagina)
        if (p.texto == texto && std::abs(p.caja.top() - y) < 2.5)
            out.push_back(p.caja.left());
    return out;
}

int veces(const PreparedReport& r, const QString& texto)
{
    int n = 0;
    for (const PreparedPage& p : r.pages)
        for (const PreparedItem& it : p.items)
            for (const QString& l : it.lines)
                n += l.contains(texto) ? 1 : 0;
    return n;
}

// The item drawn with its left edge at `x` on the page: a cell of a row.
const PreparedItem* celdaEn(const PreparedPage& p, double x)
{
    for (const PreparedItem& it : p.items)
        if (it.kind == ObjectKind::Text && std::abs(it.rect.left() - x) < 0.5)
            return &it;
    return nullptr;
}

TEST_F(ReportFeatures, FiguresAndClosingBandsPrintAsDesigned)
{
    int renglones = 0;
    const Caso casos[] = {
        // A group, a filter and a highlight naming a dataset whose name has a space, without brackets.
        {"espacios.fr3",
         [&](Report&) {
             lineas.clear();
             lineas.addRow({"1", "Tornillo", "Activo", 5, false, "A"});
             lineas.addRow({"2", "Tuerca", "Activo", 1, false, "A"});
             lineas.addRow({"3", "Rondana", "Activo", 2, false, "A"});
             lineas.addRow({"4", "Muestra", "Activo", 6, true, "A"});
             lineas.addRow({"5", "Perno", "Activo", 4, false, "B"});
             lineas.addRow({"6", "Clavo", "Activo", 1, false, "B"});
         },
         {{1, "Almacén A", M + GapX, M + GapY},
          {1, "Tornillo x 5", M + GapX, M + 22 + GapY},
          {1, "Rondana x 2", M + GapX, M + 42 + GapY},
          {1, "Almacén B", M + GapX, M + 62 + GapY},
          {1, "Perno x 4", M + GapX, M + 84 + GapY}},
         {"Tuerca", "Clavo", "Muestra"},
         1,
         [](const PreparedReport& r, const QString&) {
             EXPECT_EQ(itemCon(r, 1, QStringLiteral("Tornillo"))->fontColor, QColor(Qt::red));
             EXPECT_EQ(itemCon(r, 1, QStringLiteral("Rondana"))->fontColor, QColor(Qt::black));
             EXPECT_EQ(itemCon(r, 1, QStringLiteral("Perno"))->fontColor, QColor(Qt::red));
         }},
        // Three pages: each page footer holds the page's sum and the running total of every row so far; the
        // summary counts a hidden band's rows only when its flags say so.
        {"acumulado.fr3",
         [&](Report&) { llenar(120); },
         {{3, "Con las ocultas: 7260", M + GapX, -1}, {3, "Sin las ocultas: 0", M + GapX, -1}},
         {"Oculta"},
         3,
         [](const PreparedReport&, const QString& pdf) {
             const auto filas = piezasPorPagina(pdf);
             const auto pags = palabras(pdf);
             int acumulado = 0, cuantas = 0;
             for (size_t p = 0; p < filas.size(); ++p) {
                 SCOPED_TRACE(p + 1);
                 ASSERT_FALSE(filas[p].empty());
                 const int pagina = std::accumulate(filas[p].begin(), filas[p].end(), 0);
                 acumulado += pagina;
                 cuantas += int(filas[p].size());
                 const double y = Fondo - 22 + GapY;
                 for (const QString& t : {QStringLiteral("En la página: %1").arg(pagina),
                                          QStringLiteral("Acumulado: %1").arg(acumulado),
                                          QStringLiteral("Filas: %1").arg(cuantas)}) {
                     const auto caja = buscar(pags[p], t);
                     ASSERT_TRUE(caja) << t.toStdString();
                     EXPECT_NEAR(caja->top(), y, 2.5) << t.toStdString();
                 }
             }
             EXPECT_EQ(acumulado, 7260);
         }},
        // The detail's footer after each order's lines, and the orders' own footer after the last order.
        {"maestro-detalle.fr3",
         [&](Report&) {
             llenar(3);
             pedidos.clear();
             pedidos.addRow({"A-1", "Cliente uno"});
             pedidos.addRow({"A-2", "Cliente dos"});
         },
         {{1, "Pedido A-1", M + GapX, M + GapY},
          {1, "Pieza 1", M + 20 + GapX, M + 20 + GapY},
          {1, "Pieza 3", M + 20 + GapX, M + 60 + GapY},
          {1, "Piezas del pedido: 6", M + 20 + GapX, M + 80 + GapY},
          {1, "Pedido A-2", M + GapX, M + 100 + GapY},
          {1, "Pedidos: 2", M + GapX, M + 200 + GapY}},
         {"12"},
         1,
         [](const PreparedReport& r, const QString&) {
             EXPECT_EQ(veces(r, QStringLiteral("Piezas del pedido: 6")), 2);
             EXPECT_TRUE(r.warnings.isEmpty()) << r.warnings.join(u'\n').toStdString();
         }},
        // Child bands under the page header and footer, the column header and footer and an overlay; a
        // child band naming itself prints once a row and is said.
        {"hijas.fr3",
         [&](Report&) { llenar(30); },
         {{1, "Encabezado de página", M + GapX, M + GapY},
          {1, "Hija del encabezado", M + GapX, M + 20 + GapY},
          {1, "Encabezado de columna", M + GapX, M + 40 + GapY},
          {1, "Hija de las columnas", M + GapX, M + 60 + GapY},
          {1, "Pieza 1", M + GapX, M + 80 + GapY},
          {1, "Nota de C-001", M + 20 + GapX, M + 100 + GapY},
          {1, "Pieza 2", M + GapX, M + 120 + GapY},
          {1, "Pie de columna", M + GapX, Fondo - 80 + GapY},
          {1, "Hija del pie de columna", M + GapX, Fondo - 60 + GapY},
          {1, "Pie de página 1", M + GapX, Fondo - 40 + GapY},
          {1, "Hija del pie de página", M + GapX, Fondo - 20 + GapY},
          {1, "MARCA", M + 450 + GapX, M + 300 + GapY},
          {1, "SEGUNDA MARCA", M + 450 + GapX, M + 400 + GapY},
          {2, "Hija del encabezado", M + GapX, M + 20 + GapY},
          {2, "Hija de las columnas", M + GapX, M + 60 + GapY},
          {2, "Nota de C-030", M + 20 + GapX, -1},
          {2, "Hija del pie de página", M + GapX, Fondo - 20 + GapY},
          {2, "SEGUNDA MARCA", M + 450 + GapX, M + 400 + GapY}},
         {},
         2,
         [](const PreparedReport& r, const QString&) {
             EXPECT_EQ(veces(r, QStringLiteral("Nota de")), 30);
             EXPECT_EQ(r.warnings.filter(QStringLiteral("Nota")).size(), 1)
                 << r.warnings.join(u'\n').toStdString();
         }},
        // A footer after each row, with that row's figures.
        {"pie-cada-fila.fr3",
         [&](Report&) { llenar(3); },
         {{1, "Pieza 1 x 1", M + GapX, M + GapY},
          {1, "Subtotal de C-001: 1", M + 20 + GapX, M + 22 + GapY},
          {1, "Pieza 2 x 2", M + GapX, M + 44 + GapY},
          {1, "Subtotal de C-002: 2", M + 20 + GapX, M + 66 + GapY},
          {1, "Pieza 3 x 3", M + GapX, M + 88 + GapY},
          {1, "Subtotal de C-003: 3", M + 20 + GapX, M + 110 + GapY}},
         {},
         1,
         [](const PreparedReport& r, const QString&) { EXPECT_EQ(veces(r, QStringLiteral("Subtotal")), 3); }},
        // System colours as numbers of either form and colour names: their usual colours, never black.
        {"colores.fr3",
         {},
         {{1, "Ayuda en globo", M + GapX, M + GapY}, {1, "Renglón elegido", M + 350 + GapX, M + GapY}},
         {},
         1,
         [](const PreparedReport& r, const QString& pdf) {
             const struct {
                 const char* texto;
                 QColor relleno; // invalid: none
             } celdas[] = {
                 {"Ayuda en globo", QColor(255, 255, 225)},   {"Renglón elegido", QColor(0, 120, 215)},
                 {"Fondo de menú", QColor(240, 240, 240)},    {"Luz de relieve", QColor(227, 227, 227)},
                 {"Crema por nombre", QColor(255, 251, 240)}, {"Verde por nombre", QColor(192, 220, 192)},
                 {"Ayuda por nombre", QColor(255, 255, 225)}, {"Color de sistema desconocido", QColor()},
             };
             for (const auto& c : celdas) {
                 SCOPED_TRACE(c.texto);
                 const PreparedItem* it = itemCon(r, 1, QString::fromUtf8(c.texto));
                 ASSERT_NE(it, nullptr);
                 EXPECT_EQ(it->fill.visible(), c.relleno.isValid());
                 if (c.relleno.isValid()) {
                     EXPECT_EQ(it->fill.color, c.relleno);
                 }
             }
             EXPECT_EQ(itemCon(r, 1, QStringLiteral("Ayuda en globo"))->fontColor, QColor(Qt::black));
             EXPECT_EQ(itemCon(r, 1, QStringLiteral("Renglón elegido"))->fontColor, QColor(Qt::white));
             // On paper: no box is a black bar, and the white text stands on the blue one.
             const QString prefijo = QFileInfo(pdf).absolutePath() + QStringLiteral("/colores");
             run(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"),
                  QStringLiteral("-singlefile"), pdf, prefijo});
             const QImage img(prefijo + QStringLiteral(".png"));
             ASSERT_FALSE(img.isNull());
             for (double y : {0.0, 40.0, 80.0, 120.0})
                 for (double x : {0.0, 350.0}) {
                     SCOPED_TRACE(QStringLiteral("%1, %2").arg(x).arg(y).toStdString());
                     EXPECT_LT(parte(img, QRectF(M + x, M + y, 300, 30), Qt::black), 0.2);
                 }
             const QRectF azul(M + 350, M, 300, 30);
             EXPECT_GT(parte(img, azul, QColor(0, 120, 215)), 0.6);
             EXPECT_GT(parte(img, azul, Qt::white), 0.02);
         }},
        // A row taller than four pages, its last line one more than a page holds: every line once, in
        // order, none below the bottom margin, and the cell beside it framed as far down on every page.
        {"partido.fr3",
         [&](Report& r) {
             const QFont letra = r.findObject(QStringLiteral("memLargo"))->font;
             const double renglon = QFontMetricsF(letra).height() + 2;
             renglones = 4 * int((Fondo - M) / renglon) + 1;
             QStringList texto;
             for (int i = 1; i <= renglones; ++i)
                 texto << QStringLiteral("Renglón %1").arg(i);
             lineas.clear();
             lineas.addRow({"Vecino", texto.join(u'\n'), "Activo", 1, false, "A"});
             lineas.addRow({"C-2", "Después", "Activo", 1, false, "A"});
         },
         {{1, "Renglón 1", M + GapX, M + GapY}, {1, "Vecino", M + 300 + GapX, M + GapY}},
         {},
         5,
         [&](const PreparedReport& r, const QString&) {
             QStringList impresos;
             for (const PreparedPage& p : r.pages)
                 for (const PreparedItem& it : p.items) {
                     EXPECT_LE(it.rect.bottom(), Fondo + 0.5) << it.lines.join(u' ').toStdString();
                     for (const QString& l : it.lines)
                         if (l.startsWith(QStringLiteral("Renglón")))
                             impresos << l;
                 }
             QStringList esperados;
             for (int i = 1; i <= renglones; ++i)
                 esperados << QStringLiteral("Renglón %1").arg(i);
             EXPECT_EQ(impresos, esperados);
             for (size_t p = 0; p < r.pages.size(); ++p) {
                 SCOPED_TRACE(p + 1);
                 const PreparedItem* largo = celdaEn(r.pages[p], M);
                 const PreparedItem* vecino = celdaEn(r.pages[p], M + 300);
                 ASSERT_TRUE(largo && vecino);
                 EXPECT_NEAR(vecino->rect.top(), largo->rect.top(), 0.5);
                 EXPECT_NEAR(vecino->rect.bottom(), largo->rect.bottom(), 0.5);
             }
             // The next row starts under the taller of the two, on the last page.
             const PreparedItem* despues = itemCon(r, 5, QStringLiteral("Después"));
             ASSERT_NE(despues, nullptr);
             const PreparedItem* largo = celdaEn(r.pages[4], M);
             EXPECT_NEAR(despues->rect.top(), largo->rect.bottom(), 0.5);
             EXPECT_EQ(largo->lines, QStringList{esperados.last()});
         }},
        // Column headers and footers over each column of the page.
        {"columnas.fr3",
         [&](Report&) { llenar(60); },
         {{1, "Clave Pieza", M + GapX, M + GapY},
          {1, "C-001 Pieza 1", M + GapX, M + 20 + GapY},
          {1, "C-051 Pieza 51", M + mmToPx(95) + GapX, M + 20 + GapY},
          {1, "Fin de columna", M + GapX, Fondo - 20 + GapY}},
         {},
         1,
         [](const PreparedReport&, const QString& pdf) {
             const auto pags = palabras(pdf);
             const std::vector<double> columnas = {M + GapX, M + mmToPx(95) + GapX};
             for (const auto& [texto, y] : {std::pair{QStringLiteral("Clave"), M + GapY},
                                            std::pair{QStringLiteral("Fin"), Fondo - 20 + GapY}}) {
                 const std::vector<double> x = izquierdas(pags[0], texto, y);
                 ASSERT_EQ(x.size(), 2u) << texto.toStdString();
                 EXPECT_NEAR(x[0], columnas[0], 1.5);
                 EXPECT_NEAR(x[1], columnas[1], 1.5);
             }
         }},
        // A summary asked to print at the bottom: right over the page footer.
        {"abajo.fr3",
         [&](Report&) { llenar(3); },
         {{1, "Pieza 3", M + GapX, M + 40 + GapY},
          {1, "Recibí conforme", M + GapX, Fondo - 40 + GapY},
          {1, "Pie de página", M + GapX, Fondo - 20 + GapY}},
         {},
         1,
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.plantilla);
        imprimir(c);
    }
}

// The log written while it lives.
class Bitacora {
public:
    Bitacora() { zv::log::setFolderForTests(dir.filePath(QStringLiteral("log"))); }
    ~Bitacora() { zv::log::setFolderForTests({}); }
    QString text() const
    {
        QFile f(zv::log::filePath());
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

private:
    QTemporaryDir dir;
};

// The object's own value and `mod` change looks; a highlight that cannot be read, or cannot be worked
// out on a row, leaves the object printed as designed and is said in the preview's list and the log.
TEST_F(ReportFeatures, AHighlightOnlyChangesLooksAndNeverStopsTheReport)
{
    const Bitacora log;
    const Caso caso{
        "resaltados.fr3",
        [&](Report&) {
            lineas.clear();
            lineas.addRow({"C-1", "Tornillo", "Activo", -3, false, "A"});
            lineas.addRow({"C-2", "Tuerca", "Activo", 5, false, "A"});
            lineas.addRow({"C-3", "Rondana", "Activo", 0, false, "A"});
            lineas.addRow({"C-4", "Perno", "Activo", -1, false, "A"});
        },
        {{1, "-3", -1, M + GapY},
         {1, "Tornillo", M + 120 + GapX, M + GapY},
         {1, "Fila 4", -1, M + 60 + GapY}},
        {},
        1,
        [&](const PreparedReport& r, const QString&) {
            const struct {
                int fila;
                const char* texto;
                QColor letra;
                bool cebra;
            } filas[] = {
                {1, "Tornillo", Qt::red, false},
                {2, "Tuerca", Qt::black, true},
                {3, "Rondana", Qt::black, false},
                {4, "Perno", Qt::red, true},
            };
            for (const auto& f : filas) {
                SCOPED_TRACE(f.texto);
                const double y = M + (f.fila - 1) * 20;
                const PreparedItem* importe = nullptr;
                const PreparedItem* cebra = nullptr;
                const PreparedItem* raro = nullptr;
                const PreparedItem* entreCero = nullptr;
                for (const PreparedItem& it : r.pages[0].items) {
                    if (std::abs(it.rect.top() - y) > 0.5)
                        continue;
                    const double x = it.rect.left() - M;
                    (std::abs(x) < 0.5         ? importe
                     : std::abs(x - 120) < 0.5 ? cebra
                     : std::abs(x - 340) < 0.5 ? raro
                                               : entreCero) = &it;
                }
                ASSERT_TRUE(importe && cebra && raro && entreCero);
                EXPECT_EQ(importe->fontColor, f.letra) << "Value < 0";
                EXPECT_EQ(cebra->fill.visible(), f.cebra) << "(<Line> mod 2) = 0";
                EXPECT_EQ(raro->fontColor, QColor(Qt::black));
                // 1 mod -3, 2 mod 5 and 3 mod 0 (not worked out) hold not; 4 mod -1 = 0 does.
                EXPECT_EQ(entreCero->fontColor, f.fila == 4 ? QColor(Qt::red) : QColor(Qt::black));
            }
            for (const char* objeto : {"memRaro", "memEntreCero"}) {
                SCOPED_TRACE(objeto);
                EXPECT_EQ(r.warnings.filter(QString::fromUtf8(objeto)).size(), 1)
                    << r.warnings.join(u'\n').toStdString();
                EXPECT_TRUE(log.text().contains(QString::fromUtf8(objeto)));
            }
            EXPECT_TRUE(r.warnings.filter(QStringLiteral("memRaro"))[0].contains(QStringLiteral("Length")));
            EXPECT_TRUE(
                r.warnings.filter(QStringLiteral("memEntreCero"))[0].contains(QStringLiteral("cero")));
        }};
    imprimir(caso);
}

// An aggregate counts as its flags ask or the report does not print: never a figure of another kind.
TEST(ReportAggregates, FlagsOrBandsTheEngineDoesNotKnowStopTheReportNamingTheObject)
{
    const struct {
        const char* total;
        const char* dice;
    } casos[] = {
        {"SUM(<Lineas.\"Cantidad\">, Filas, 4)", "«4»"},
        {"SUM(<Lineas.\"Cantidad\">, Filas, -1)", "«-1»"},
        {"MAX(<Lineas.\"Cantidad\">, Filas, dos)", "«dos»"},
        {"COUNT(Filas, 8)", "«8»"},
        {"AVG(<Lineas.\"Cantidad\">, Fila)", "la banda Fila"},
    };
    TableReportData lineas({"Cantidad"});
    lineas.addRow({5});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.total);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("Totales.fr3"));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport><TfrxReportPage Name=\"Page1\">"
                    "<TfrxMasterData Name=\"Filas\" Height=\"20\" DataSetName=\"Lineas\"/>"
                    "<TfrxReportSummary Name=\"Resumen\" Top=\"40\" Height=\"20\"><TfrxMemoView "
                    "Name=\"memTotal\" "
                    "Width=\"300\" Height=\"20\" Text=\"Total: [%1]\"/></TfrxReportSummary>"
                    "</TfrxReportPage></TfrxReport>")
                    .arg(QString::fromUtf8(c.total).toHtmlEscaped())
                    .toUtf8());
        f.close();
        Report r;
        r.setDataset(QStringLiteral("Lineas"), &lineas);
        r.loadFromFile(ruta);
        try {
            r.prepare();
            ADD_FAILURE() << "printed";
        } catch (const EReportError& e) {
            for (const QString& parte : {QStringLiteral("Totales.fr3"), QStringLiteral("memTotal"),
                                         QString::fromUtf8(c.total), QString::fromUtf8(c.dice)})
                EXPECT_TRUE(e.message().contains(parte))
                    << parte.toStdString() << " en " << e.message().toStdString();
        }
        EXPECT_EQ(r.prepared(), nullptr);
    }
}

// The shipped delivery with a group written as the designer writes it, without angle brackets.
TEST_F(ReportFeatures, TheShippedDeliveryPrintsAGroupOnADatasetWhoseNameHasASpace)
{
    QFile original(zv::test::sourceDir() + QStringLiteral("/reports/Entregas.fr3"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(original.readAll());
    const QString detalle = QStringLiteral("<TfrxDetailData Name=\"DetailData1\"");
    ASSERT_TRUE(xml.contains(detalle));
    xml.replace(
        detalle,
        QStringLiteral(
            "<TfrxGroupHeader Name=\"PorDescripcion\" Top=\"430\" Width=\"740\" Height=\"20\" "
            "Condition=\"Entrega Detalle.&quot;Descripcion&quot;\"><TfrxMemoView Name=\"memGrupo\" "
            "Left=\"0\" Top=\"0\" Width=\"400\" Height=\"20\" Font.Name=\"Arial\" Font.Height=\"-11\" "
            "Text=\"Grupo: [Entrega Detalle.&quot;Descripcion&quot;]\"/></TfrxGroupHeader>") +
            detalle);
    const QString ruta = dir.filePath(QStringLiteral("Entregas.fr3"));
    QFile copia(ruta);
    ASSERT_TRUE(copia.open(QIODevice::WriteOnly));
    copia.write(xml.toUtf8());
    copia.close();

    TableReportData entrega({"Folio", "Fecha", "Destinatario", "Transporte", "Placas", "Conductor", "Factura",
                             "Tipo", "Observaciones"});
    entrega.addRow({QStringLiteral("88"), QDateTime(QDate(2026, 3, 14), QTime(9, 0)),
                    QStringLiteral("Cliente"), QString(), QString(), QString(), QString(), QString(),
                    QString()});
    TableReportData detalleDatos({"Partida", "Cantidad", "Descripcion"});
    detalleDatos.addRow({1, 2, QStringLiteral("Tornillo")});
    detalleDatos.addRow({2, 3, QStringLiteral("Tornillo")});
    detalleDatos.addRow({3, 1, QStringLiteral("Tuerca")});
    Report r;
    r.setDataset(QStringLiteral("Entregas"), &entrega);
    r.setDataset(QStringLiteral("Entrega Detalle"), &detalleDatos);
    r.loadFromFile(ruta);
    r.prepare();
    const QString pdf = dir.filePath(QStringLiteral("Entregas.pdf"));
    writePdf(*r.prepared(), pdf);
    const auto pags = palabras(pdf);
    ASSERT_EQ(pags.size(), 1u);
    const auto tornillo = buscar(pags[0], QStringLiteral("Grupo: Tornillo"));
    const auto tuerca = buscar(pags[0], QStringLiteral("Grupo: Tuerca"));
    ASSERT_TRUE(tornillo && tuerca);
    EXPECT_NEAR(tuerca->top() - tornillo->top(), 20 + 2 * 20, 2.5) << "a header, two lines, the next header";
    EXPECT_EQ(veces(*r.prepared(), QStringLiteral("Grupo:")), 2);
    EXPECT_TRUE(buscar(pags[0], QStringLiteral("Piezas: 6")));
}

// How a condition reads a dataset whose name has spaces, and what only a highlight may use.
TEST(ReportExpression, DatasetNamesWithSpacesAndWhatOnlyHighlightsUse)
{
    const struct {
        const char* texto;
        Dialect dialecto;
        QStringList campos; // "dataset|field" of each field operand, in order
        const char* error;  // empty: it reads
    } casos[] = {
        {"Entrega Detalle.\"Descripcion\" = 'Tornillo'",
         Dialect::Condition,
         {"Entrega Detalle|Descripcion"},
         ""},
        {"not Salidas internas Detalle.\"Cantidad\" > 2 and Entregas.\"Folio\" <> ''",
         Dialect::Condition,
         {"Salidas internas Detalle|Cantidad", "Entregas|Folio"},
         ""},
        {"<Line> mod 2 = 0 or Value < 0", Dialect::Highlight, {}, ""},
        {"(Entrega Detalle.\"Partida\" mod 2) = 1", Dialect::Highlight, {"Entrega Detalle|Partida"}, ""},
        {"<Line> mod 2 = 0", Dialect::Condition, {}, "«mod»"},
        {"Entrega Detalle = 1", Dialect::Condition, {}, "«Detalle»"},
        {"Entrega Detalle.\"Descripcion", Dialect::Condition, {}, "no se cierra"},
        {"<Line> mod (1 = 1) = 0", Dialect::Highlight, {}, "«mod»"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        QString error;
        const std::optional<Expression> e = Expression::parse(QString::fromUtf8(c.texto), &error, c.dialecto);
        if (*c.error) {
            EXPECT_FALSE(e);
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
            continue;
        }
        ASSERT_TRUE(e) << error.toStdString();
        QStringList campos;
        for (const Operand& op : e->operands())
            if (op.kind == Operand::Kind::Field)
                campos << op.dataset + u'|' + op.name;
        EXPECT_EQ(campos, c.campos);
    }
    // Evaluated: Value is what the caller gives for the object (here <Line> is 7); mod of a text or by zero
    // is said.
    const auto valor = [](QVariant v) {
        return [v](const Operand& op) {
            return op.kind == Operand::Kind::Literal ? op.value
                   : op.kind == Operand::Kind::Value ? v
                                                     : QVariant(qint64(7));
        };
    };
    const auto cebra =
        *Expression::parse(QStringLiteral("<Line> mod 2 = 1 and Value < 0"), nullptr, Dialect::Highlight);
    EXPECT_TRUE(cebra.test(valor(-2)));
    EXPECT_FALSE(cebra.test(valor(2)));
    const auto porCero =
        *Expression::parse(QStringLiteral("<Line> mod Value = 0"), nullptr, Dialect::Highlight);
    QString problema;
    EXPECT_FALSE(porCero.test(valor(0), &problema));
    EXPECT_TRUE(problema.contains(QStringLiteral("cero"))) << problema.toStdString();
    EXPECT_FALSE(porCero.test(valor(QStringLiteral("siete")), &problema));
    EXPECT_TRUE(problema.contains(QStringLiteral("siete"))) << problema.toStdString();
}

} // namespace
