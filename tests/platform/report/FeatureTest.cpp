// What customers' templates commonly hold, one small template of ours per feature (tests/platform/report/
// plantillas): each is prepared, written to PDF and read back with `pdftotext -bbox`, and the table says
// which texts print on which page and where (designer pixels from the paper's corner), and which must
// not print. Colours, pictures and styles are checked on the prepared pages, and the white title on a
// coloured box on the page image.
#include "platform/report/Export.h"
#include "platform/report/Expression.h"
#include "platform/report/Report.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace {

using namespace zv::report;

// Designer pixels of the 10 mm margin every template here has, and the text's inner gaps.
const double M = mmToPx(10);
constexpr double GapX = 2, GapY = 1;

struct Palabra {
    QString texto;
    QRectF caja; // designer pixels
};

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 falló: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The words of each page of the PDF with their boxes, top to bottom and left to right.
std::vector<std::vector<Palabra>> palabras(const QString& pdf)
{
    const QString html =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    std::vector<std::vector<Palabra>> paginas;
    static const QRegularExpression page(QStringLiteral(R"(<page )"));
    static const QRegularExpression word(QStringLiteral(
        R"x(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)x"));
    const QStringList partes = html.split(page);
    for (qsizetype i = 1; i < partes.size(); ++i) {
        auto& p = paginas.emplace_back();
        for (auto m = word.globalMatch(partes[i]); m.hasNext();) {
            const auto w = m.next();
            const double k = PixelsPerInch / 72; // points to designer pixels
            QString t = w.captured(5);
            t.replace(QLatin1String("&amp;"), QLatin1String("&"))
                .replace(QLatin1String("&lt;"), QLatin1String("<"));
            t.replace(QLatin1String("&gt;"), QLatin1String(">"))
                .replace(QLatin1String("&quot;"), QLatin1String("\""));
            p.push_back({t, QRectF(QPointF(w.captured(1).toDouble() * k, w.captured(2).toDouble() * k),
                                   QPointF(w.captured(3).toDouble() * k, w.captured(4).toDouble() * k))});
        }
        std::stable_sort(p.begin(), p.end(), [](const Palabra& a, const Palabra& b) {
            if (std::abs(a.caja.top() - b.caja.top()) > 2)
                return a.caja.top() < b.caja.top();
            return a.caja.left() < b.caja.left();
        });
    }
    return paginas;
}

// Where the words of `texto` stand in a row on the page: the box from the first to the last.
std::optional<QRectF> buscar(const std::vector<Palabra>& pagina, const QString& texto)
{
    const QStringList buscadas = texto.split(u' ', Qt::SkipEmptyParts);
    for (size_t i = 0; i + buscadas.size() <= pagina.size(); ++i) {
        QRectF caja = pagina[i].caja;
        bool iguales = true;
        for (qsizetype k = 0; k < buscadas.size() && iguales; ++k) {
            const Palabra& p = pagina[i + size_t(k)];
            iguales = p.texto == buscadas[k] && std::abs(p.caja.top() - pagina[i].caja.top()) <= 2;
            caja = caja.united(p.caja);
        }
        if (iguales)
            return caja;
    }
    return std::nullopt;
}

struct Esperado {
    int pagina; // 1-based
    QString texto;
    double x = -1, y = -1; // designer pixels of the text's top-left, -1: anywhere
};

struct Caso {
    const char* plantilla;
    std::function<void(Report&)> preparar;
    std::vector<Esperado> imprime;
    QStringList noImprime;
    int paginas;
    std::function<void(const PreparedReport&, const QString& pdf)> ademas;
};

