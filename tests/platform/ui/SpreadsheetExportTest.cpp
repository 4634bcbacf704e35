/*
 * Tests exportarHojaCalculo, which writes the rows of a DataGrid to an xlsx file. Each result is
 * read back with XlsxSheet, and message boxes are read back from a RecordingPresenter. The fixture
 * builds a server-mode list over 1,200 SQLite rows. The cases cover find text, sorting, a moved
 * column, hidden columns, look-ups and check boxes, cancelling from the progress dialog, temporary
 * files left by an export killed in a child process, and destinations that cannot be written.
 */
#include "platform/ui/SpreadsheetExport.h"
#include "platform/data/Connection.h"
#include "platform/data/DatasetModel.h"
#include "platform/data/ServerListModel.h"
#include "platform/ui/DataGrid.h"
#include "tests/platform/ui/DataFixtureUi.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/XlsxSheet.h"

#include <gtest/gtest.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cstdio>

using namespace zv::ui;
using namespace zv::data;

namespace {

// Gives the spreadsheet serial of a date-time: the whole days since 30 December 1899, plus the
// elapsed part of the day. For 01:30, the 5,400,000 ms divided by 86,400,000 adds 0.0625.
double serial(const QDateTime& t)
{
    return double(QDate(1899, 12, 30).daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86400000.0;
}

QStringList filesIn(const QString& folder)
{
    // Hidden files are listed too, because the export temporaries checked below start with a dot.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failed ASSERT here only returns from this helper, though it still marks the test as
    // failed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file reads as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Notes a user may type that a sheet would take for formulas.
const QStringList FormulaLike = {"=HYPERLINK(\"http://x\";\"y\")", "+52 55 1234", "-3 piezas", "@SUM(A1:A9)"};

// 1,200 movements on SQLite behind a server-mode list that holds 250 of them at a time.
class ExportServerList : public ::testing::Test {
protected:
    static constexpr int Rows = 1200;

    void SetUp() override
    {
        ConnectionParams p;
        p.database = db.path();
        conn.open(p);
        conn.exec(
            "create table Movs (id integer primary key, Folio integer, Nota text, Fecha text, Alta text, "
            "Importe numeric, Activo integer, Oculto text)");
        conn.startTransaction();
        for (int i = 1; i <= Rows; ++i) {
            // Odd ids get "Quintero <id>" and even ids get "Salas". Multiples of 100 instead cycle
            // through FormulaLike by (i / 100) % 4, so 100 gets index 1 and 400 gets index 0.
            const QString nota = i % 2
                                     ? QStringLiteral("Quintero %1").arg(i)
                                     : (i % 100 == 0 ? FormulaLike[(i / 100) % 4] : QStringLiteral("Salas"));
            // Fecha cycles over 300 days from 1 January 2025, Alta's hour is the id mod 24, and
            // Activo is 1 only for multiples of 3.
            conn.exec("insert into Movs values (:id, :f, :n, :fe, :al, :im, :ac, 'x')",
                      {{"id", i},
                       {"f", 5000 + i},
                       {"n", nota},
                       {"fe", QDate(2025, 1, 1).addDays(i % 300).toString("yyyy-MM-dd") + " 00:00:00.000"},
                       {"al", QStringLiteral("2025-02-03 %1:30:00.000").arg(i % 24, 2, 10, QChar('0'))},
                       {"im", i * 10.25},
                       {"ac", i % 3 == 0 ? 1 : 0}});
        }
        conn.commit();
        // Only Fecha and Importe carry a source format. The first test expects these to come out
        // as "dd/mm/yyyy" and "$#,##0.00".
        source = std::make_unique<ServerListSource>(
            conn, "select * from Movs", "id",
            QList<ListColumn>{{"id", ListColumnType::Integer, {}, {}, true, true, false},
                              {"Folio", ListColumnType::Integer, {}, {}, true, true, false},
                              {"Nota", ListColumnType::Text, {}, {}, true, true, true},
                              {"Fecha", ListColumnType::DateTime, {}, "dd-mmm-yyyy", true, true, false},
                              {"Alta", ListColumnType::DateTime, {}, {}, true, true, false},
                              {"Importe", ListColumnType::Decimal, {}, "$ #,###,##0.00", true, true, false},
                              {"Activo", ListColumnType::Boolean, {}, {}, true, true, false},
                              {"Oculto", ListColumnType::Text, {}, {}, true, true, false}});
        source->setPageSize(50);
        source->open();
        model = std::make_unique<ServerListModel>(source.get());
        grid.setModel(model.get());
        // The id and Oculto columns are hidden, so an export holds 6 of the 8 columns. Nota's
        // caption is the header the sheet must show.
        grid.addColumn(GridColumn("colId", "id").hidden());
        grid.addColumn(GridColumn("colFolio", "Folio"));
        grid.addColumn(GridColumn("colNota", "Nota").withCaption("Observación"));
        grid.addColumn(GridColumn("colFecha", "Fecha"));
        grid.addColumn(GridColumn("colAlta", "Alta"));
        grid.addColumn(GridColumn("colImporte", "Importe"));
        grid.addColumn(GridColumn("colActivo", "Activo"));
        grid.addColumn(GridColumn("colOculto", "Oculto").hidden());
        grid.setSortingAllowed(true);
        grid.resize(800, 400);
        grid.show();
        ASSERT_TRUE(dir.isValid());
    }

    zv::test::TestDatabase db;
    Connection conn;
    std::unique_ptr<ServerListSource> source;
    std::unique_ptr<ServerListModel> model;
    DataGrid grid;
    QTemporaryDir dir;
    zv::test::RecordingPresenter boxes;
};

TEST_F(ExportServerList, EveryFoundRowInTheGridsOrderWithTypedCellsAndTextNeverAFormula)
{
    // The user moved "Importe" before "Observación", found a word and sorted by folio, descending.
    QHeaderView* h = grid.view()->horizontalHeader();
    // Moving Importe's section onto Nota's visual index places Importe just before Observación in
    // the view's order.
    h->moveSection(h->visualIndex(grid.modelColumn("colImporte")),
                   h->visualIndex(grid.modelColumn("colNota")));
    grid.setFindText("Quintero");
    grid.view()->sortByColumn(grid.modelColumn("colFolio"), Qt::DescendingOrder);
    // An older export of the same name is replaced.
    const QString path = dir.filePath("movimientos.xlsx");
    // The placeholder content must be replaced by a readable workbook.
    writeFile(path, "viejo");

    ASSERT_TRUE(exportarHojaCalculo(&grid, grid, path));
    EXPECT_TRUE(boxes.shown.empty());
    // Only the finished file remains, with no temporary beside it.
    EXPECT_EQ(filesIn(dir.path()), QStringList{"movimientos.xlsx"});

    const auto sheet = zv::test::XlsxSheet::read(path);
    ASSERT_TRUE(sheet.ok());
    EXPECT_EQ(sheet.row(0), (QStringList{"Folio", "Importe", "Observación", "Fecha", "Alta", "Activo"}));
    // Every odd movement holds the word: more than the list keeps in memory.
    ASSERT_EQ(sheet.rowCount(), 1 + Rows / 2);
    EXPECT_EQ(sheet.columnCount(), 6);
    for (int r = 1; r < sheet.rowCount(); ++r) {
        // Sorting by folio descending over odd ids only gives 1199 in row 1 and 1197 in row 2, so
        // id = 1199 - 2(r - 1).
        const int id = Rows - 1 - 2 * (r - 1);
        ASSERT_EQ(sheet.text(r, 0), QString::number(5000 + id)) << "row " << r;
        ASSERT_EQ(sheet.text(r, 2), QStringLiteral("Quintero %1").arg(id));
    }

    // The first row: movement 1199.
    const auto folio = sheet.cell(1, 0);
    // An xlsx cell with no type attribute is a number.
    EXPECT_EQ(folio.type, "");
    EXPECT_EQ(folio.format, "");
    const auto importe = sheet.cell(1, 1);
    EXPECT_EQ(importe.type, "");
    EXPECT_DOUBLE_EQ(importe.value.toDouble(), 1199 * 10.25);
    EXPECT_EQ(importe.format, "$#,##0.00");
    const auto fecha = sheet.cell(1, 3);
    EXPECT_EQ(fecha.type, "");
    // 1199 % 300 = 299 days after 1 January 2025, at midnight.
    EXPECT_DOUBLE_EQ(fecha.value.toDouble(), serial(QDateTime(QDate(2025, 1, 1).addDays(1199 % 300), {})));
    EXPECT_EQ(fecha.format, "dd/mm/yyyy");
    const auto alta = sheet.cell(1, 4);
    // Alta has a time of day, 1199 % 24 = 23 giving 23:30, so its serial is compared with a
    // tolerance.
    EXPECT_NEAR(alta.value.toDouble(), serial(QDateTime(QDate(2025, 2, 3), QTime(1199 % 24, 30))), 1e-9);
    EXPECT_EQ(alta.format, "dd/mm/yyyy hh:mm");
    EXPECT_EQ(sheet.cell(1, 5).type, "b");
    // 1199 is not a multiple of 3, so Activo is false.
    EXPECT_EQ(sheet.text(1, 5), "0");
    EXPECT_EQ(sheet.text(2, 5), "1"); // 1197 = 3 x 399
    // Header cells are written as inline strings.
    EXPECT_EQ(sheet.cell(0, 2).type, "inlineStr");
}

TEST_F(ExportServerList, FormulaLookingTextIsStoredAsText)
{
    const QString path = dir.filePath("f.xlsx");
    QStringList found;
    // Each word appears in one FormulaLike entry, in the same order, so the first found note must
    // be exactly that entry.
    for (const char* word : {"HYPERLINK", "1234", "piezas", "SUM"}) {
        grid.setFindText(word);
        // With no columns moved, Nota is sheet column 1. The same path is overwritten on each
        // round.
        ASSERT_TRUE(exportarHojaCalculo(nullptr, grid, path));
        const auto sheet = zv::test::XlsxSheet::read(path);
        ASSERT_GE(sheet.rowCount(), 2) << word;
        EXPECT_FALSE(sheet.anyFormula());
        const auto nota = sheet.cell(1, 1);
        EXPECT_EQ(nota.type, "inlineStr") << word;
        found << nota.value;
    }
    EXPECT_EQ(found, (QStringList{FormulaLike[0], FormulaLike[1], FormulaLike[2], FormulaLike[3]}));
}

// A grid over a dataset: every row the find keeps, in the view's order, look-ups as shown.
TEST(ExportDataset, FoundRowsInViewOrderWithLookupTextsAndMoney)
{
    zv::test::PedidosMemoria m;
    m.add(3, "=A-3", 3, QDateTime(QDate(2025, 4, 2), QTime(13, 5)), "urgente", false, "-7.25");
    DatasetModel model(&m.pedidos);
    DataGrid grid;
    grid.setModel(&model);
    grid.addColumn(GridColumn("colFolio", "Folio"));
    grid.addColumn(
        GridColumn("colCliente", "id_cliente").lookup(&m.clientes, "id_cliente", "Razon_Comercial"));
    grid.addColumn(GridColumn("colFecha", "Fecha"));
    grid.addColumn(GridColumn("colTotal", "Total"));
    grid.addColumn(GridColumn("colComercial", "Es_Comercializacion").checkBox());
    grid.addColumn(GridColumn("colUID", "UID").hidden());
    grid.setSortingAllowed(true);
    grid.show();
    grid.view()->sortByColumn(grid.modelColumn("colFolio"), Qt::DescendingOrder);
    // Only rows that contain "2025" survive the find.
    grid.setFindText("2025");

    QTemporaryDir dir;
    zv::test::RecordingPresenter boxes;
    const QString path = dir.filePath("pedidos.xlsx");
    ASSERT_TRUE(exportarHojaCalculo(&grid, grid, path));
    const auto sheet = zv::test::XlsxSheet::read(path);
    ASSERT_TRUE(sheet.ok());
    EXPECT_EQ(sheet.row(0), (QStringList{"Folio", "id_cliente", "Fecha", "Total", "Es_Comercializacion"}));
    // The two orders with a date, by folio descending ("=" sorts before letters).
    ASSERT_EQ(sheet.rowCount(), 3);
    EXPECT_EQ(sheet.row(1).mid(0, 2), (QStringList{"A-1", "Beta"}));
    EXPECT_EQ(sheet.row(2).mid(0, 2), (QStringList{"=A-3", "Gamma"}));
    // "=A-3" is kept as an inline string, so the sheet never evaluates it.
    EXPECT_EQ(sheet.cell(2, 0).type, "inlineStr");
    EXPECT_FALSE(sheet.anyFormula());
    EXPECT_DOUBLE_EQ(sheet.text(1, 3).toDouble(), 1234.5);
    EXPECT_DOUBLE_EQ(sheet.text(2, 3).toDouble(), -7.25);
    EXPECT_EQ(sheet.cell(2, 3).format, "$#,##0.00");
    EXPECT_EQ(sheet.cell(2, 2).format, "dd/mm/yyyy hh:mm");
    EXPECT_NEAR(sheet.text(2, 2).toDouble(), serial(QDateTime(QDate(2025, 4, 2), QTime(13, 5))), 1e-9);
    EXPECT_EQ(sheet.cell(1, 4).type, "b");
    EXPECT_EQ(sheet.text(1, 4), "1");
    EXPECT_EQ(sheet.text(2, 4), "0");

    // Found in nothing: the headers alone.
    grid.setFindText("zzz");
    ASSERT_TRUE(exportarHojaCalculo(&grid, grid, path));
    EXPECT_EQ(zv::test::XlsxSheet::read(path).rowCount(), 1);
}

// A list slow enough that the progress shows, as a long export does.
class SlowModel : public QAbstractTableModel {
public:
    // 40,000 rows with a 50 µs sleep on each first-column read add at least 2 s of sleeping, long
    // enough for the progress dialog to appear.
    int rowCount(const QModelIndex& = {}) const override { return 40000; }
    int columnCount(const QModelIndex& = {}) const override { return 2; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        if (i.column() == 0)
            QThread::usleep(50);
        return i.column() == 0 ? QVariant(i.row()) : QVariant(QStringLiteral("renglón %1").arg(i.row()));
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return s == 0 ? QStringLiteral("Numero") : QStringLiteral("Texto");
        return {};
    }
};

TEST(ExportCancel, CancelInTheProgressLeavesTheOldFileAndNothingElse)
{
    SlowModel model;
    DataGrid grid;
    grid.setModel(&model);
    grid.addColumn(GridColumn("colNumero", "Numero"));
    grid.addColumn(GridColumn("colTexto", "Texto"));
    grid.show();
    QTemporaryDir dir;
    const QString path = dir.filePath("lista.xlsx");
    writeFile(path, "la exportación de ayer");
    zv::test::RecordingPresenter boxes;

    bool seen = false;
    QTimer poll;
    // Polls every 20 ms for a visible progress dialog and clicks its button once. The seen flag
    // prevents a second click.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* p = qobject_cast<QProgressDialog*>(w);
            if (!p || !p->isVisible() || seen)
                continue;
            seen = true;
            EXPECT_EQ(p->windowTitle(), "Exportar a Microsoft Excel");
            EXPECT_EQ(p->labelText(), "Exportando a Microsoft Excel...");
            QPushButton* cancel = p->findChild<QPushButton*>();
            ASSERT_TRUE(cancel && cancel->isVisible());
            EXPECT_EQ(cancel->text(), "Cancelar");
            QTest::mouseClick(cancel, Qt::LeftButton);
        }
    });
    poll.start(20);

