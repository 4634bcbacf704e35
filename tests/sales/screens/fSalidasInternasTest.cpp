// The internal movements screen shown and worked with the mouse and the keys, in both kinds: what each
// kind shows and says, authorise and cancel under the status rules and the user's rights, a status
// changed at another workstation, a refused save, preview and print with their status writes and the
// folio, the spreadsheet export read back, Edit on an empty list and a missing folio counter.
#include "sales/screens/fSalidasInternas.h"

#include "platform/data/ServerListModel.h"
#include "platform/report/Export.h"
#include "platform/report/Preview.h"
#include "platform/ui/DataGrid.h"
#include "tests/sales/data/dZarvekPedidosFixture.h"
#include "tests/sales/screens/ListaMovimientosTestUtil.h"
#include "tests/support/Escritorio.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/XlsxSheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace zv::test {
namespace {

using zv::ui::mr::No;
using zv::ui::mr::Yes;

// User ids that abrir hands to dm->Usuario(). Id 1 is not inserted here, while 2 and 3 are
// inserted in SetUp. In the cancel table, only kAdmin may cancel a movement already at status 2 or
// 9.
constexpr qint32 kAdmin = 1;
constexpr qint32 kUsuario = 2;     // every right on internal movements
constexpr qint32 kSinPermisos = 3; // looks and exports only

// Each test starts from the rows SetUp writes. The helpers open the screen in one kind as a given
// user, and read or set a movement's Status straight in the database, so a test can act as another
// workstation would.
class fSalidasInternas : public ListaMovimientosFixture<TfrmSalidasInternas> {
public:
    void SetUp() override
    {
        ListaMovimientosFixture::SetUp();
        // Ana (id 2) has an e-mail and Beto (id 3) has none; the rights rows below are what set
        // them apart.
        sql("insert into Usuarios (id_usuario, Usuario, Nombre, Acceso, Administrador, EMail) values "
            "(2, 'ana', 'Ana', 1, 0, 'ana@empresa.mx'), (3, 'beto', 'Beto', 1, 0, null)");
        // Each of the five gated options is granted (Permiso 1) to user 2 and refused (0) to user
        // 3. The same option text is bound under two names, one per placeholder. Export and
        // refresh are not listed, and the rights test expects them enabled for everyone.
        for (const char* opcion : {"Nuevo", "Editar", "Imprimir", "Autorizar", "Cancelar"})
            sql("insert into Usuarios_Permisos (id_usuario, Categoria, Opcion, Permiso) values "
                "(2, 'Salidas Internas', :o, 1), (3, 'Salidas Internas', :o2, 0)",
                {{"o", opcion}, {"o2", opcion}});
        // Five outputs (201-205, Es_Entrada 0) and two inputs (301-302) cover statuses 0, 1, 2 and
        // 9. 205 has no folio, so printing it must assign one. 202's recipient starts with '=' so
        // an export can be checked for formulas.
        sql("insert into Salidas_Internas (id_salidainterna, UID, Folio, Fecha, Transporte, Conductor, "
            "Destinatario, Status, Es_Entrada) values "
            "(201, 'A1', 1, '2026-03-01 09:00:00.000', 'Camioneta', 'Luis', 'Planta Norte', 0, 0), "
            "(202, 'A2', 2, '2026-03-02 09:00:00.000', 'Camioneta', 'Luis', '=SUMA(A1)', 1, 0), "
            "(203, 'A3', 3, '2026-03-03 09:00:00.000', 'Flete', 'Rita', 'Taller', 2, 0), "
            "(204, 'A4', 4, '2026-03-04 09:00:00.000', 'Flete', 'Rita', 'Taller', 9, 0), "
            "(205, 'A5', null, '2026-03-05 09:00:00.000', 'Propio', 'Juan', 'Bodega', 1, 0), "
            "(301, 'B1', 5, '2026-03-06 09:00:00.000', 'Propio', 'Juan', 'Almacén', 1, 1), "
            "(302, 'B2', 6, '2026-03-07 09:00:00.000', 'Propio', 'Juan', 'Almacén', 0, 1)");
        // Detail lines exist only for 205, which is printed, and 301, which is previewed from the
        // inputs template.
        sql("insert into Salidas_InternasDetalle (id_salidainterna, UID, Partida, Cantidad, Descripcion) "
            "values (205, 'A5', 1, 3, 'Taladro'), (301, 'B1', 1, 1, 'Compresor')");
        // The counter is set to 6, the highest folio in the rows above, so the first print of 205
        // must give it 7 and leave 7 here.
        sql("update config set Valor = '6' where Categoria = 'Salidas Internas' and Clave = 'Folio'");
        // The doubled quote is SQL escaping: the stored name is "Refacciones O'Neill", which the
        // print test reads back as a report variable. The logo path is stored before the image is
        // written below.
        sql("update Empresa set Razon_Comercial = 'Refacciones O''Neill', Fax = '', "
            "Telefonos = '81 8000 0000', Web = 'www.oneill.mx', Logo = :logo",
            {{"logo", cfg.filePath("logo.png")}});
        // A plain 120x80 image is enough for the report to load a logo. The ASSERT stops SetUp if
        // it cannot be written.
        QImage logo(120, 80, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        ASSERT_TRUE(logo.save(cfg.filePath("logo.png")));
        // Both templates are copied into the local reports folder, because preview and print load
        // them from there by file name.
        const QString reportes = dm->Config().RutaLocal(dm->Config().Reportes().RutaReportes());
        QDir().mkpath(reportes);
        for (const char* plantilla : {"Salidas Internas.fr3", "Entradas Internas.fr3"})
            QFile::copy(sourceDir() + "/reports/" + plantilla, reportes + "/" + plantilla);
    }

    // What the exports do: the list of the kind opened, the screen made in that kind and shown.
    void abrir(bool entrada, qint32 usuario = kAdmin)
    {
        // The old screen is destroyed first, so only the new one reads the user set next and the
        // list opened for its kind.
        pantalla.reset();
        dm->Usuario().SetIDUsuario(usuario);
        if (entrada)
            dm->AbrirEntradasInternas();
        else
            dm->AbrirSalidasInternas();
        // The screen is built after its list is open, with the kind flag that picks caption, texts
        // and template.
        pantalla = std::make_unique<TfrmSalidasInternas>(*dm, entrada);
        pantalla->show();
        // Clicks and focus changes are only reliable once the window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pantalla.get()));
        // Boxes raised while the screen opened are dropped, so a test counts only those its own
        // actions raise.
        boxes.shown.clear();
    }
    // Looks the button up by object name among all descendants. A missing one is recorded as a
    // failure naming it.
    QAbstractButton* boton(const char* nombre) const
    {
        auto* b = pantalla->findChild<QAbstractButton*>(QLatin1String(nombre));
        EXPECT_NE(b, nullptr) << nombre;
        return b;
    }
    // A click on the movement's row, as a person picks it.
    void enfocar(qint64 id) { ASSERT_TRUE(enfocarFila(*pantalla, id, "grdEntregasSMBTVConductor")) << id; }
    // Reads the database, not the grid, so it shows what was really written.
    int status(qint64 id)
    {
        return scalar(
                   QStringLiteral("select Status from Salidas_Internas where id_salidainterna = %1").arg(id))
            .toInt();
    }
    // Writes behind the screen's back, as another workstation would. The grid only sees it after a
    // refresh.
    void ponerStatus(qint64 id, int s)
    {
        sql(QStringLiteral("update Salidas_Internas set Status = %1 where id_salidainterna = %2")
                .arg(s)
                .arg(id));
    }
    // Run after each action: both queries are closed, no cached updates wait and no transaction is
    // open. This holds even when the action was refused or failed.
    void sinNadaAbierto()
    {
        EXPECT_FALSE(dm->fdqSalidasInternas.active());
        EXPECT_FALSE(dm->fdqSalidasInternasDetalle.active());
        EXPECT_FALSE(dm->fsaInternas.updatesPending());
        EXPECT_FALSE(dm->fdcMain().inTransaction());
    }
};

TEST_F(fSalidasInternas, EachKindHasItsCaptionListAndTexts)
{
    struct Caso {
        bool entrada;
        const char* titulo;
        QList<qint64> folios;
        const char* editor;
        const char* plantilla;
    };
    // Each kind lists only its own rows. 205's null folio reads as 0.
    for (const Caso& c :
         {Caso{false, "Salidas Internas", {0, 1, 2, 3, 4}, "Editar Salida Interna", "Salidas Internas.fr3"},
          Caso{true, "Entradas Internas", {5, 6}, "Editar Entrada Interna", "Entradas Internas.fr3"}}) {
        SCOPED_TRACE(c.titulo);
        abrir(c.entrada);
        EXPECT_EQ(pantalla->windowTitle(), c.titulo);
        EXPECT_EQ(folios(), c.folios);
        EXPECT_EQ(pantalla->EsEntrada(), c.entrada);
        EXPECT_EQ(dm->EsEntradaInterna(), c.entrada);
        EXPECT_EQ(pantalla->Modo().editor, c.editor);
        EXPECT_EQ(pantalla->Modo().plantilla, c.plantilla);
        // The list's visible columns in their order, the status first.
        EXPECT_EQ(pantalla->Grid()->visibleColumns(),
                  (QStringList{"grdEntregasSMBTVStatusTexto", "grdEntregasSMBTVTipo", "grdEntregasSMBTVFolio",
                               "grdEntregasSMBTVFecha", "grdEntregasSMBTVFecha_Retorno",
                               "grdEntregasSMBTVTransporte", "grdEntregasSMBTVPlacas",
                               "grdEntregasSMBTVConductor", "grdEntregasSMBTVDestinatario"}));
        // The refusal speaks of the kind.
        enfocar(c.entrada ? 301 : 203);
        // The status is changed in the database while the row stays focused. The refresh is needed
        // because ponerStatus bypasses the model, and then Authorise must refuse a status of 2.
        ponerStatus(c.entrada ? 301 : 203, 2);
        pantalla->Modelo()->refresh();
        clic("lbtAutorizar");
        EXPECT_EQ(textos(),
                  QStringList{QStringLiteral("La %1 ya fue impresa o cancelada y no puede ser autorizada")
                                  .arg(c.entrada ? "entrada" : "salida")});
    }
}

TEST_F(fSalidasInternas, EachGatedButtonFollowsItsRightAskedOnce)
{
    struct Caso {
        qint32 usuario;
        bool habilitados;
    };
    // The admin and the user with every right get the same buttons; only user 3 differs.
    for (const Caso& c : {Caso{kAdmin, true}, Caso{kUsuario, true}, Caso{kSinPermisos, false}}) {
        SCOPED_TRACE(c.usuario);
        abrir(false, c.usuario);
        // All six gated buttons follow the right, enabled for users 1 and 2 and disabled for user
        // 3.
        for (const char* b :
             {"lbeNuevaEntrega", "lbtEditar", "lbtAutorizar", "lbtCancelar", "lbtPrever", "lbtImprimir"})
            EXPECT_EQ(boton(b)->isEnabled(), c.habilitados) << b;
        for (const char* b : {"lbtExportar", "lbtActualizar"})
            EXPECT_TRUE(boton(b)->isEnabled()) << b;
        // This screen has no note button at all.
        EXPECT_EQ(pantalla->findChild<QAbstractButton*>("bbtNota"), nullptr);
    }
}

// Status x role x answer: what is asked or refused, and what is written.
TEST_F(fSalidasInternas, AuthoriseAndCancelFollowTheStatusRulesAndTheAnswer)
{
    struct Caso {
        const char* boton;
        int antes;
        qint32 usuario;
        int respuesta;
        QStringList cajas;
        int despues;
    };
    const QString autorizar = "¿Seguro de Autorizar la salida seleccionada?";
    const QString cancelar = "¿Seguro de cancelar la salida seleccionada?";
    const QString noAutorizable = "La salida ya fue impresa o cancelada y no puede ser autorizada";
    const QString noCancelable = "La salida ya fue impresa o cancelada y no puede ser cancelada";
    // Worked row: cancel on status 0 by user 2 answered Yes shows one question and ends at 9. The
    // last two rows let the admin cancel statuses 2 and 9, which user 2 is refused. Authorising
    // status 1 still asks and leaves it at 1.
    const Caso casos[] = {
        {"lbtAutorizar", 0, kUsuario, Yes, {autorizar}, 1},
        {"lbtAutorizar", 0, kUsuario, No, {autorizar}, 0},
        {"lbtAutorizar", 1, kUsuario, Yes, {autorizar}, 1},
        {"lbtAutorizar", 2, kAdmin, Yes, {noAutorizable}, 2},
        {"lbtAutorizar", 9, kAdmin, Yes, {noAutorizable}, 9},
        {"lbtCancelar", 0, kUsuario, Yes, {cancelar}, 9},
        {"lbtCancelar", 1, kUsuario, No, {cancelar}, 1},
        {"lbtCancelar", 2, kUsuario, Yes, {noCancelable}, 2},
        {"lbtCancelar", 9, kUsuario, Yes, {noCancelable}, 9},
        {"lbtCancelar", 2, kAdmin, Yes, {cancelar}, 9},
        {"lbtCancelar", 9, kAdmin, Yes, {cancelar}, 9},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 usuario %3 respuesta %4")
                         .arg(c.boton)
                         .arg(c.antes)
                         .arg(c.usuario)
                         .arg(c.respuesta)
                         .toStdString());
        // The status is set before the screen opens, so the list reads it fresh.
        ponerStatus(201, c.antes);
        abrir(false, c.usuario);
        enfocar(201);
        // Queued answers are consumed by the boxes in the order they appear.
        boxes.answers = {c.respuesta};
        clic(c.boton);
        EXPECT_EQ(textos(), c.cajas);
        // Caption and default button are checked only when a question was asked. Refusals open
        // with a different text.
        if (c.cajas.size() == 1 && c.cajas[0].startsWith(u'¿')) {
            EXPECT_EQ(
                boxes.shown[0].caption,
                QString(c.boton == QStringLiteral("lbtAutorizar") ? "Autorizar salida" : "Cancelar salida"));
            // With No as the default, a stray Enter never authorises or cancels.
            EXPECT_TRUE(boxes.shown[0].style & zv::ui::mb::DefButton2) << "No is the default";
        }
        EXPECT_EQ(status(201), c.despues);
        sinNadaAbierto();
        // The list shows what was written, on the same row.
        EXPECT_EQ(pantalla->ID(), 201);
        EXPECT_EQ(pantalla->StatusFocused(), c.despues);
    }
}

TEST_F(fSalidasInternas, AStatusChangedElsewhereIsCheckedAgainBeforeWriting)
{
    // This is the one refusal case that starts from a status the list believes allows the action.
    abrir(true, kUsuario);
    enfocar(302); // new, as the list read it
    // The list still holds status 0 because no refresh follows, so the button passes its first
    // check and asks.
    ponerStatus(302, 9);
    boxes.answers = {Yes};
    clic("lbtAutorizar");
    // Question first, refusal second: the status is read again after Yes and before any write.
    EXPECT_EQ(textos(), (QStringList{"¿Seguro de Autorizar la entrada seleccionada?",
                                     "La entrada ya fue impresa o cancelada y no puede ser autorizada"}));
    EXPECT_EQ(status(302), 9) << "a cancelled movement is never revived";
    sinNadaAbierto();
}

TEST_F(fSalidasInternas, ARefusedSaveShowsTheReasonAndLeavesNothingBehind)
{
    // The trigger aborts every update of Salidas_Internas, so the save after the answer must fail.
    sql("create trigger bloqueo before update on Salidas_Internas begin "
        "select raise(abort, 'el movimiento está bloqueado'); end");
    abrir(false, kUsuario);
    enfocar(201);
    boxes.answers = {Yes};
    clic("lbtCancelar");
    // Two boxes: the question, then the failure naming the database's reason.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(boxes.shown[1].text.startsWith("No se pudo guardar la salida."))
        << boxes.shown[1].text.toStdString();
    EXPECT_TRUE(boxes.shown[1].text.contains("el movimiento está bloqueado"));
    // The status is unchanged and nothing is left open, so the failed save was rolled back
    // entirely.
    EXPECT_EQ(status(201), 0);
    sinNadaAbierto();
}

TEST_F(fSalidasInternas, PreviewWritesNothingAndPrintWritesThePrintingStatusesAndTheFolio)
{
    // The PDFs land in a temporary folder; dialogos answers the print and save dialogs with the
    // paths set on it.
    QTemporaryDir dir;
    DialogosReporte dialogos;
    abrir(false, kUsuario);

    // Preview works on every status and writes nothing; it offers no print, save or export.
    for (qint64 id : {201, 204}) {
        enfocar(id);
        bool sinImprimir = false;
        // The callback runs on the modal window once it appears; here it checks the preview and
        // closes it.
        ModalDriver driver([&](QWidget* v) {
            auto* p = qobject_cast<zv::report::PreviewDialog*>(v);
            ASSERT_NE(p, nullptr);
            // A null or hidden action counts as not offered.
            const auto oculto = [](auto* x) { return !x || !x->isVisible(); };
            sinImprimir = oculto(p->printAction()) && oculto(p->saveAction()) && oculto(p->exportButton());
            QTest::keyClick(v, Qt::Key_Escape);
        });
        // Snapshot of every movement's status and folio, compared after the preview closes.
        const QByteArray antes =
            scalar("select group_concat(Status || Folio) from Salidas_Internas").toByteArray();
        clic("lbtPrever");
        EXPECT_TRUE(driver.ran()) << textos().join(" | ").toStdString();
        EXPECT_TRUE(sinImprimir);
        EXPECT_EQ(scalar("select group_concat(Status || Folio) from Salidas_Internas").toByteArray(), antes);
        sinNadaAbierto();
    }
    // The outputs kind loaded the outputs template.
    EXPECT_EQ(dm->dmImpresion()->repMain.fileName().section('/', -1), "Salidas Internas.fr3");

    // New and cancelled movements are not printed.
    for (qint64 id : {201, 204}) {
        enfocar(id);
        boxes.shown.clear();
        clic("lbtImprimir");
        // Statuses 0 and 9 are refused before any preview opens.
        EXPECT_EQ(textos(), QStringList{"No puede imprimir sino se encuentra autorizada"});
        // The low four bits hold the button set: only Ok.
        EXPECT_EQ(boxes.shown[0].style & 0xF, zv::ui::mb::Ok);
    }

    // Print: each print and PDF export while the preview is open writes 1, the close writes 2 and
    // gives the movement without a folio the next number.
    enfocar(205);
    // Statuses read right after each action, while the preview is still open.
    QList<int> mientras;
    {
        ModalDriver driver([&](QWidget* v) {
            // The status is forced to 2 before each action, so reading 1 afterwards proves the
            // action itself wrote it.
            ponerStatus(205, 2);
            // Shortcuts only reach the preview once it is the active window.
            v->activateWindow();
            QTRY_VERIFY(v->isActiveWindow());
            dialogos.printTo = dir.filePath("impreso.pdf");
            // Ctrl+P prints to the PDF path the dialog helper answers with.
            QTest::keyClick(v, Qt::Key_P, Qt::ControlModifier);
            mientras << status(205);
            // Reset to 2 again so the save is judged on its own.
            ponerStatus(205, 2);
            dialogos.saveTo = dir.filePath("guardado.pdf");
            // Ctrl+S exports a PDF to saveTo.
            QTest::keyClick(v, Qt::Key_S, Qt::ControlModifier);
            mientras << status(205);
            // Closing writes 2 and gives 205 its folio.
            QTest::keyClick(v, Qt::Key_Escape);
        });
        clic("lbtImprimir");
        EXPECT_TRUE(driver.ran());
    }
    EXPECT_EQ(mientras, (QList<int>{1, 1}));
    EXPECT_EQ(status(205), 2);
    // Worked number: counter 6 + 1 = 7, written both to 205 and to the counter.
    EXPECT_EQ(scalar("select Folio from Salidas_Internas where id_salidainterna = 205").toInt(), 7);
    EXPECT_EQ(scalar("select Valor from config where Categoria = 'Salidas Internas' and Clave = 'Folio'")
                  .toString(),
              "7");
    // Both files are non-empty, so the print and the export each produced output.
    EXPECT_GT(QFileInfo(dir.filePath("impreso.pdf")).size(), 0);
    EXPECT_GT(QFileInfo(dir.filePath("guardado.pdf")).size(), 0);
    sinNadaAbierto();
    // The company's name as written, apostrophe included: variables are typed text.
    const zv::report::Report& r = dm->dmImpresion()->repMain;
    // Read back from the report, not the database, so the apostrophe survived being passed as a
    // variable.
    EXPECT_EQ(r.variable("Empresa"), "Refacciones O'Neill");

    // A movement cancelled at another workstation while its preview is open is not revived.
    enfocar(202);
    {
        ModalDriver driver([&](QWidget* v) {
            // Status 9 is written while the preview is open. After the close, status and folio
            // stay as they were: 9 and 2.
            ponerStatus(202, 9);
            QTest::keyClick(v, Qt::Key_Escape);
        });
        clic("lbtImprimir");
        EXPECT_TRUE(driver.ran());
    }
    EXPECT_EQ(status(202), 9);
    EXPECT_EQ(scalar("select Folio from Salidas_Internas where id_salidainterna = 202").toInt(), 2);
}

TEST_F(fSalidasInternas, InputsPrintFromTheirOwnTemplate)
{
    abrir(true, kUsuario);
    enfocar(301);
    ModalDriver driver([&](QWidget* v) { QTest::keyClick(v, Qt::Key_Escape); });
    clic("lbtPrever");
    EXPECT_TRUE(driver.ran()) << textos().join(" | ").toStdString();
    // The inputs kind loads its own template, not the outputs one used by the previous test.
    EXPECT_EQ(dm->dmImpresion()->repMain.fileName().section('/', -1), "Entradas Internas.fr3");
}

TEST_F(fSalidasInternas, TheExportWritesTheWholeFoundListAndOpensIt)
{
    QTemporaryDir dir;
    // Escritorio records the URLs the screen asks to open, in abiertos.
    Escritorio escritorio;
    abrir(false);
    // Found by a word: the three movements Luis or Rita drove, not cancelled ones' others.
    auto* buscar = pantalla->Grid()->findPanel();
    buscar->setFocus();
    QTest::keyClicks(buscar, "Taller");
    // "Taller" is the recipient of 203 and 204 only, hence two rows.
    QTRY_COMPARE(modelo()->rowCount(), 2);
    const QString ruta = dir.filePath("salidas.xlsx");
    QString titulo;
    // The callback inspects the save dialog, types the path and confirms it.
    ModalDriver driver([&](QWidget* d) {
        auto* f = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(f, nullptr);
        titulo = f->windowTitle();
        EXPECT_EQ(f->nameFilters(), QStringList{"Libro de Microsoft Excel (*.xlsx)"});
        // fileNameEdit is the name field of Qt's own file dialog.
        auto* nombre = d->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(nombre, nullptr);
        nombre->setFocus();
        QTest::keyClicks(nombre, ruta);
        // The first Enter may only close the name completion.
        for (int i = 0; i < 2 && d->isVisible(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    clic("lbtExportar");
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(titulo, "Exportar a Microsoft Excel");
    // The written file is opened exactly once, as a local file URL.
    EXPECT_EQ(escritorio.abiertos, QList<QUrl>{QUrl::fromLocalFile(ruta)});
    const XlsxSheet hoja = XlsxSheet::read(ruta);
    ASSERT_TRUE(hoja.ok());
    EXPECT_EQ(hoja.row(0), (QStringList{"Status", "Tipo", "Folio", "Fecha", "Retorno", "Transporte", "Placas",
                                        "Conductor", "Destinatario"}));
    // One header row plus the two found rows.
    EXPECT_EQ(hoja.rowCount(), 3);
    // Row 1 is the first data row and column 2 is Folio. An XLSX cell with no type attribute is
    // numeric.
    EXPECT_EQ(hoja.cell(1, 2).type, "") << "the folio is a number";
    EXPECT_EQ(hoja.cell(1, 3).format, "dd/mm/yyyy hh:mm");
    // No cell is written as a formula.
    EXPECT_FALSE(hoja.anyFormula());
}

TEST_F(fSalidasInternas, EditWithNoRowOpensNothing)
{
    abrir(false);
    auto* buscar = pantalla->Grid()->findPanel();
    buscar->setFocus();
    // "nadie" matches no row, so the grid has nothing focused.
    QTest::keyClicks(buscar, "nadie");
    ASSERT_TRUE(QTest::qWaitFor([&] { return modelo()->rowCount() == 0; }));
    const int antes = scalar("select count(*) from Salidas_Internas").toInt();
    // The driver rejects any dialog that shows within 500 ms; ran() staying false proves no editor
    // opened.
    ModalDriver driver(ModalDriver::reject(), 500);
    clic("lbtEditar");
    EXPECT_FALSE(driver.ran());
    // Edit is silent here, unlike the actions in the next test, which each explain.
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(scalar("select count(*) from Salidas_Internas").toInt(), antes);
    sinNadaAbierto();
}

// On an empty list (nothing found) every action on a movement says why it does nothing, in both kinds,
// and nothing is written.
TEST_F(fSalidasInternas, ActionsOnAnEmptyListSayWhy)
{
    // icono is compared against the style's icon bits (mask 0xF0); 0 means no icon at all.
    struct Caso {
        const char* boton;
        int icono;
        const char* salida;
        const char* entrada;
    };
    const Caso casos[] = {
        {"lbtAutorizar", zv::ui::mb::IconWarning,
         "La salida ya fue impresa o cancelada y no puede ser autorizada",
         "La entrada ya fue impresa o cancelada y no puede ser autorizada"},
        {"lbtCancelar", zv::ui::mb::IconWarning,
         "La salida ya fue impresa o cancelada y no puede ser cancelada",
         "La entrada ya fue impresa o cancelada y no puede ser cancelada"},
        {"lbtPrever", zv::ui::mb::IconError, "No se encontro la entrega o salida",
         "No se encontro la entrega o salida"},
        {"lbtImprimir", 0, "No puede imprimir sino se encuentra autorizada",
         "No puede imprimir sino se encuentra autorizada"},
    };
    // coalesce keeps 205's null folio in the snapshot, so a folio written to it would show.
    const QString antes =
        scalar("select group_concat(Status || ':' || coalesce(Folio, ''), ',') from Salidas_Internas")
            .toString();
    for (const bool entrada : {false, true}) {
        abrir(entrada);
        // Ctrl+F is sent to the grid's view, so the view must hold focus first; the next ASSERT
        // checks that the shortcut moved focus to the find panel.
        pantalla->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return vista()->hasFocus(); }));
        QTest::keyClick(vista(), Qt::Key_F, Qt::ControlModifier);
        ASSERT_EQ(QApplication::focusWidget(), pantalla->Grid()->findPanel());
        QTest::keyClicks(QApplication::focusWidget(), "nadie");
        ASSERT_TRUE(QTest::qWaitFor([&] { return modelo()->rowCount() == 0; }));
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.boton) + (entrada ? " entrada" : " salida"));
            boxes.shown.clear();
            clic(c.boton);
            // Exactly one box per action: the reason, with no question before it.
            ASSERT_EQ(boxes.shown.size(), 1u) << textos().join(" | ").toStdString();
            EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(entrada ? c.entrada : c.salida));
            EXPECT_EQ(boxes.shown[0].style & 0xF0, c.icono);
        }
        sinNadaAbierto();
    }
    EXPECT_EQ(scalar("select group_concat(Status || ':' || coalesce(Folio, ''), ',') from Salidas_Internas")
                  .toString(),
              antes);
}

TEST_F(fSalidasInternas, AMissingFolioCounterIsReportedBeforeTheEditorOpens)
{
    // With the counter row gone, the folio cannot be read.
    sql("delete from config where Categoria = 'Salidas Internas' and Clave = 'Folio'");
    abrir(true, kUsuario);
    const int antes = scalar("select count(*) from Salidas_Internas").toInt();
    ModalDriver driver(ModalDriver::reject(), 500);
    // The missing counter is reported before any editor opens, so nothing typed into it can be
    // lost.
    clic("lbeNuevaEntrega");
    EXPECT_FALSE(driver.ran()) << "nothing typed can be lost";
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The box names the missing setting by category and key.
    EXPECT_TRUE(boxes.shown[0].text.contains("Salidas Internas: Folio")) << boxes.shown[0].text.toStdString();
    // No movement was inserted.
    EXPECT_EQ(scalar("select count(*) from Salidas_Internas").toInt(), antes);
    sinNadaAbierto();
}

} // namespace
} // namespace zv::test