// A PNG of a stamp, as a template's picture file or a field's bytes.
QByteArray sello()
{
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(QColor(0xC0, 0x00, 0x00));
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

const PreparedItem* itemCon(const PreparedReport& r, int pagina, const QString& texto)
{
    for (const PreparedItem& it : r.pages[size_t(pagina - 1)].items)
        if (it.kind == ObjectKind::Text && it.lines.join(u' ').contains(texto))
            return &it;
    return nullptr;
}

// Share of the pixels of `zona` (designer pixels) near `color` on a page image drawn at 96 dpi.
double parte(const QImage& img, const QRectF& zona, const QColor& color)
{
    int cerca = 0, total = 0;
    for (int y = int(zona.top()); y < int(zona.bottom()); ++y)
        for (int x = int(zona.left()); x < int(zona.right()); ++x) {
            const QColor c = img.pixelColor(x, y);
            ++total;
            if (std::abs(c.red() - color.red()) < 40 && std::abs(c.green() - color.green()) < 40 &&
                std::abs(c.blue() - color.blue()) < 40)
                ++cerca;
        }
    return total ? double(cerca) / total : 0;
}

class ReportFeatures : public ::testing::Test {
protected:
    TableReportData lineas{{"Clave", "Pieza", "Estado", "Cantidad", "Muestra", "Grupo"}};
    TableReportData etiquetas{{"N"}};
    TableReportData piezas{{"Pieza", "Foto", "Ruta"}};
    QTemporaryDir dir;

    void llenar(int n)
    {
        lineas.clear();
        for (int i = 1; i <= n; ++i)
            lineas.addRow({QStringLiteral("C-%1").arg(i, 3, 10, QChar(u'0')),
                           QStringLiteral("Pieza %1").arg(i), QStringLiteral("Activo"), i, false,
                           i <= n / 2 ? QStringLiteral("A") : QStringLiteral("B")});
    }
};

TEST_F(ReportFeatures, EachTemplatePrintsItsTextsWhereDesigned)
{
    const QString carpeta = zv::test::sourceDir() + QStringLiteral("/tests/platform/report/plantillas/");
    QFile png(dir.filePath(QStringLiteral("sello.png")));
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write(sello());
    png.close();

    const Caso casos[] = {
        {"oculto.fr3",
         {},
         {{1, "Recibo 77", M + GapX, M + GapY}, {1, "Gracias por su compra", M + GapX, M + 60 + GapY}},
         {"Copia de control", "Consulte en el portal"},
         1,
         [](const PreparedReport& r, const QString&) {
             for (const PreparedItem& it : r.pages[0].items)
                 EXPECT_NE(it.kind, ObjectKind::Line) << "a hidden line printed";
         }},
        {"filtro.fr3",
         [&](Report&) {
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
             lineas.clear();
             r.setVariable(QStringLiteral("Nota"), QStringLiteral("Frágil"));
         },
         {{1, "Nota: Frágil", M + GapX, M + GapY}},
         {},
         1,
         {}},
        {"relleno.fr3",
         [&](Report&) {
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
             run(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"),
                  QStringLiteral("-singlefile"), pdf, prefijo});
             const QImage img(prefijo + QStringLiteral(".png"));
             ASSERT_FALSE(img.isNull());
             const QRectF caja(M, M, 400, 30), figuraCaja(M + 420, M, 298, 30);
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
             const auto pags = palabras(pdf);
             // Turned a quarter: the words stand up, within the narrow object.
             const auto girado = buscar(pags[0], QStringLiteral("RECIBO"));
             ASSERT_TRUE(girado);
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
             const auto fin1 = buscar(pags[0], just->lines[0].split(u' ').last());
             ASSERT_TRUE(fin1);
             EXPECT_NEAR(fin1->right(), derecha, 2.5);
             const auto fin = buscar(pags[0], QStringLiteral("párrafo."));
             ASSERT_TRUE(fin);
             EXPECT_LT(fin->right(), derecha - 50) << "a paragraph's last line is not stretched";
         }},
        {"bandas.fr3",
         [&](Report&) {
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
             EXPECT_NEAR(e1->top(), e3->top(), 1);
             EXPECT_NEAR(e4->top() - e1->top(), 40, 1);
             // The child band follows the footer it belongs to.
             const auto total = buscar(pags[2], QStringLiteral("Total de piezas:"));
             const auto firma = buscar(pags[2], QStringLiteral("Recibió:"));
             ASSERT_TRUE(total && firma);
             EXPECT_NEAR(firma->top() - total->top(), 22 + 10, 1.5);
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
             EXPECT_TRUE(
                 run(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("Pages:           1")));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.plantilla);
        // Each in a folder of its own, as a customer's reports folder.
        const QString ruta = dir.filePath(QString::fromUtf8(c.plantilla));
        QFile::remove(ruta);
        ASSERT_TRUE(QFile::copy(carpeta + QString::fromUtf8(c.plantilla), ruta));
        Report r;
        r.setDataset(QStringLiteral("Lineas"), &lineas);
        r.setDataset(QStringLiteral("Etiquetas"), &etiquetas);
        r.setDataset(QStringLiteral("Piezas"), &piezas);
        r.loadFromFile(ruta);
        if (c.preparar)
            c.preparar(r);
        r.prepare();
        const auto prep = r.prepared();
        const QString pdf = dir.filePath(QString::fromUtf8(c.plantilla) + QStringLiteral(".pdf"));
        writePdf(*prep, pdf);
        const auto pags = palabras(pdf);
        ASSERT_EQ(int(pags.size()), c.paginas);
        for (const Esperado& e : c.imprime) {
            SCOPED_TRACE(e.texto.toStdString());
            ASSERT_LE(e.pagina, int(pags.size()));
            const auto caja = buscar(pags[size_t(e.pagina - 1)], e.texto);
            ASSERT_TRUE(caja) << "not on page " << e.pagina;
            if (e.x >= 0) {
                EXPECT_NEAR(caja->left(), e.x, 1.5);
            }
            if (e.y >= 0) {
                EXPECT_NEAR(caja->top(), e.y, 2.5);
            }
        }
        QString todo;
        for (const auto& p : pags)
            for (const Palabra& w : p)
                todo += w.texto + u' ';
        for (const QString& t : c.noImprime)
            EXPECT_FALSE(todo.contains(t)) << t.toStdString();
        if (c.ademas)
            c.ademas(*prep, pdf);
    }
}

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
        for (const char* parte :
             {"filtro-fuera.fr3", "Largas", "Length(<Lineas.\"Pieza\">) > 8", "«Length»", "Caras",
              "<Lineas.\"Cantidad\"> * 2 > 8", "«*»", "memCara", "Lineas.\"NoHay\""}) {
            SCOPED_TRACE(parte);
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(parte))) << e.message().toStdString();
        }
    }
    EXPECT_EQ(r.prepared(), nullptr);
}

