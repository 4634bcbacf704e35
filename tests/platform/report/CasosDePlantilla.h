#pragma once
// The report tests' way of checking a template: each small template of ours (tests/platform/report/
// plantillas) is prepared, written to PDF and read back with `pdftotext -bbox`; a case says which texts
// print on which page and where (designer pixels from the paper's corner), and which must not print.
#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace zv::test::plantillas {

using namespace zv::report;

// Designer pixels of the 10 mm margin every template here has, and the text's inner gaps.
inline const double M = mmToPx(10);
inline constexpr double GapX = 2, GapY = 1;

struct Palabra {
    QString texto;
    QRectF caja; // designer pixels
};

inline QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 falló: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The words of each page of the PDF with their boxes, top to bottom and left to right.
inline std::vector<std::vector<Palabra>> palabras(const QString& pdf)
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
inline std::optional<QRectF> buscar(const std::vector<Palabra>& pagina, const QString& texto)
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
inline QByteArray sello()
{
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(QColor(0xC0, 0x00, 0x00));
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

inline const PreparedItem* itemCon(const PreparedReport& r, int pagina, const QString& texto)
{
    for (const PreparedItem& it : r.pages[size_t(pagina - 1)].items)
        if (it.kind == ObjectKind::Text && it.lines.join(u' ').contains(texto))
            return &it;
    return nullptr;
}

// Share of the pixels of `zona` (designer pixels) near `color` on a page image drawn at 96 dpi.
inline double parte(const QImage& img, const QRectF& zona, const QColor& color)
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
    TableReportData pedidos{{"Folio", "Cliente"}};
    QTemporaryDir dir;

    void llenar(int n)
    {
        lineas.clear();
        for (int i = 1; i <= n; ++i)
            lineas.addRow({QStringLiteral("C-%1").arg(i, 3, 10, QChar(u'0')),
                           QStringLiteral("Pieza %1").arg(i), QStringLiteral("Activo"), i, false,
                           i <= n / 2 ? QStringLiteral("A") : QStringLiteral("B")});
    }

    // Prepares the case's template, copied into a folder of its own as a customer's reports folder, writes
    // it to PDF and checks what the case says.
    void imprimir(const Caso& c)
    {
        const QString carpeta = zv::test::sourceDir() + QStringLiteral("/tests/platform/report/plantillas/");
        const QString ruta = dir.filePath(QString::fromUtf8(c.plantilla));
        QFile::remove(ruta);
        ASSERT_TRUE(QFile::copy(carpeta + QString::fromUtf8(c.plantilla), ruta));
        Report r;
        r.setDataset(QStringLiteral("Lineas"), &lineas);
        r.setDataset(QStringLiteral("Etiquetas"), &etiquetas);
        r.setDataset(QStringLiteral("Piezas"), &piezas);
        r.setDataset(QStringLiteral("Entrega Detalle"), &lineas);
        r.setDataset(QStringLiteral("Pedidos"), &pedidos);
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
};

} // namespace zv::test::plantillas
