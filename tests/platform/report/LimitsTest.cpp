// What keeps a template or its data from hanging the screen or filling the disk: limits on what a
// template may hold and on what it prepares, each with a Spanish message, and cancelling preparing and
// writing through their progress.
#include "platform/report/Export.h"
#include "platform/report/Report.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace zv::report;

// Checks that a report refuses templates too large in bytes or in objects, clamps out-of-range row
// counts, stops preparing once pages, objects or rows pass a ReportLimits, and throws
// EReportCancelled when a progress callback returns false while preparing or writing a PDF. pagina
// wraps band markup in a one-page template, memo builds one text object, Plantilla writes the XML
// to a temporary file, and errorDe turns a thrown EReportError into its message so each case can
// look for the Spanish text. Each failed or cancelled prepare here is expected to leave prepared()
// null.
QByteArray pagina(const QString& bandas)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport><TfrxReportPage Name=\"Page1\" "
               "PaperWidth=\"210\" PaperHeight=\"297\">%1</TfrxReportPage></TfrxReport>")
        .arg(bandas)
        .toUtf8();
}

// The top is also the name suffix, so objects with distinct tops get distinct names: memo("b", 1)
// makes m1 at Top 1, beside m0 at Top 0.
QString memo(const QString& texto, int top = 0)
{
    return QStringLiteral(
               "<TfrxMemoView Name=\"m%1\" Left=\"0\" Top=\"%1\" Width=\"300\" Height=\"20\" Text=\"%2\"/>")
        .arg(top)
        .arg(texto);
}

class Plantilla {
public:
    // dir is declared before path, so it already exists when filePath runs; the file goes away
    // with this object, which must outlive the load.
    explicit Plantilla(const QByteArray& xml)
    {
        path = dir.filePath(QStringLiteral("Limite.fr3"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(xml);
    }
    QTemporaryDir dir;
    QString path;
};

// Only EReportError is caught; any other exception reaches gtest and fails the test, and the "<sin
// error>" text makes a missing throw visible in the failed contains check.
QString errorDe(const std::function<void()>& hacer)
{
    try {
        hacer();
    } catch (const EReportError& e) {
        return e.message();
    }
    return QStringLiteral("<sin error>");
}

TEST(ReportLimits, TemplatesPastTheLimitsAreRefused)
{
    // A template is read whole: one of 50 MB is not a report.
    QByteArray grande = pagina(memo(QStringLiteral("x")));
    // Exactly MaxTemplateBytes spaces on top of the XML put the file past the limit whatever the
    // XML's own length.
    grande.append(QByteArray(MaxTemplateBytes, ' '));
    Plantilla p(grande);
    Report r;
    EXPECT_TRUE(errorDe([&] { r.loadFromFile(p.path); }).contains(QStringLiteral("pasa de 16 MB")));
    // A refused file leaves the Report unloaded, not half-read.
    EXPECT_FALSE(r.isLoaded());

    QString muchos;
    // The bound is inclusive, so MaxTemplateObjects + 1 lines are added, one past the limit even
    // before the band is counted.
    for (int i = 0; i <= MaxTemplateObjects; ++i)
        muchos += QStringLiteral("<TfrxLineView Name=\"l%1\" Width=\"1\"/>").arg(i);
    Plantilla q(
        pagina(QStringLiteral("<TfrxReportTitle Name=\"T\" Height=\"20\">%1</TfrxReportTitle>").arg(muchos)));
    EXPECT_TRUE(errorDe([&] { r.loadFromFile(q.path); }).contains(QStringLiteral("más de 20,000 objetos")));

    // A number past what an int holds is read as the most rows a band prints, not as garbage.
    const Template t = readTemplate(
        pagina(QStringLiteral("<TfrxMasterData Name=\"M\" Height=\"20\" RowCount=\"99999999999\"/>"
                              "<TfrxMasterData Name=\"N\" Height=\"20\" RowCount=\"-99999999999\"/>")),
        QStringLiteral("Filas.fr3"));
    // 99999999999 is clamped to 100000 rows and -99999999999 to 0, in the bands' order in the XML.
    EXPECT_EQ(t.pages[0].bands[0].rowCount, 100000);
    EXPECT_EQ(t.pages[0].bands[1].rowCount, 0);
}

TEST(ReportLimits, ReportsPastTheLimitsStopWithAMessageAndNoPages)
{
    // The cases show the ReportLimits order as pages, objects, rows; {} keeps the defaults that
    // give the 2,000-page message.
    struct Caso {
        const char* nombre;
        QString bandas;
        ReportLimits limites;
        const char* dice;
    };
    // StartNewPage on 100000 rows asks for 100000 pages; zero-height masters and details take no
    // room, so pages never fill and 100000 masters of 100000 details pass 300,000 rows; three
    // memos on 100000 rows make 300,000 objects against 5,000.
    const Caso casos[] = {
        // 420 bytes that made 264,320 pages: a new page for each of a band's rows.
        {"una página por fila",
         QStringLiteral(
             "<TfrxMasterData Name=\"M\" Height=\"20\" RowCount=\"99999999999\" StartNewPage=\"True\">%1"
             "</TfrxMasterData>")
             .arg(memo(QStringLiteral("[Line]"))),
         {},
         "pasa de 2,000 páginas"},
        {"filas vacías dentro de filas vacías",
         QStringLiteral(
             "<TfrxMasterData Name=\"M\" Height=\"0\" RowCount=\"100000\" PrintIfDetailEmpty=\"True\"/>"
             "<TfrxDetailData Name=\"D\" Top=\"10\" Height=\"0\" RowCount=\"100000\"/>"),
         {2000, 400000, 300000},
         "pasa de 300,000 filas"},
        {"muchos objetos",
         QStringLiteral("<TfrxMasterData Name=\"M\" Height=\"4\" RowCount=\"100000\">%1%2%3</TfrxMasterData>")
             .arg(memo(QStringLiteral("a")), memo(QStringLiteral("b"), 1), memo(QStringLiteral("c"), 2)),
         {2000, 5000, 1000000},
         "pasa de 5,000 objetos"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Plantilla p(pagina(c.bandas));
        Report r;
        // A new Report per case keeps one case's limits from reaching the next; limits are set
        // before the load and the prepare.
        r.setLimits(c.limites);
        r.loadFromFile(p.path);
        const QString error = errorDe([&] { r.prepare(); });
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.dice))) << error.toStdString();
        // The message also names the template, taken from Limite.fr3.
        EXPECT_TRUE(error.contains(QStringLiteral("Limite"))) << error.toStdString();
        EXPECT_EQ(r.prepared(), nullptr);
    }
}