// What a filter uses outside the subset is named in the message, whatever place it takes.
TEST(ReportExpression, WhatAFilterUsesOutsideTheSubsetIsNamed)
{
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
        EXPECT_FALSE(Expression::parse(QString::fromUtf8(c.filtro), &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.dice))) << error.toStdString();
    }
}

// Our own delivery template: a delivery of 230 lines has its column headings on every page.
TEST_F(ReportFeatures, TheShippedDeliveryRepeatsItsColumnHeadingsOnEveryPage)
{
    TableReportData entrega({"Folio", "Fecha", "Destinatario", "Transporte", "Placas", "Conductor", "Factura",
                             "Tipo", "Observaciones"});
    entrega.addRow({QStringLiteral("88"), QDateTime(QDate(2026, 3, 14), QTime(9, 0)),
                    QStringLiteral("Cliente"), QString(), QString(), QString(), QString(), QString(),
                    QString()});
    TableReportData detalle({"Partida", "Cantidad", "Descripcion"});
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
    double y1 = 0;
    for (size_t i = 0; i < pags.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const auto titulos = buscar(pags[i], QStringLiteral("Partida Cantidad Descripción"));
        ASSERT_TRUE(titulos);
        if (i == 0)
            y1 = titulos->top();
        else
            EXPECT_LT(titulos->top(), y1) << "right under the page header";
    }
    EXPECT_TRUE(buscar(pags.back(), QStringLiteral("Pieza 230")));
}

} // namespace
