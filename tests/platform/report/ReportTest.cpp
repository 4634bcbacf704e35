// The report engine: the template reader on the facts real templates carry, variables, pictures and
// datasets by name, stretching and page breaks, and PDF metadata as written to the file.
#include "platform/report/Report.h"
#include "platform/log/Log.h"
#include "platform/report/Export.h"

#include <gtest/gtest.h>

// The smart-pointer interface of qpdf 11; without it the headers warn.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <QBuffer>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using namespace zv::report;

// Attributes as the designer writes them: the defaults, with those in `more` put over them.
QString atributos(std::vector<std::pair<QString, QString>> base, const QString& more)
{
    // The pattern takes each name="value" pair in `more`. Names may hold dots, as in Font.Name.
    // Values may not hold a double quote, so a value must come already escaped.
    static const QRegularExpression par(QStringLiteral(R"x(([\w.]+)="([^"]*)")x"));
    for (auto m = par.globalMatch(more); m.hasNext();) {
        const auto x = m.next();
        // The match on the name is exact and case-sensitive. A key already among the defaults
        // keeps its place and takes the new value; a new key is appended after all the defaults.
        // For example, Top="20" on a memo replaces its Top of 0 in place.
        auto it =
            std::find_if(base.begin(), base.end(), [&](const auto& b) { return b.first == x.captured(1); });
        if (it != base.end())
            it->second = x.captured(2);
        else
            base.push_back({x.captured(1), x.captured(2)});
    }
    // Each pair is written with a leading space so the result can follow a tag name directly, as
    // in `<TfrxMemoView%1/>`. Values are written as given, with no escaping.
    QString out;
    for (const auto& [k, v] : base)
        out += QStringLiteral(" %1=\"%2\"").arg(k, v);
    return out;
}

// A template of one page holding `bands`, with `extra` before the page (variables, data page).
QByteArray plantilla(const QString& bands, const QString& extra = {}, const QString& page = {})
{
    // The default page is 210 x 297 mm with 10 mm margins on every side. The layout tests depend
    // on these numbers: mmToPx(10) for the top and 297 - 10 for the printable bottom.
    const QString pagina = atributos({{"Name", "Page1"},
                                      {"PaperWidth", "210"},
                                      {"PaperHeight", "297"},
                                      {"LeftMargin", "10"},
                                      {"RightMargin", "10"},
                                      {"TopMargin", "10"},
                                      {"BottomMargin", "10"}},
                                     page);
    // The three-argument arg() fills each placeholder by its number, not by its position. So %1
    // (extra) lands before the page, %3 (the page attributes) right after the page tag name, and
    // %2 (the bands) inside the page. Texts substituted in one pass are not scanned again, so a
    // '%' inside them stays as it is.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                          "<TfrxReport Version=\"6.0\" ScriptLanguage=\"PascalScript\">%1"
                          "<TfrxReportPage%3>%2</TfrxReportPage></TfrxReport>")
        .arg(extra, bands, pagina)
        .toUtf8();
}

// A memo is 300 x 18 at the band's origin, in Arial with Font.Height -13. Its text is HTML-escaped
// so quotes, brackets and angle signs survive as an attribute value. Texts passed through `more`
// are not escaped.
QString memo(const QString& name, const QString& text, const QString& more = {})
{
    return QStringLiteral("<TfrxMemoView%1/>")
        .arg(atributos({{"Name", name},
                        {"Left", "0"},
                        {"Top", "0"},
                        {"Width", "300"},
                        {"Height", "18"},
                        {"Font.Name", "Arial"},
                        {"Font.Height", "-13"},
                        {"Text", text.toHtmlEscaped()}},
                       more));
}

// The height uses 'g' with 10 significant digits, so 41.57483 is written whole. QString::number
// always writes a dot, never a decimal comma.
QString titulo(const QString& objects, double height = 40)
{
    return QStringLiteral("<TfrxReportTitle Name=\"ReportTitle1\" Top=\"0\" Width=\"740\" Height=\"%1\">%2"
                          "</TfrxReportTitle>")
        .arg(QString::number(height, 'g', 10), objects);
}

// Writes the template into a folder of its own and loads it.
class Plantilla {
public:
    // The file is closed when `f` goes out of scope at the end of the constructor, so the template
    // is complete before anyone loads it. The temporary folder is removed with the object, so it
    // must outlive every load of `path`. The name becomes part of the path, and error messages
    // must quote that path.
    explicit Plantilla(const QByteArray& xml, const QString& nombre = QStringLiteral("Prueba.fr3"))
    {
        path = dir.filePath(nombre);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(xml);
    }
    QTemporaryDir dir;
    QString path;
};

// The pages are joined with a line holding only a form feed. This lets one string show both the
// texts and where each page ends.
QString todoElTexto(const PreparedReport& r)
{
    QStringList pages;
    for (const PreparedPage& p : r.pages)
        pages << pageText(p);
    return pages.join(QStringLiteral("\n\f\n"));
}

// The log written while it lives.
class Bitacora {
public:
    // The log is sent to a folder inside this object's own temporary directory. The destructor
    // body resets the log folder before the `dir` member is destroyed, so later tests never log
    // into a deleted folder.
    Bitacora() { zv::log::setFolderForTests(dir.filePath(QStringLiteral("log"))); }
    ~Bitacora() { zv::log::setFolderForTests({}); }
    QString text() const
    {
        // If nothing has been logged yet, the file does not open and the text is empty.
        QFile f(zv::log::filePath());
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

private:
    QTemporaryDir dir;
};

// A failed start, a timeout after 60 s or a nonzero exit all yield a marker string holding the
// tool's stderr instead of an exception. A check on the output then fails and prints the reason.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 falló: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// --------------------------------------------------------------------------------------------- reader

TEST(ReportTemplate, ReadsTheDesignersOwnNotation)
{
    // Saved on a Spanish workstation: decimal commas; heights as negative pixels; frames as a bit mask;
    // escaped texts with a line break.
    const QByteArray xml = plantilla(
        titulo(QStringLiteral("<TfrxMemoView Name=\"Memo1\" Left=\"11,33859\" Top=\"3,5\" Width=\"200,25\" "
                              "Height=\"18\" Font.Name=\"Times New Roman\" Font.Height=\"-16\" "
                              "Font.Style=\"3\" Font.Color=\"255\" Frame.Typ=\"9\" Frame.Width=\"1,5\" "
                              "Color=\"$00F0F0F0\" HAlign=\"haRight\" VAlign=\"vaCenter\" "
                              "Text=\"Dijo &#34;hola&#34;&#13;&#10;y se fue\"/>"),
               41.57483),
        {}, QStringLiteral("PaperWidth=\"215,9\" PaperHeight=\"279,4\" LeftMargin=\"6,35\""));
    // The template is parsed straight from bytes; the name is used only for messages.
    const Template t = readTemplate(xml, QStringLiteral("Espanol.fr3"));
    ASSERT_EQ(t.pages.size(), 1u);
    const TemplatePage& p = t.pages.front();
    // The decimal commas in "215,9" and "6,35" are read as decimal points.
    EXPECT_DOUBLE_EQ(p.paperWidthMm, 215.9);
    EXPECT_DOUBLE_EQ(p.paperHeightMm, 279.4);
    EXPECT_DOUBLE_EQ(p.leftMm, 6.35);
    ASSERT_EQ(p.bands.size(), 1u);
    // The band height keeps its fraction; it is not rounded to whole pixels.
    EXPECT_DOUBLE_EQ(p.bands[0].height, 41.57483);
    ASSERT_EQ(p.bands[0].objects.size(), 1u);
    const ReportObject& o = p.bands[0].objects[0];
    EXPECT_EQ(o.rect, QRectF(11.33859, 3.5, 200.25, 18));
    // A negative Font.Height is a size in pixels: -16 gives pixelSize 16.
    EXPECT_EQ(o.font.pixelSize(), 16);
    // The family is the mapped one that fontFamily returns, not the designer's name.
    EXPECT_EQ(o.font.family(), fontFamily(QStringLiteral("Times New Roman")));
    // Font.Style 3 sets both bold and italic.
    EXPECT_TRUE(o.font.bold());
    EXPECT_TRUE(o.font.italic());
    // Colors are stored with red in the lowest byte, so 255 is pure red. The 8-digit fill
    // "$00F0F0F0" is light grey, since its three colour bytes are equal.
    EXPECT_EQ(o.fontColor, QColor(255, 0, 0)); // $BBGGRR
    EXPECT_EQ(o.fill.kind, FillKind::Solid);
    EXPECT_EQ(o.fill.color, QColor(0xF0, 0xF0, 0xF0));
    // Frame.Typ 9 is read as the left and bottom sides. The frame width of 1,5 is checked on
    // lines[3].
    EXPECT_EQ(o.frame.sides, FrameLeft | FrameBottom);
    EXPECT_DOUBLE_EQ(o.frame.lines[3].width, 1.5);
    EXPECT_EQ(o.hAlign, HAlign::Right);
    EXPECT_EQ(o.vAlign, VAlign::Center);
    // The escaped &#13;&#10; becomes a real CR LF, kept as two characters.
    EXPECT_EQ(o.text, QStringLiteral("Dijo \"hola\"\r\ny se fue"));
}

TEST(ReportTemplate, DamagedFilesAreASpanishErrorNamingTheFile)
{
    // Each case holds a name for the trace and the file name, the bytes to load, and a Spanish
    // phrase its error must contain.
    struct Caso {
        const char* nombre;
        QByteArray xml;
        const char* dice;
    };
    const Caso casos[] = {
        {"vacio", "", "dañada"},
        {"no es xml", "esto no es una plantilla", "dañada"},
        {"otra raiz", "<?xml version=\"1.0\"?><Informe/>", "no es una plantilla"},
        {"cortada", plantilla(titulo(memo("M", "x"))).left(200), "dañada"},
        {"sin paginas", "<TfrxReport><Variables/></TfrxReport>", "no tiene páginas"},
        {"etiquetas cruzadas", "<TfrxReport><TfrxReportPage></TfrxReport></TfrxReportPage>", "dañada"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The case name goes into the file name, so each message must quote a path with spaces in
        // it.
        Plantilla p(c.xml, QStringLiteral("Mala %1.fr3").arg(QString::fromUtf8(c.nombre)));
        Report r;
        try {
            r.loadFromFile(p.path);
            ADD_FAILURE() << "se leyó";
        } catch (const EReportError& e) {
            EXPECT_TRUE(e.message().contains(p.path)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.dice))) << e.message().toStdString();
        }
        // After a failed load the report does not count as loaded.
        EXPECT_FALSE(r.isLoaded());
    }
    Report r;
    // A missing file gets its own exact message, with the path in quotes.
    const QString falta = QStringLiteral("/no/existe/Entregas.fr3");
    try {
        r.loadFromFile(falta);
        ADD_FAILURE() << "se leyó";
    } catch (const EReportError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("No se encontró la plantilla de reporte \"%1\"").arg(falta));
    }
}

// A template as a Spanish workstation saves it, with a script, a call to a script function, an
// expression variable and an object the engine does not know: it prints its texts, runs nothing, prints
// the call empty and logs each thing once.
TEST(ReportTemplate, ScriptsAndCallsPrintEmptyAndAreLoggedOnce)
{
    // The log object is built first, so everything this test writes lands in its folder.
    Bitacora log;
    // The name with a leading space is the kind of entry the later test shows left out of
    // variableNames. Texto is a quoted string with doubled quotes inside, and it prints as Hola
    // 'amigo'. Calculada is an expression: it prints empty and is logged.
    const QString extra =
        QStringLiteral("<Variables><item Name=\" Categoria\"/>"
                       "<item Name=\"Texto\" Value=\"&#39;Hola &#39;&#39;amigo&#39;&#39;&#39;\"/>"
                       "<item Name=\"Calculada\" Value=\"&lt;Lineas.&quot;Importe&quot;&gt; * 2\"/>"
                       "</Variables>");
    // The title prints once and the master data prints once per row of Lineas. The barcode and the
    // subreport are objects the engine does not know, and they print nothing.
    const QString bands =
        QStringLiteral(
            "<TfrxReportTitle Name=\"T\" Top=\"0\" Width=\"740\" Height=\"30,5\">%1%2</TfrxReportTitle>"
            "<TfrxMasterData Name=\"MasterData1\" Top=\"40,25\" Width=\"740\" Height=\"18,89765\" "
            "DataSetName=\"Lineas\">%3%4</TfrxMasterData>")
            .arg(memo("A", "[Texto]|[Calculada]|"),
                 QStringLiteral("<TfrxBarcodeView Name=\"Barras1\" Left=\"400\" Top=\"0\" Width=\"100\" "
                                "Height=\"20\" Text=\"123\"/>"),
                 memo("B", "L[Lineas.\"N\"]:[Borrar('c:\\*.*')]:[FormatFloat('0.00', 1)]",
                      QStringLiteral("Font.Height=\"-11,5\"")),
                 QStringLiteral(
                     "<TfrxSubreport Name=\"Sub1\" Left=\"0\" Top=\"0\" Width=\"10\" Height=\"10\"/>"));
    Plantilla p(
        plantilla(bands, QStringLiteral("<ScriptText Text=\"begin DeleteFile('c:\\x'); end.\"/>") + extra));
    Report r;
    // The dataset has three rows, with N = 1, 2, 3.
    TableReportData lineas({QStringLiteral("N")});
    for (int i = 1; i <= 3; ++i)
        lineas.addRow({i});
    // The dataset is registered before the template is loaded.
    r.setDataset(QStringLiteral("Lineas"), &lineas);
    r.loadFromFile(p.path);
    r.prepare();
    const QString texto = todoElTexto(*r.prepared());
    // Each row prints "L<n>::", because both calls in memo B print empty. The title's calculated
    // variable leaves "Hola 'amigo'||".
    EXPECT_EQ(texto, QStringLiteral("Hola 'amigo'||\nL1::\nL2::\nL3::"));
    const QString bitacora = log.text();
    // Memo B prints three times, yet each message must appear exactly once. This includes the ones
    // logged per unevaluated call.
    for (const char* linea : {"[Borrar('c:\\*.*')] no se evalúa", "[FormatFloat('0.00', 1)] no se evalúa",
                              "La variable Calculada es una expresión", "Barras1 (TfrxBarcodeView)",
                              "Sub1 (TfrxSubreport)", "El guion (script) de la plantilla no se ejecuta"}) {
        SCOPED_TRACE(linea);
        EXPECT_EQ(bitacora.count(QString::fromUtf8(linea)), 1) << bitacora.toStdString();
    }
    // The script's body must never be copied into the log.
    EXPECT_FALSE(bitacora.contains(QStringLiteral("DeleteFile")));
}

// ------------------------------------------------------------------------ variables, pictures, datasets

QString imagen(const QTemporaryDir& dir, const char* format)
{
    // A 30 x 20 dark-blue image is written in the given format. The file name uses the lower-cased
    // format as its extension, so repeated PNG writes reuse the same logo.png.
    QImage img(30, 20, QImage::Format_RGB32);
    img.fill(Qt::darkBlue);
    const QString path = dir.filePath(QStringLiteral("logo.%1").arg(QString::fromLatin1(format).toLower()));
    QImageWriter(path, format).write(img);
    return path;
}

TEST(ReportRules, VariablesPicturesAndDatasetsByName)
{
    // Empresa is declared as an empty string and Lema as 'Siempre'. " Zarvek" has the leading
    // space of an entry that variableNames leaves out.
    const QString extra = QStringLiteral("<Variables><item Name=\" Zarvek\"/>"
                                         "<item Name=\"Empresa\" Value=\"&#39;&#39;\"/>"
                                         "<item Name=\"Lema\" Value=\"&#39;Siempre&#39;\"/></Variables>");
    // The three memos are stacked at Top 0, 20 and 40 in a 60-px title, with the picture beside
    // them. Direccion is not declared.
    const QString objetos =
        memo("mE", "[Empresa]") + memo("mL", "[Lema]", QStringLiteral("Top=\"20\"")) +
        memo("mD", "[Direccion]", QStringLiteral("Top=\"40\"")) +
        QStringLiteral(
            "<TfrxPictureView Name=\"Picture1\" Left=\"400\" Top=\"0\" Width=\"60\" Height=\"40\"/>");
    Plantilla p(plantilla(titulo(objetos, 60), extra));
    QTemporaryDir dir;
    // The file is named .jpg but its content is not a decodable image.
    QFile roto(dir.filePath(QStringLiteral("roto.jpg")));
    roto.open(QIODevice::WriteOnly);
    roto.write("\xFF\xD8\xFF no es una imagen");
    roto.close();

    // Each case holds a rule, an action on a freshly loaded report, and the title's expected text.
    // A null text means the action must throw.
    struct Caso {
        const char* regla;
        std::function<void(Report&)> hacer;
        const char* imprime; // the title's texts, one per line; null: the action raises
    };
    const Caso casos[] = {
        {"las variables de la plantilla se enumeran sin las categorías",
         [](Report& r) {
             // The names come in template order, without the entry that has the leading space.
             EXPECT_EQ(r.variableNames(), QStringList({"Empresa", "Lema"}));
         },
         "Siempre"},
        {"una variable declarada se prueba sin distinguir mayúsculas",
         [](Report& r) {
             EXPECT_TRUE(r.hasVariable(QStringLiteral("empresa")));
             EXPECT_FALSE(r.hasVariable(QStringLiteral("Direccion")));
         },
         "Siempre"},
        {"un texto con comillas y corchetes se imprime tal cual",
         [](Report& r) {
             // A value set from code is printed as literal text, brackets and quotes included.
             r.setVariable(QStringLiteral("Empresa"), QStringLiteral("O'Neill [Matriz] \"SA\""));
         },
         "O'Neill [Matriz] \"SA\"\nSiempre"},
        {"un texto con forma de expresión no se evalúa",
         [](Report& r) { r.setVariable(QStringLiteral("Lema"), QStringLiteral("[Empresa] + 'x'")); },
         "[Empresa] + 'x'"},
        {"una variable que falta se crea",
         [](Report& r) {
             // An undeclared variable is created and appended after the declared ones. Its CR LF
             // prints as two lines.
             r.setVariable(QStringLiteral("Direccion"), QStringLiteral("Centro\r\nMonterrey"));
             EXPECT_EQ(r.variableNames(), QStringList({"Empresa", "Lema", "Direccion"}));
         },
         "Siempre\nCentro\nMonterrey"},
        {"un objeto se busca por su nombre",
         [](Report& r) {
             // The object lookup ignores case.
             EXPECT_NE(r.findObject(QStringLiteral("picture1")), nullptr);
             EXPECT_EQ(r.findObject(QStringLiteral("Picture2")), nullptr);
         },
         "Siempre"},
        {"una imagen JPEG se carga",
         [&](Report& r) { Report::loadPicture(*r.findObject("Picture1"), imagen(dir, "JPEG")); }, "Siempre"},
        {"una imagen PNG se carga",
         [&](Report& r) { Report::loadPicture(*r.findObject("Picture1"), imagen(dir, "PNG")); }, "Siempre"},
        {"una imagen BMP se carga",
         [&](Report& r) { Report::loadPicture(*r.findObject("Picture1"), imagen(dir, "BMP")); }, "Siempre"},
        {"un archivo que falta no se carga",
         [&](Report& r) { Report::loadPicture(*r.findObject("Picture1"), dir.filePath("falta.jpg")); },
         nullptr},
        {"un archivo que no es imagen no se carga",
         [&](Report& r) { Report::loadPicture(*r.findObject("Picture1"), roto.fileName()); }, nullptr},
        {"una imagen no entra en un texto",
         [&](Report& r) { Report::loadPicture(*r.findObject("mE"), imagen(dir, "PNG")); }, nullptr},
    };
    // Each case loads its own Report, so no case sees another's variables or pictures.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regla);
        Report r;
        r.loadFromFile(p.path);
        // A failed action must leave Picture1 without a picture. That holds even when the target
        // was the text memo mE, whose case starts with "una imagen" but is handled here.
        if (!c.imprime) {
            EXPECT_THROW(c.hacer(r), EReportError);
            EXPECT_TRUE(r.findObject("Picture1")->picture.isNull());
            continue;
        }
        c.hacer(r);
        // An empty Empresa and the undeclared Direccion print no lines, which is why most cases
        // expect just "Siempre".
        r.prepare();
        EXPECT_EQ(pageText(r.prepared()->pages.front()), QString::fromUtf8(c.imprime));
        bool conImagen = false;
        for (const PreparedItem& it : r.prepared()->pages.front().items)
            conImagen = conImagen || (it.kind == ObjectKind::Picture && !it.picture.isNull());
        // A printed picture is expected exactly for the cases whose rule begins "una imagen". All
        // of them reach this line are loading cases, since the throwing one ends at the continue.
        EXPECT_EQ(conImagen, QString::fromUtf8(c.regla).startsWith(QStringLiteral("una imagen")));
    }
}