    // The timer can only fire while the export processes events, so seen being true shows that the
    // export does process them.
    EXPECT_FALSE(exportarHojaCalculo(&grid, grid, path));
    EXPECT_TRUE(seen);
    // Cancelling keeps the earlier file byte for byte and leaves no temporary beside it.
    EXPECT_EQ(readFile(path), QByteArray("la exportación de ayer"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{"lista.xlsx"});
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Se canceló la exportación; no se guardó ningún archivo.");
}

// Run as a child of ExportAbandoned: exports the slow list to the given file.
TEST(ExportChild, ExportsTheSlowList)
{
    const QString path = qEnvironmentVariable("ZV_EXPORT_CHILD_FILE");
    // Without the variable, the test does nothing in a normal run.
    if (path.isEmpty())
        GTEST_SKIP() << "only run as a child of ExportAbandoned";
    SlowModel model;
    DataGrid grid;
    grid.setModel(&model);
    grid.addColumn(GridColumn("colNumero", "Numero"));
    grid.addColumn(GridColumn("colTexto", "Texto"));
    zv::test::RecordingPresenter boxes;
    ASSERT_TRUE(exportarHojaCalculo(nullptr, grid, path));
    // This is printed only after a successful export. The parent looks for it on standard output,
    // so it is flushed before the process ends.
    std::printf("exportada\n");
    std::fflush(stdout);
}

// An export killed on the way leaves its hidden temporary file; the next export in that folder, to any
// name, clears it, and a name reserved and left unlocked long ago too. One still running in another
// process keeps its own and ends well; the user's own hidden files stay.
TEST(ExportAbandoned, TheNextExportClearsWhatAKilledOneLeftAndNotARunningOnes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("lista.xlsx");
    const QString otra = dir.filePath("otra.xlsx");
    // These names must survive: a user's hidden file, a freshly reserved name that belongs to a
    // starting export, and a name outside the exports' pattern.
    const QStringList quedan{".notas.tmp", ".otra.xlsx.0123456789ab.tmp.nuevo", ".otra.xlsx.tmp"};
    // Lists every file except the two exports and the names in quedan, which leaves the
    // temporaries under test.
    const auto temporales = [&] {
        QStringList t = filesIn(dir.path());
        for (const QString& n : QStringList{"lista.xlsx", "otra.xlsx"} + quedan)
            t.removeAll(n);
        return t;
    };
    // Starts this same test binary filtered to ExportChild, with the target path in its
    // environment. It waits up to 30 s until exactly one temporary shows that the child is
    // writing.
    const auto exportar = [&](QProcess& hijo) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZV_EXPORT_CHILD_FILE", path);
        hijo.setProcessEnvironment(env);
        hijo.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ExportChild.*"});
        ASSERT_TRUE(hijo.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(temporales().size(), 1, 30000);
    };
    QStandardItemModel model(2, 1);
    model.setHorizontalHeaderLabels({"Texto"});
    DataGrid grid;
    grid.setModel(&model);
    grid.addColumn(GridColumn("colTexto", "Texto"));
    zv::test::RecordingPresenter boxes;

    QProcess muerto;
    exportar(muerto);
    // Killing the child mid-export leaves its temporary behind.
    muerto.kill();
    muerto.waitForFinished();
    ASSERT_EQ(temporales().size(), 1) << "what the killed export left";
    // A name reserved an hour ago and never locked; a fresh one is a starting export's, and the rest
    // is not of the exports' pattern.
    writeFile(dir.filePath(".lista.xlsx.fedcba987654.tmp.nuevo"), "");
    {
        QFile viejo(dir.filePath(".lista.xlsx.fedcba987654.tmp.nuevo"));
        ASSERT_TRUE(viejo.open(QIODevice::ReadWrite));
        // Setting the modification time an hour back makes this reserved name old enough to count
        // as abandoned.
        ASSERT_TRUE(viejo.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                      QFileDevice::FileModificationTime));
    }
    for (const QString& n : quedan)
        writeFile(dir.filePath(n), "del usuario");
    // The killed export's temporary plus the old reserved name.
    ASSERT_EQ(temporales().size(), 2);
    // An export to a different name in the same folder clears both, yet keeps every name in
    // quedan.
    ASSERT_TRUE(exportarHojaCalculo(nullptr, grid, otra));
    EXPECT_EQ(temporales(), QStringList{});
    for (const QString& n : quedan)
        EXPECT_TRUE(QFile::exists(dir.filePath(n))) << n.toStdString();

