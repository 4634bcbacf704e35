// SalidasInternas and EntradasInternas through the host: both kinds on demo data, new movements typed
// in the editor sharing one folio counter and marked with their kind, a movement without lines
// refused, authorise and cancel under a user's and an administrator's rights, and a save that another
// workstation refuses, with its reason shown and nothing written.
#include "tests/host/AccionesPedido.h"
#include "tests/support/Capturas.h"
#include "tests/support/Escritorio.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/XlsxSheet.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace zv::test::acciones {
namespace {

using InternasFn = bool (*)(ZvVentana, int32_t);

// The export the host finds under the ordinal, checked by its name and its argument.
InternasFn internas(ExportHarness& host, int ordinal, const char* nombre)
{
    // The host publishes its export list as two symbols, a table and its length; if either lookup
    // yields null the loop does not run and the ordinal is reported missing.
    auto* tabla = static_cast<const ZvExport*>(host.symbol("ZarvekExportTable"));
    auto* cuantas = static_cast<const int*>(host.symbol("ZarvekExportCount"));
    for (int i = 0; tabla && cuantas && i < *cuantas; ++i)
        if (tabla[i].ordinal == ordinal) {
            // The entry found must carry this name and declare no id argument, which matches
            // InternasFn taking only the window and a 32-bit user.
            EXPECT_STREQ(tabla[i].nombre, nombre);
            EXPECT_EQ(tabla[i].argumento, ZV_SIN_ID);
            return reinterpret_cast<InternasFn>(tabla[i].funcion);
        }
    // No entry had the ordinal: the test is marked failed but goes on, and the caller receives
    // nullptr.
    ADD_FAILURE() << "sin el ordinal " << ordinal;
    return nullptr;
}

// Entries and outputs both draw their folio from this one config value, so it rises by one for
// each new movement of either kind.
QString folio(const QString& path)
{
    return ejecutar(path,
                    "select Valor from config where Categoria = 'Salidas Internas' and Clave = 'Folio'");
}

// The middle of the first row's first shown cell, where a person clicks to pick it.
QPoint primeraFila(QTableView* v)
{
    // Hidden columns are skipped because their cells have no visible rectangle to click; with
    // every column hidden this returns a null QPoint.
    for (int c = 0; c < v->model()->columnCount(); ++c)
        if (!v->isColumnHidden(c))
            return v->visualRect(v->model()->index(0, c)).center();
    return {};
}

void activar(QWidget* w)
{
    // activateWindow only asks for activation, so the next line waits until the window is really
    // active and typed keys reach it rather than another window.
    w->activateWindow();
    QTRY_VERIFY(w->isActiveWindow());
}

// In the shown editor: the recipient typed, then one line typed whose last cell is still open when
// Aceptar is clicked (it counts, it is not lost); without `linea` no line at all.
void teclearMovimiento(QWidget* e, const QString& destinatario, bool linea)
{
    // The click on the memo gives it focus, since teclear types into whatever widget holds focus.
    activar(e);
    auto* memo = e->findChild<QWidget*>("dmmDestinatario");
    // ASSERT_NE in a void helper only returns from this helper; the caller goes on to click
    // Aceptar.
    ASSERT_NE(memo, nullptr);
    QTest::mouseClick(memo, Qt::LeftButton);
    teclear(destinatario);
    if (linea) {
        auto* grid = e->findChild<QTableView*>();
        ASSERT_NE(grid, nullptr);
        // A click near the grid's top-left corner focuses it, so the Insert that follows adds a
        // line there.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
        // Focus is taken back to the editor's window before the cells are typed.
        activar(e);
        // The three cells take Partida 1, Cantidad 3 and Descripcion "Compresor", which the
        // database check reads back as "1/1x3 Compresor".
        teclear("1");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        teclear("3");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        teclear("Compresor");
    }
}

// What one pass through the Nueva path saw: the list screen's title, the editor's title, and the
// texts of every box shown on accepting or leaving the editor.
struct Nuevo {
    QString pantalla;
    QString editor;
    QStringList cajas;
};

// Calls the export (`llamar`), presses Nueva, types into the editor `editor` and accepts it, then
// closes the screen.
Nuevo llamarNuevo(const std::function<bool()>& llamar, const char* editor, const QString& destinatario,
                  bool linea, const QString& captura)
{
    Nuevo r;
    // The driver runs this on the list screen the export shows; control only returns to the export
    // call once Escape closes that screen.
    ModalDriver driver([&](QWidget* w) {
        r.pantalla = w->windowTitle();
        capturar(w, captura);
        // The editor handler is registered before Nueva is clicked, so it is in place when the
        // editor appears during that click.
        cuandoAparezca(porNombre(editor), [&](QWidget* e) {
            r.editor = e->windowTitle();
            teclearMovimiento(e, destinatario, linea);
            capturar(e, captura + QStringLiteral("-editor"));
            // Aceptar is clicked while the description cell is still being edited; any boxes it
            // raises are answered and their texts collected.
            r.cajas = clicConMensajes(e, "btnAceptar");
            // Refused: the editor stays open and Escape leaves it, throwing away what was typed.
            if (e->isVisible())
                r.cajas << salirDescartando(e);
        });
        // lbeNuevaEntrega is the Nueva button of both screens, whichever kind the export opened.
        QTest::mouseClick(w->findChild<QAbstractButton*>("lbeNuevaEntrega"), Qt::LeftButton);
        // The list screen is activated again after the editor closes so Escape goes to it.
        activar(w);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    // The export returns true once its screen closes; driver.ran() confirms the screen was really
    // shown.
    EXPECT_TRUE(llamar());
    EXPECT_TRUE(driver.ran());
    return r;
}

Nuevo llamarNuevo(ExportHarness& host, InternasFn fn, const QString& destinatario, bool linea,
                  const QString& captura)
{
    // Both internal-movement exports run as user 1 and open the same editor class; only the titles
    // differ.
    return llamarNuevo([&] { return fn(host.window(), 1); }, "TfrmEditarSalidaInterna", destinatario, linea,
                       captura);
}

TEST(SalidasInternas, NewMovementsOfBothKindsShareOneFolioCounterAndKeepTheirKind)
{
    ExportHarness host(40);
    const QString path = host.databasePath();
    // Read before either movement is made, so the two new folios can be given as antes + 1 and
    // antes + 2.
    const qint64 antes = folio(path).toLongLong();

    // The entry is made first and so takes antes + 1; the output made next takes antes + 2.
    const Nuevo entrada =
        llamarNuevo(host, internas(host, 4, "EntradasInternas"), "Almacén central", true, "EntradasInternas");
    EXPECT_EQ(entrada.pantalla, "Entradas Internas");
    EXPECT_EQ(entrada.editor, "Editar Entrada Interna");
    // No box may appear: a refusal or a discard question would show up here with its text.
    EXPECT_TRUE(entrada.cajas.isEmpty()) << entrada.cajas.join(" | ").toStdString();
    const Nuevo salida =
        llamarNuevo(host, internas(host, 5, "SalidasInternas"), "Taller de Ñuñoa", true, "SalidasInternas");
    EXPECT_EQ(salida.pantalla, "Salidas Internas");
    EXPECT_EQ(salida.editor, "Editar Salida Interna");
    EXPECT_TRUE(salida.cajas.isEmpty()) << salida.cajas.join(" | ").toStdString();

    // One shared counter: two saves, one of each kind, move it on by exactly two.
    EXPECT_EQ(folio(path).toLongLong(), antes + 2);
    // Builds "Folio:Es_Entrada:Status:lines/details" for the movement with this recipient, e.g.
    // "101:1:0:1/1x3 Compresor" when antes is 100: entry, status 0, one line of partida 1,
    // quantity 3.
    const auto fila = [&](const char* destinatario) {
        return ejecutar(path, QStringLiteral("select Folio || ':' || Es_Entrada || ':' || Status || ':' || "
                                             "(select count(*) || '/' || group_concat(Partida || 'x' || "
                                             "Cantidad || ' ' || Descripcion) from Salidas_InternasDetalle d "
                                             "where d.id_salidainterna = s.id_salidainterna) "
                                             "from Salidas_Internas s where Destinatario = '%1'")
                                  .arg(QString::fromUtf8(destinatario)));
    };
    // Es_Entrada is 1 for the entry and 0 for the output; both are saved with status 0 and the one
    // typed line.
    EXPECT_EQ(fila("Almacén central"), QStringLiteral("%1:1:0:1/1x3 Compresor").arg(antes + 1));
    EXPECT_EQ(fila("Taller de Ñuñoa"), QStringLiteral("%1:0:0:1/1x3 Compresor").arg(antes + 2));
}

// Folio counters past 2^31 number new deliveries and movements on: each save takes the next number
// whole, and none is refused for its size.
TEST(SalidasInternas, FoliosPastTwoToThe31stAreSavedWhole)
{
    ExportHarness host(5);
    const QString path = host.databasePath();
    // Each case names the config row holding its counter, the table its folio lands in, the editor
    // to fill and the call that opens the screen.
    const struct {
        const char* nombre;
        const char* categoria;
        const char* clave;
        const char* tabla;
        const char* editor;
        std::function<bool()> llamar;
    } casos[] = {
        {"SalidasPedido", "Pedidos", "Folio Entregas", "Pedidos_Embarques", "TfrmEditarEntrega",
         [&] {
             // SalidasPedido also takes a 64-bit order id; 0 opens the deliveries of every order,
             // as the SalidasPedido tests show.
             auto f = reinterpret_cast<bool (*)(ZvVentana, int32_t, int64_t)>(host.symbol("SalidasPedido"));
             return f(host.window(), 1, 0);
         }},
        {"SalidasInternas", "Salidas Internas", "Folio", "Salidas_Internas", "TfrmEditarSalidaInterna",
         [&] { return internas(host, 5, "SalidasInternas")(host.window(), 1); }},
        {"EntradasInternas", "Salidas Internas", "Folio", "Salidas_Internas", "TfrmEditarSalidaInterna",
         [&] { return internas(host, 4, "EntradasInternas")(host.window(), 1); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // 2147483647 is 2^31 − 1, so the next folio, 2147483648, no longer fits a signed 32-bit
        // integer; the counter is reset in every case because the two internal cases share one
        // counter.
        ejecutar(path, QStringLiteral("update config set Valor = '2147483647' where Categoria = '%1' and "
                                      "Clave = '%2'")
                           .arg(QLatin1String(c.categoria), QLatin1String(c.clave)));
        // A recipient unique to each case lets the folio query find exactly the row that case
        // saved.
        const QString destinatario = QStringLiteral("Folio grande %1").arg(QLatin1String(c.nombre));
        const Nuevo r =
            llamarNuevo(c.llamar, c.editor, destinatario, true, QStringLiteral("Folio-") + c.nombre);
        EXPECT_TRUE(r.cajas.isEmpty()) << r.cajas.join(" | ").toStdString();
        // The saved folio must be exactly 2^31, not wrapped to a negative number or cut short.
        EXPECT_EQ(ejecutar(path, QStringLiteral("select Folio from %1 where Destinatario = '%2'")
                                     .arg(QLatin1String(c.tabla), destinatario)),
                  "2147483648");
    }
}

TEST(SalidasInternas, AMovementWithoutLinesIsRefusedAndNothingIsWritten)
{
    ExportHarness host(40);
    const QString path = host.databasePath();
    // A fingerprint of the whole database, so the final check also catches a folio counter moved
    // on by the refused save.
    const QByteArray antes = huella(path);
    const QString movimientos = ejecutar(path, "select count(*) from Salidas_Internas");
    // With linea false only the recipient is typed, so the movement reaches Aceptar with no detail
    // lines.
    const Nuevo r =
        llamarNuevo(host, internas(host, 5, "SalidasInternas"), "Sin partidas", false, "SalidasInternas-sin");
    // Left after the refusal: what was typed is thrown away only after the question.
    EXPECT_EQ(r.cajas, (QStringList{"No puede guardar sin detalle la entrega.", "¿Descartar los cambios?"}));
    // The row count alone shows no movement was inserted; the fingerprint below covers every other
    // table as well.
    EXPECT_EQ(ejecutar(path, "select count(*) from Salidas_Internas"), movimientos);
    EXPECT_EQ(huella(path), antes) << "no folio drawn either";
}

// The server refuses the new movement: its reason is shown and the editor opens again on what was
// typed; leaving it then writes nothing (the folio drawn for the refused save is used up).
TEST(SalidasInternas, ARefusedNewMovementShowsWhyAndKeepsWhatWasTyped)
{
    ExportHarness host(10);
    const QString path = host.databasePath();
    // Every insert into Salidas_Internas now aborts with this message, so the save fails inside
    // the database and its text must reach the box.
    ejecutar(path, "create trigger sin_lugar before insert on Salidas_Internas begin "
                   "select raise(abort, 'no hay lugar en el almacén'); end");
    const QString movimientos = ejecutar(path, "select count(*) from Salidas_Internas");
    // The counter is read before the attempt: the refused save still takes a number, and the last
    // check expects antes + 1.
    const qint64 antes = folio(path).toLongLong();
    QString caja, otraVez;
    QStringList pregunta;
    // The handlers nest in the order things appear: the editor, then the failure box it raises on
    // Aceptar, then the editor shown again once that box is answered.
    ModalDriver driver([&](QWidget* w) {
        cuandoAparezca(porNombre("TfrmEditarSalidaInterna"), [&](QWidget* e) {
            teclearMovimiento(e, "Patio trasero", true);
            // The box handler is registered before Aceptar is clicked, so it is in place when the
            // failure box appears.
            cuandoAparezca(esCaja, [&](QWidget* b) {
                caja = qobject_cast<QMessageBox*>(b)->text();
                QTest::keyClick(b, Qt::Key_Return);
                cuandoAparezca(porNombre("TfrmEditarSalidaInterna"), [&](QWidget* e2) {
                    // If the memo is not a QPlainTextEdit, otraVez stays empty and the check on
                    // what was typed fails.
                    if (auto* memo = e2->findChild<QPlainTextEdit*>("dmmDestinatario"))
                        otraVez = memo->toPlainText();
                    // Leaving the reopened editor must ask to discard, which shows what was typed
                    // was kept and is still unsaved.
                    pregunta = salirDescartando(e2);
                });
            });
            QTest::mouseClick(e->findChild<QAbstractButton*>("btnAceptar"), Qt::LeftButton);
        });
        // The same Nueva, then Escape, sequence as in llamarNuevo, with the failure handled inside
        // the editor handler.
        QTest::mouseClick(w->findChild<QAbstractButton*>("lbeNuevaEntrega"), Qt::LeftButton);
        activar(w);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_TRUE(internas(host, 5, "SalidasInternas")(host.window(), 1));
    EXPECT_TRUE(driver.ran());
    EXPECT_TRUE(caja.startsWith("No se pudo guardar la salida.")) << caja.toStdString();
    EXPECT_TRUE(caja.contains("no hay lugar en el almacén")) << caja.toStdString();
    EXPECT_EQ(otraVez, "Patio trasero");
    EXPECT_EQ(pregunta, QStringList{"¿Descartar los cambios?"}) << "what was typed is unsaved still";
    EXPECT_EQ(ejecutar(path, "select count(*) from Salidas_Internas"), movimientos);
    // The folio drawn for the refused insert is not given back, so the counter stays one higher
    // even though no row exists.
    EXPECT_EQ(folio(path).toLongLong(), antes + 1);
}

// One output worked on through the host: its recipient edited (it gets its folio then), previewed
// (nothing written), printed (printed once the preview closes), and the list exported and read back.
TEST(SalidasInternas, EditPreviewPrintAndExportOfAnOutput)
{
    ExportHarness host(10);
    const QString path = host.databasePath();
    // An output with no folio yet, status 1 and Es_Entrada 0; editing it is what gives it folio
    // antes + 1.
    ejecutar(path,
             "insert into Salidas_Internas (id_salidainterna, UID, Folio, Fecha, Conductor, Destinatario, "
             "Status, Es_Entrada) values (9002, 'Y', null, '2026-01-01 08:00:00.000', 'Zacarías', "
             "'Bodega', 1, 0)");
    // One detail line, so the edit has lines to keep; the count afterwards must still be 1.
    ejecutar(path,
             "insert into Salidas_InternasDetalle (id_salidainterna, UID, Partida, Cantidad, Descripcion) "
             "values (9002, 'Y', 1, 2, 'Andamio')");
    const qint64 antes = folio(path).toLongLong();
    // Reads "folio:status:recipient", with an empty folio while it is still null.
    const auto fila = [&] {
        return ejecutar(path, "select coalesce(Folio, '') || ':' || Status || ':' || Destinatario "
                              "from Salidas_Internas where id_salidainterna = 9002");
    };
    QTemporaryDir dir;
    const QString libro = dir.filePath("salidas.xlsx");
    // The company's logo, which the report shows.
    QImage logo(60, 40, QImage::Format_RGB32);
    // A plain coloured image is enough; its path is stored in Empresa.Logo so the report has a
    // logo to load.
    logo.fill(Qt::darkGreen);
    ASSERT_TRUE(logo.save(dir.filePath("logo.png")));
    ejecutar(path, QStringLiteral("update Empresa set Logo = '%1'").arg(dir.filePath("logo.png")));
    // Records what the code asks the desktop to open; its abiertos list is compared with the
    // exported workbook at the end.
    Escritorio escritorio;
    QStringList pasos;
    ModalDriver driver([&](QWidget* w) {
        auto* v = w->findChild<QTableView*>();
        activar(w);
        // Typing the driver's name into the find panel filters the list; QTRY_COMPARE waits until
        // exactly this movement is left.
        QTest::mouseClick(w->findChild<QWidget*>("findPanel"), Qt::LeftButton);
        teclear("Zacarías");
        QTRY_COMPARE(v->model()->rowCount(), 1);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, primeraFila(v));

        cuandoAparezca(porNombre("TfrmEditarSalidaInterna"), [&](QWidget* e) {
            activar(e);
            QTest::mouseClick(e->findChild<QWidget*>("dmmDestinatario"), Qt::LeftButton);
            // Ctrl+A selects the existing recipient "Bodega", so the typed text replaces it rather
            // than being appended.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            teclear("Obra Norte");
            QTest::mouseClick(e->findChild<QAbstractButton*>("btnAceptar"), Qt::LeftButton);
        });
        // The click opens the editor, and the editor handler above runs; when the click returns,
        // the row already holds its new folio and recipient.
        QTest::mouseClick(w->findChild<QAbstractButton*>("lbtEditar"), Qt::LeftButton);
        pasos << fila();

        // The preview dialog is recognised by its class name.
        const auto vistaPrevia = [](QWidget* m) {
            return QByteArray(m->metaObject()->className()) == "zv::report::PreviewDialog";
        };
        // Records the row while the preview is still open, then leaves it with Escape.
        const auto cerrarVista = [&](QWidget* p) {
            pasos << fila();
            QTest::keyClick(p, Qt::Key_Escape);
        };
        // Each button records two states: one while its preview is open, one once it has closed.
        // Prever gives "f:1", "f:1"; Imprimir gives "f:1" and then "f:2", the printed status.
        for (const char* boton : {"lbtPrever", "lbtImprimir"}) {
            activar(w);
            // The row is selected again before each button in case the earlier action changed the
            // selection.
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, primeraFila(v));
            cuandoAparezca(vistaPrevia, cerrarVista);
            QTest::mouseClick(w->findChild<QAbstractButton*>(boton), Qt::LeftButton);
            pasos << fila();
        }

        // The save dialog is handled by typing the full workbook path into its file name field.
        cuandoAparezca([](QWidget* m) { return qobject_cast<QFileDialog*>(m) != nullptr; },
                       [&](QWidget* d) {
                           activar(d);
                           auto* nombre = d->findChild<QLineEdit*>("fileNameEdit");
                           nombre->setFocus();
                           teclear(libro);
                           // The first Enter may only close the name completion.
                           for (int i = 0; i < 2 && d->isVisible(); ++i)
                               QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                       });
        activar(w);
        // Export writes the filtered list to the chosen file, and the desktop is then asked to
        // open it.
        QTest::mouseClick(w->findChild<QAbstractButton*>("lbtExportar"), Qt::LeftButton);
        activar(w);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_TRUE(internas(host, 5, "SalidasInternas")(host.window(), 1));
    EXPECT_TRUE(driver.ran());
    // The edited output took the first folio after antes.
    const QString f = QString::number(antes + 1);
    EXPECT_EQ(pasos, (QStringList{f + ":1:Obra Norte",                         // edited, numbered
                                  f + ":1:Obra Norte", f + ":1:Obra Norte",    // preview: nothing written
                                  f + ":1:Obra Norte", f + ":2:Obra Norte"})); // printed when closed
    EXPECT_EQ(ejecutar(path, "select count(*) from Salidas_InternasDetalle where id_salidainterna = 9002"),
              "1");
    EXPECT_EQ(escritorio.abiertos, QList<QUrl>{QUrl::fromLocalFile(libro)});
    const XlsxSheet hoja = XlsxSheet::read(libro);
    ASSERT_TRUE(hoja.ok());
    // Row 0 holds the headers and row 1 the one movement the find left; column 2 is the folio and
    // column 8 the recipient.
    EXPECT_EQ(hoja.rowCount(), 2) << "the found movement under its headers";
    EXPECT_EQ(hoja.text(0, 2), "Folio");
    EXPECT_EQ(hoja.text(1, 2), f);
    EXPECT_EQ(hoja.text(1, 8), "Obra Norte");
}

// A user with every right on internal movements and an administrator: what each may do to a printed
// movement, answering Sí.
TEST(SalidasInternas, AuthoriseAndCancelUnderAUsersAndAnAdministratorsRights)
{
    ExportHarness host(10);
    const QString path = host.databasePath();
    // Ana has Acceso 1 but is not an administrator, so her rights come only from the permissions
    // inserted next.
    ejecutar(path, "insert into Usuarios (id_usuario, Usuario, Nombre, Acceso, Administrador) values "
                   "(50, 'ana', 'Ana', 1, 0)");
    // Every option of the Salidas Internas category is granted, so any refusal in the cases comes
    // from the movement's status, not from a missing right.
    for (const char* opcion : {"Nuevo", "Editar", "Imprimir", "Autorizar", "Cancelar"})
        ejecutar(path,
                 QStringLiteral("insert into Usuarios_Permisos (id_usuario, Categoria, Opcion, Permiso) "
                                "values (50, 'Salidas Internas', '%1', 1)")
                     .arg(QLatin1String(opcion)));
    // The movement the cases act on, found by its driver name; each case overwrites its status
    // first.
    ejecutar(path,
             "insert into Salidas_Internas (id_salidainterna, UID, Folio, Fecha, Conductor, Destinatario, "
             "Status, Es_Entrada) values (9001, 'X', 9001, '2026-01-01 08:00:00.000', 'Zacarías', 'Prueba', "
             "0, 0)");
    // usuario is who calls, boton the action clicked, antes the status set beforehand, caja the
    // one box expected and despues the status left afterwards.
    struct Caso {
        qint32 usuario;
        const char* boton;
        int antes;
        QString caja;
        int despues;
    };
    // Traced: Ana authorises status 0 and it becomes 1; at status 2 she can neither authorise nor
    // cancel; the administrator is asked to cancel the same status 2 and it becomes 9; status 9
    // cannot be authorised even by the administrator.
    const Caso casos[] = {
        {50, "lbtAutorizar", 0, "¿Seguro de Autorizar la salida seleccionada?", 1},
        {50, "lbtAutorizar", 2, "La salida ya fue impresa o cancelada y no puede ser autorizada", 2},
        {50, "lbtCancelar", 2, "La salida ya fue impresa o cancelada y no puede ser cancelada", 2},
        {1, "lbtCancelar", 2, "¿Seguro de cancelar la salida seleccionada?", 9},
        {1, "lbtAutorizar", 9, "La salida ya fue impresa o cancelada y no puede ser autorizada", 9},
    };
    auto fn = internas(host, 5, "SalidasInternas");
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.usuario).arg(c.boton).arg(c.antes).toStdString());
        // Each case resets the status, so the cases do not depend on one another's outcome.
        ejecutar(path, QStringLiteral("update Salidas_Internas set Status = %1 where id_salidainterna = 9001")
                           .arg(c.antes));
        QStringList cajas;
        ModalDriver driver([&](QWidget* w) {
            auto* buscar = w->findChild<QWidget*>("findPanel");
            activar(w);
            QTest::mouseClick(buscar, Qt::LeftButton);
            teclear("Zacarías");
            auto* v = w->findChild<QTableView*>();
            QTRY_COMPARE(v->model()->rowCount(), 1);
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, primeraFila(v));
            // Exactly one box is expected: either the question, when the action goes ahead, or the
            // refusal.
            cajas = clicConMensajes(w, c.boton, true);
            activar(w);
            QTest::keyClick(w, Qt::Key_Escape);
        });
        // The second argument is the user whose rights the screen applies.
        EXPECT_TRUE(fn(host.window(), c.usuario));
        EXPECT_TRUE(driver.ran());
        EXPECT_EQ(cajas, QStringList{c.caja});
        EXPECT_EQ(ejecutar(path, "select Status from Salidas_Internas where id_salidainterna = 9001").toInt(),
                  c.despues);
    }
}

// Another workstation holds the movement (a trigger of the other connection stands in for its lock):
// cancelling it shows why it failed, and nothing is written.
TEST(SalidasInternas, ASaveRefusedByAnotherWorkstationShowsWhyAndWritesNothing)
{
    ExportHarness host(40);
    const QString path = host.databasePath();
    // Entries set to status 0 can be cancelled, so the question is asked and the save is
    // attempted.
    ejecutar(path, "update Salidas_Internas set Status = 0 where Es_Entrada = 1");
    // Every update of Salidas_Internas now aborts with this message, the way a lock held by
    // another workstation would refuse the save.
    ejecutar(path, "create trigger otra_estacion before update on Salidas_Internas begin "
                   "select raise(abort, 'la entrada está abierta en otra estación'); end");
    const QByteArray antes = huella(path);
    // Status and folio of every movement, compared afterwards alongside the fingerprint.
    const QString estados = ejecutar(path, "select group_concat(Status || ':' || coalesce(Folio, ''), ',') "
                                           "from Salidas_Internas");
    QStringList cajas;
    ModalDriver driver([&](QWidget* w) {
        auto* v = w->findChild<QTableView*>();
        activar(w);
        // ASSERT_GT here only leaves the lambda; driver.ran() and the box count still report the
        // failure.
        ASSERT_GT(v->model()->rowCount(), 0);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, primeraFila(v));
        cajas = clicConMensajes(w, "lbtCancelar", true);
        activar(w);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_TRUE(internas(host, 4, "EntradasInternas")(host.window(), 1));
    EXPECT_TRUE(driver.ran());
    // Two boxes: the question, answered, and then the failure carrying the database's message.
    ASSERT_EQ(cajas.size(), 2) << cajas.join(" | ").toStdString();
    EXPECT_EQ(cajas[0], "¿Seguro de cancelar la entrada seleccionada?");
    EXPECT_TRUE(cajas[1].startsWith("No se pudo guardar la entrada.")) << cajas[1].toStdString();
    EXPECT_TRUE(cajas[1].contains("la entrada está abierta en otra estación")) << cajas[1].toStdString();
    EXPECT_EQ(ejecutar(path, "select group_concat(Status || ':' || coalesce(Folio, ''), ',') "
                             "from Salidas_Internas"),
              estados);
    EXPECT_EQ(huella(path), antes);
}

} // namespace
} // namespace zv::test::acciones