TEST(ReportRules, DatasetsAreFoundByTheirUserName)
{
    Bitacora log;
    const QString bands =
        QStringLiteral(
            "<TfrxMasterData Name=\"M\" Top=\"0\" Width=\"740\" Height=\"20\" "
            "DataSetName=\"Entrega Detalle\">%1</TfrxMasterData>"
            "<TfrxMasterData Name=\"Otra\" Top=\"30\" Width=\"740\" Height=\"20\" "
            "DataSetName=\"No Existe\">%2</TfrxMasterData>"
            "<TfrxReportSummary Name=\"S\" Top=\"60\" Width=\"740\" Height=\"20\">%3</TfrxReportSummary>")
            .arg(memo("m", "[Entrega Detalle.\"Descripcion\"][Entrega Detalle.\"NoHay\"]"),
                 memo("o", "nunca"), memo("s", "Suma [SUM(<Entrega Detalle.\"Cantidad\">,M)]"));
    Plantilla p(plantilla(bands));
    TableReportData detalle({QStringLiteral("Descripcion"), QStringLiteral("Cantidad")});
    detalle.addRow({QStringLiteral("Tornillo"), 3});
    detalle.addRow({QStringLiteral("Tuerca"), 4});
    Report r;
    // The dataset is registered in lower case and found by the designer's spelling, so its lookup
    // ignores case.
    r.setDataset(QStringLiteral("entrega detalle"), &detalle);
    EXPECT_EQ(r.dataset(QStringLiteral("Entrega Detalle")), &detalle);
    r.loadFromFile(p.path);
    r.prepare();
    // The summary adds Cantidad over both rows: 3 + 4 = 7. The missing field NoHay prints empty
    // beside each description.
    EXPECT_EQ(todoElTexto(*r.prepared()), QStringLiteral("Tornillo\nTuerca\nSuma 7"));
    // The band whose dataset does not exist prints nothing and is logged once. A missing field is
    // also logged once, though two rows use it.
    EXPECT_EQ(log.text().count(QStringLiteral("\"No Existe\", que no existe")), 1);
    EXPECT_EQ(log.text().count(QStringLiteral("Entrega Detalle.\"NoHay\" no existe")), 1);

    // The prepared pages are the report's own: the rows may change or go away underneath.
    const auto antes = r.prepared();
    // Setting nullptr removes the registration, as the next check shows.
    detalle.clear();
    r.setDataset(QStringLiteral("Entrega Detalle"), nullptr);
    EXPECT_EQ(r.dataset(QStringLiteral("Entrega Detalle")), nullptr);
    // The earlier pages still read the same after the rows are cleared and the dataset is removed.
    EXPECT_EQ(todoElTexto(*antes), QStringLiteral("Tornillo\nTuerca\nSuma 7"));
}