    QProcess vivo;
    exportar(vivo);
    const QStringList suyo = temporales();
    // While the live child is still writing, another export must leave the child's temporary in
    // place.
    ASSERT_TRUE(exportarHojaCalculo(nullptr, grid, otra));
    EXPECT_EQ(temporales(), suyo);
    // Some 15 s here; a sanitizer build takes ten times longer.
    ASSERT_TRUE(vivo.waitForFinished(600000));
    EXPECT_TRUE(vivo.readAllStandardOutput().contains("exportada"))
        << vivo.readAllStandardError().toStdString();
    EXPECT_EQ(temporales(), QStringList{});
    // 40,000 rows plus the header.
    EXPECT_EQ(zv::test::XlsxSheet::read(path).rowCount(), 40001);
}

TEST(ExportFailure, UnwritablePlacesFailWithTheirReasonAndLeaveNothing)
{
    QStandardItemModel model(2, 1);
    model.setHorizontalHeaderLabels({"Texto"});
    DataGrid grid;
    grid.setModel(&model);
    grid.addColumn(GridColumn("colTexto", "Texto"));
    QTemporaryDir dir;
    // A directory with the export's name makes writing the file itself fail.
    QDir(dir.path()).mkdir("carpeta.xlsx");

    struct Case {
        QString ruta;
        QString mensaje; // the start of the box's text
    };
    // The three cases are a folder that does not exist, a path that is a directory, and an empty
    // path.
    const Case cases[] = {
        {dir.filePath("no-existe/lista.xlsx"), "No se pudo escribir en la carpeta"},
        {dir.filePath("carpeta.xlsx"), "No se pudo escribir la hoja de cálculo"},
        {"", "No se indicó el archivo"},
    };
    for (const Case& c : cases) {
        zv::test::RecordingPresenter boxes;
        EXPECT_FALSE(exportarHojaCalculo(nullptr, grid, c.ruta)) << c.ruta.toStdString();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_TRUE(boxes.shown[0].text.startsWith(c.mensaje)) << boxes.shown[0].text.toStdString();
        EXPECT_TRUE(boxes.shown[0].style & mb::IconError);
        // filesIn lists files only, so the carpeta.xlsx directory is not counted.
        EXPECT_EQ(filesIn(dir.path()), QStringList{}) << c.ruta.toStdString();
    }
}

} // namespace