TEST(ReportLimits, PreparingAndWritingStopWhenTheirProgressSaysSo)
{
    Plantilla p(pagina(
        QStringLiteral("<TfrxMasterData Name=\"M\" Height=\"20\" RowCount=\"5000\">%1"
                       "</TfrxMasterData><TfrxPageFooter Name=\"F\" Height=\"20\">%2</TfrxPageFooter>")
            .arg(memo(QStringLiteral("Fila [Line]")), memo(QStringLiteral("[Page#] de [TotalPages#]")))));
    Report r;
    r.loadFromFile(p.path);
    qint64 ultimo = -1;
    int llamadas = 0;
    // The progress text must be set and the done count may never go back; the fifth call returns
    // false and cancels.
    const Progress hastaCinco = [&](const QString& texto, qint64 hecho, qint64) {
        EXPECT_FALSE(texto.isEmpty());
        EXPECT_GE(hecho, ultimo);
        ultimo = hecho;
        return ++llamadas < 5;
    };
    EXPECT_THROW(r.prepare(hastaCinco), EReportCancelled);
    EXPECT_EQ(r.prepared(), nullptr);

    // The same Report prepares again after a cancel, now with a callback that never stops it.
    r.prepare([](const QString&, qint64, qint64) { return true; });
    ASSERT_NE(r.prepared(), nullptr);
    const size_t paginas = r.prepared()->pages.size();
    EXPECT_GT(paginas, 50u);
    llamadas = 0;
    ultimo = -1;
    qint64 total = 0;
    // The tenth call stops writing; the recorded total must equal the page count, and no partial
    // PDF may remain.
    const Progress escribir = [&](const QString&, qint64, qint64 de) {
        total = de;
        return ++llamadas < 10;
    };
    const QString pdf = p.dir.filePath(QStringLiteral("cancelado.pdf"));
    EXPECT_THROW(writePdf(*r.prepared(), pdf, {}, escribir), EReportCancelled);
    EXPECT_EQ(total, qint64(paginas));
    EXPECT_FALSE(QFile::exists(pdf)) << "nothing of a cancelled file is left";
}

} // namespace