// ------------------------------------------------------------------------------- stretching and pages

struct Lineas {
    // The table has two columns: N, the row number, and Texto.
    TableReportData datos{{QStringLiteral("N"), QStringLiteral("Texto")}};
    // Row i gets N = i, and a Texto of "Línea i" unless `texto` is given, in which case every row
    // gets that same text.
    explicit Lineas(int n, const QString& texto = {})
    {
        for (int i = 1; i <= n; ++i)
            datos.addRow({i, texto.isEmpty() ? QStringLiteral("Línea %1").arg(i) : texto});
    }
};

// The first text item in page order whose lines contain `texto` is returned. A short key such as
// "2" therefore relies on no earlier item containing it.
const PreparedItem* itemCon(const PreparedPage& p, const QString& texto)
{
    for (const PreparedItem& it : p.items)
        if (it.kind == ObjectKind::Text && it.lines.join(u'\n').contains(texto))
            return &it;
    return nullptr;
}

TEST(ReportLayout, AStretchedMemoGrowsItsBandAndPushesWhatIsBelow)
{
    // Sixty words in a 200-px memo must wrap into several lines.
    const QString largo = QStringLiteral("palabra ").repeated(60).trimmed();
    // The band is 62 px. num is 40 px wide, framed on all sides (Frame.Typ 15) and reaches the
    // band's full height. txt grows to its text. debajo sits under txt; quieto is pinned; "al
    // lado" lies beside at Left 300; "si tapa" moves only when overlapped.
    const QString bands =
        QStringLiteral("<TfrxMasterData Name=\"M\" Top=\"0\" Width=\"740\" Height=\"62\" DataSetName=\"L\">"
                       "%1%2%3%4%5%6</TfrxMasterData>")
            .arg(memo("num", "[L.\"N\"]",
                      QStringLiteral("Width=\"40\" StretchMode=\"smMaxHeight\" Frame.Typ=\"15\"")),
                 memo("txt", "[L.\"Texto\"]",
                      QStringLiteral("Left=\"40\" Width=\"200\" StretchMode=\"smActualHeight\"")),
                 memo("debajo", "debajo [L.\"N\"]", QStringLiteral("Left=\"40\" Top=\"22\" Width=\"200\"")),
                 memo("quieto", "quieto",
                      QStringLiteral("Left=\"40\" Top=\"22\" Width=\"80\" ShiftMode=\"smDontShift\"")),
                 memo("al lado", "al lado", QStringLiteral("Left=\"300\" Top=\"22\" Width=\"100\"")),
                 memo("si tapa", "si tapa [L.\"N\"]",
                      QStringLiteral("Left=\"40\" Top=\"44\" Width=\"80\" ShiftMode=\"smWhenOverlapped\"")));
    Plantilla p(plantilla(bands));
    // Two rows are built and then replaced by a short text and a long one.
    Lineas l(2);
    l.datos.clear();
    l.datos.addRow({1, QStringLiteral("corto")});
    l.datos.addRow({2, largo});
    Report r;
    r.setDataset(QStringLiteral("L"), &l.datos);
    r.loadFromFile(p.path);
    r.prepare();
    ASSERT_EQ(r.prepared()->pages.size(), 1u);
    const PreparedPage& pg = r.prepared()->pages.front();
    // The band starts at the 10 mm top margin, converted to pixels.
    const double top = mmToPx(10);

    // The short row keeps the band's designed height.
    const PreparedItem* debajo1 = itemCon(pg, QStringLiteral("debajo 1"));
    ASSERT_NE(debajo1, nullptr);
    EXPECT_DOUBLE_EQ(debajo1->rect.top(), top + 22);

    // The long one grows; what is under it moves by as much, what is beside it or pinned stays.
    const PreparedItem* txt = itemCon(pg, QStringLiteral("palabra"));
    ASSERT_NE(txt, nullptr);
    ASSERT_GT(txt->lines.size(), 3);
    EXPECT_EQ(txt->lines.join(u' '), largo);
    // Row 2 starts exactly 62 px down, so the short row did not grow its band.
    const double fila2 = top + 62;
    EXPECT_DOUBLE_EQ(txt->rect.top(), fila2);
    // The growth is the text's height less its designed 18 px.
    const double crecio = txt->rect.height() - 18;
    const PreparedItem* debajo2 = itemCon(pg, QStringLiteral("debajo 2"));
    ASSERT_NE(debajo2, nullptr);
    EXPECT_DOUBLE_EQ(debajo2->rect.top(), fila2 + 22 + crecio);
    int quietos = 0, alLado = 0;
    for (const PreparedItem& it : pg.items) {
        // The positions are compared exactly. Row 1's copies sit at top + 22, so only row 2's
        // unshifted copy matches fila2 + 22.
        if (it.lines == QStringList{QStringLiteral("quieto")} && it.rect.top() == fila2 + 22)
            ++quietos;
        if (it.lines == QStringList{QStringLiteral("al lado")} && it.rect.top() == fila2 + 22)
            ++alLado;
    }
    // Moved only as far as the grown text now covers it.
    const PreparedItem* tapa1 = itemCon(pg, QStringLiteral("si tapa 1"));
    const PreparedItem* tapa2 = itemCon(pg, QStringLiteral("si tapa 2"));
    ASSERT_TRUE(tapa1 && tapa2);
    // In the short row, "si tapa" stays at its designed 44. In the long row it ends up right under
    // the shifted debajo.
    EXPECT_DOUBLE_EQ(tapa1->rect.top(), top + 44);
    EXPECT_DOUBLE_EQ(tapa2->rect.top(), debajo2->rect.bottom());
    EXPECT_EQ(quietos, 1);
    EXPECT_EQ(alLado, 1);
    // The number cell reaches down the whole grown band.
    const PreparedItem* num2 = itemCon(pg, QStringLiteral("2"));
    ASSERT_NE(num2, nullptr);
    // The grown band's bottom is the bottom of the lowest shifted memo.
    EXPECT_DOUBLE_EQ(num2->rect.bottom(), tapa2->rect.bottom());
}

TEST(ReportLayout, RowsBreakToNewPagesWithHeadersFootersAndPageNumbers)
{
    const QString bands =
        QStringLiteral(
            "<TfrxPageHeader Name=\"PH\" Top=\"0\" Width=\"740\" Height=\"20\">%1</TfrxPageHeader>"
            "<TfrxMasterData Name=\"M\" Top=\"30\" Width=\"740\" Height=\"20\" DataSetName=\"L\">%2"
            "</TfrxMasterData>"
            "<TfrxReportSummary Name=\"S\" Top=\"60\" Width=\"740\" Height=\"20\" StartNewPage=\"True\">%3"
            "</TfrxReportSummary>"
            "<TfrxPageFooter Name=\"PF\" Top=\"90\" Width=\"740\" Height=\"20\">%4</TfrxPageFooter>")
            .arg(memo("h", "Encabezado"), memo("d", "[L.\"Texto\"]"), memo("s", "Total [SUM(<L.\"N\">,M)]"),
                 memo("f", "Página [Page#] de [TotalPages#]"));
    Plantilla p(plantilla(bands));
    // There are 120 rows of 20 px each. The N values sum to 120 * 121 / 2 = 7260.
    Lineas l(120);
    Report r;
    r.setDataset(QStringLiteral("L"), &l.datos);
    r.loadFromFile(p.path);
    r.prepare();
    const auto& pages = r.prepared()->pages;
    // 297 mm less 20 mm of margins is 1046.9 px; less the header and the footer, 50 rows of 20 px a page.
    ASSERT_EQ(pages.size(), 4u);
    int filas = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        const QString t = pageText(pages[i]);
        EXPECT_TRUE(t.startsWith(QStringLiteral("Encabezado\n")));
        EXPECT_TRUE(t.endsWith(QStringLiteral("Página %1 de 4").arg(i + 1)));
        filas += int(t.count(QStringLiteral("Línea ")));
        for (const PreparedItem& it : pages[i].items)
            EXPECT_LE(it.rect.bottom(), mmToPx(297 - 10) + 0.01);
    }
    EXPECT_EQ(filas, 120);
    EXPECT_EQ(pageText(pages[1]).count(QStringLiteral("Línea ")), 50);
    EXPECT_EQ(pageText(pages[3]), QStringLiteral("Encabezado\nTotal 7260\nPágina 4 de 4"));
}

TEST(ReportLayout, ABandTallerThanAPageGoesOnOverThePages)
{
    // 150 lines in one row's text make a single band far taller than a page.
    QStringList renglones;
    for (int i = 1; i <= 150; ++i)
        renglones << QStringLiteral("Renglón %1").arg(i);
    const QString bands =
        QStringLiteral(
            "<TfrxMasterData Name=\"M\" Top=\"0\" Width=\"740\" Height=\"20\" DataSetName=\"L\">%1%2"
            "</TfrxMasterData><TfrxPageFooter Name=\"PF\" Top=\"90\" Width=\"740\" Height=\"20\">%3"
            "</TfrxPageFooter>")
            .arg(memo("n", "[L.\"N\"]",
                      QStringLiteral("Width=\"40\" StretchMode=\"smMaxHeight\" Frame.Typ=\"15\"")),
                 memo("t", "[L.\"Texto\"]",
                      QStringLiteral("Left=\"40\" Width=\"600\" StretchMode=\"smActualHeight\"")),
                 memo("f", "[Page#]"));
    Plantilla p(plantilla(bands));
    Lineas l(1, renglones.join(QStringLiteral("\r\n")));
    Report r;
    r.setDataset(QStringLiteral("L"), &l.datos);
    r.loadFromFile(p.path);
    r.prepare();
    const auto& pages = r.prepared()->pages;
    ASSERT_GE(pages.size(), 3u);
    QStringList leidos;
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        bool celda = false;
        // pie is where the 20-px page footer begins, above the 10 mm bottom margin.
        const double pie = mmToPx(297 - 10) - 20;
        for (const PreparedItem& it : pages[i].items) {
            if (it.rect.top() >= pie - 0.01)
                continue; // the page footer
            EXPECT_LE(it.rect.bottom(), pie + 0.01);
            if (it.lines.value(0).startsWith(QStringLiteral("Renglón")))
                leidos << it.lines;
            // The number cell is found by its four framed sides (15) and its place at the left
            // margin.
            celda = celda || (it.frame.sides == 15 && it.rect.left() == mmToPx(10));
        }
        EXPECT_TRUE(celda) << "the framed number cell goes on over every page";
        EXPECT_TRUE(pageText(pages[i]).endsWith(QString::number(i + 1)));
    }
    // Every line must appear exactly once and in order across the pages: none lost at a break and
    // none repeated.
    EXPECT_EQ(leidos, renglones);
}

// ----------------------------------------------------------------------------------------------- PDF

TEST(ReportPdf, MetadataAndVersionAreReadBackFromTheFile)
{
    // The template is named Entregas.fr3, and the expected PDF title is that name without the
    // extension.
    Plantilla p(plantilla(titulo(memo("m", "Entrega de prueba"))), QStringLiteral("Entregas.fr3"));
    Report r;
    r.loadFromFile(p.path);
    r.prepare();
    const QString pdf = p.dir.filePath(QStringLiteral("Entregas.pdf"));
    writePdf(*r.prepared(), pdf);
    // If pdfinfo fails, run returns its marker and every check below prints it.
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    for (const char* linea :
         {"Title:           Entregas", "Subject:         Exportación PDF", "Author:          Tessaro System",
          "Creator:         Desarrollado por Kavro", "Pages:           1", "PDF version:     1.7"}) {
        SCOPED_TRACE(linea);
        EXPECT_TRUE(info.contains(QString::fromUtf8(linea))) << info.toStdString();
    }
    // The "-" argument makes pdftotext write to stdout.
    EXPECT_EQ(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).trimmed(),
              QStringLiteral("Entrega de prueba"));
}

TEST(ReportPdf, AFileThatCannotBeWrittenIsAnErrorAndLeavesNothing)
{
    Plantilla p(plantilla(titulo(memo("m", "x"))));
    Report r;
    r.loadFromFile(p.path);
    r.prepare();
    // The folder in the destination path does not exist.
    const QString destino = p.dir.filePath(QStringLiteral("no/hay/carpeta.pdf"));
    EXPECT_THROW(writePdf(*r.prepared(), destino), EReportError);
    // A failed write must leave no partial file behind.
    EXPECT_FALSE(QFile::exists(destino));
}

TEST(ReportPdf, TwoFilesWrittenInTheSameSecondHaveTheirOwnIdentifier)
{
    Plantilla p(plantilla(titulo(memo("m", "Entrega 15"))));
    Report r;
    r.loadFromFile(p.path);
    r.prepare();
    // Each call writes the report, reads it back with qpdf, and returns the first string of the
    // trailer's /ID. It returns empty if /ID is not a two-item array.
    auto id = [&](const QString& nombre) {
        const QString pdf = p.dir.filePath(nombre);
        writePdf(*r.prepared(), pdf);
        QPDF leido;
        leido.processFile(pdf.toStdString().c_str());
        QPDFObjectHandle ids = leido.getTrailer().getKey("/ID");
        EXPECT_TRUE(ids.isArray());
        return ids.isArray() && ids.getArrayNItems() == 2 ? ids.getArrayItem(0).getStringValue()
                                                          : std::string();
    };
    const std::string a = id(QStringLiteral("a.pdf")), b = id(QStringLiteral("b.pdf"));
    // The first identifier is 16 bytes long. Two files written back to back must still get
    // different ones.
    EXPECT_EQ(a.size(), 16u);
    EXPECT_NE(a, b);
}

// The fonts designers' templates name most print in metric-compatible fonts from Debian's packages,
// so lines break where the designer saw them; Verdana and Segoe UI have none there.
TEST(ReportFonts, DesignerFontsPrintInMetricCompatibleFamilies)
{
    // Each pair is a designer's font name and the family expected from fontFamily. An identical
    // pair means the name is kept as it is.
    const std::pair<const char*, const char*> casos[] = {
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Calibri", "Carlito"},
        {"Cambria", "Caladea"},
        {"Tahoma", "Tahoma"},
        {"Verdana", "DejaVu Sans"},
        {"Segoe UI", "Liberation Sans"},
        {"Mi Fuente Rara", "Mi Fuente Rara"},
    };
    for (const auto& [diseno, familia] : casos) {
        SCOPED_TRACE(diseno);
        EXPECT_EQ(fontFamily(QString::fromUtf8(diseno)), QString::fromUtf8(familia));
        // Each mapped family must really be installed. So must Tahoma, which maps to itself. An
        // unknown name such as the last one is passed through and not checked.
        if (QString::fromUtf8(familia) != QString::fromUtf8(diseno) ||
            QString::fromUtf8(diseno) == u"Tahoma") {
            EXPECT_EQ(QFontInfo(QFont(QString::fromUtf8(familia))).family(), QString::fromUtf8(familia))
                << "the package that has it is missing: scripts/setup installs it";
        }
    }
    // A text in Calibri is measured and printed in Carlito.
    Plantilla p(plantilla(titulo(memo("m", "Calibri en Carlito", QStringLiteral("Font.Name=\"Calibri\"")))));
    Report r;
    r.loadFromFile(p.path);
    r.prepare();
    const PreparedItem* it = nullptr;
    // The last item with text is kept; the title holds only the one memo.
    for (const PreparedItem& i : r.prepared()->pages[0].items)
        if (!i.lines.isEmpty())
            it = &i;
    ASSERT_NE(it, nullptr);
    // QFontInfo reports the family actually resolved, so this checks that printing used Carlito
    // and not a fallback.
    EXPECT_EQ(QFontInfo(it->font).family(), QStringLiteral("Carlito"));
}

} // namespace
