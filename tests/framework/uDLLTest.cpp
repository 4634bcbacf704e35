/*
 * Tests the search bridges BuscarProductoDLL and BuscarNotaDLL. Each bridge loads the library at
 * RutaPernox (changed with SetRutaPernox), shows a modal search dialog parented to the caller's
 * window, and returns the chosen text through a QString reference. The uDLLTest fixture fills a
 * demo database, points ZARVEK_CONFIG_DIR at a temporary folder whose config.ini names that
 * database, and records every message box. Tests act on the dialog from inside its event loop
 * through ModalDriver, with Dialogo finding its widgets by object name. Every failure must show
 * exactly one box starting with kErrorCarga, return false and leave the caller's text as it was.
 */
#include "framework/uDLL.h"

#include "db/Schema.h"
#include "foundation/Kavro.Crypt.h"
#include "platform/data/Connection.h"
#include "platform/ui/BusyCursor.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>

#include <set>

namespace {

using zv::test::ModalDriver;

// Start of every error box a bridge shows; UnicaCaja checks each box against it.
const QString kErrorCarga = QStringLiteral("Ocurrió un problema al cargar la Dll.");
// Put in the caller's text before calls that must fail or be cancelled, so finding it unchanged
// proves the bridge wrote nothing.
const QString kSinCambio = QStringLiteral("texto del llamador");

using Puente = bool (*)(WId, int, QString&);
// Pairs each bridge with the export it looks up, so the failure tests run both and can check that
// the box names the export.
struct Funcion {
    const char* nombre;
    Puente puente;
};
const Funcion kFunciones[] = {{"BuscarProducto", BuscarProductoDLL}, {"BuscarNota", BuscarNotaDLL}};

// RTLD_NOLOAD returns a handle only for a library already mapped and never loads one; the
// reference it adds is dropped at once so the check does not keep the library loaded.
bool Cargada(const QString& ruta)
{
    void* h = dlopen(QFile::encodeName(ruta).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (h)
        dlclose(h);
    return h != nullptr;
}

// Truncate makes a rewritten config.ini replace the old content entirely; a failed ASSERT here
// ends only this helper, not the test.
void Escribir(const QString& archivo, const QString& texto)
{
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto.toUtf8());
}

// What the search dialog shows and how to act on it, from inside its own event loop.
struct Dialogo {
    QWidget* w;
    QLineEdit* buscar() const { return w->findChild<QLineEdit*>(QStringLiteral("edtBuscar")); }
    QTableView* grid() const { return w->findChild<QTableView*>(QStringLiteral("grdResultados")); }
    QPushButton* aceptar() const { return w->findChild<QPushButton*>(QStringLiteral("btnAceptar")); }
    // Reads column c of every row of the grid's current model, so after the find text changes it
    // lists only the rows still shown.
    QStringList columna(int c = 0) const
    {
        QStringList v;
        const auto* m = grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            v << m->index(r, c).data().toString();
        return v;
    }
    // Row whose first column equals texto, or -1 when none does.
    int fila(const QString& texto) const { return static_cast<int>(columna().indexOf(texto)); }
};

// A database with the demo data, the configuration folder pointing at it, and the boxes recorded.
class uDLLTest : public ::testing::Test {
protected:
    // The previous ZARVEK_CONFIG_DIR is kept so TearDown can restore it, or unset it when it was
    // not set.
    void SetUp() override
    {
        zv::db::fillDemoData(db.path(), 10);
        saved = qgetenv("ZARVEK_CONFIG_DIR");
        qputenv("ZARVEK_CONFIG_DIR", cfg.path().toUtf8());
        Configurar(db.path());
        // Gives the owner a native window now, so the WId handed to the bridges resolves back to
        // it; the product test expects the dialog's parent to be owner.
        owner.winId();
    }
    void TearDown() override
    {
        // Clears the path a test set, so the next test starts from RutaPernox's own choice.
        SetRutaPernox({});
        if (saved.isNull())
            qunsetenv("ZARVEK_CONFIG_DIR");
        else
            qputenv("ZARVEK_CONFIG_DIR", saved);
    }
    // Writes only a [DB] section naming base, with empty server, user and password.
    void Configurar(const QString& base)
    {
        Escribir(cfg.filePath(QStringLiteral("config.ini")),
                 QStringLiteral("[DB]\nServidor=\nBase=%1\nUsuario=\nClave=\n").arg(base));
    }
    // Opened on first use and then reused, so every query of a test goes through one connection.
    zv::data::Connection& Conexion()
    {
        if (!conexion.isOpen()) {
            zv::data::ConnectionParams p;
            p.database = db.path();
            conexion.open(p);
        }
        return conexion;
    }
    // First column of every result row, in result order.
    QStringList Lista(const QString& sql)
    {
        QStringList v;
        QSqlQuery q = Conexion().exec(sql);
        while (q.next())
            v << q.value(0).toString();
        return v;
    }
    // The one box shown, which must be the bridge's.
    QString UnicaCaja() const
    {
        // EXPECT rather than ASSERT, so a wrong count still shows the text; with no box it returns
        // an empty string.
        EXPECT_EQ(boxes.shown.size(), 1u);
        if (boxes.shown.empty())
            return {};
        EXPECT_TRUE(boxes.shown.front().text.startsWith(kErrorCarga))
            << boxes.shown.front().text.toStdString();
        return boxes.shown.front().text;
    }

    zv::test::TestDatabase db;
    QTemporaryDir cfg;
    QByteArray saved;
    QWidget owner;
    zv::data::Connection conexion;
    zv::test::RecordingPresenter boxes;
};

TEST_F(uDLLTest, MissingLibraryShowsOneBoxAndLeavesTheTextAlone)
{
    // The folder is empty, so loading fails; the box must name the file and the EOSError class,
    // and the busy cursor must be gone even on this path.
    QTemporaryDir vacia;
    SetRutaPernox(QDir(vacia.path()).filePath(QStringLiteral("libPernox.so")));
    for (const Funcion& f : kFunciones) {
        boxes.shown.clear();
        QString texto = kSinCambio;
        EXPECT_FALSE(f.puente(owner.winId(), 1, texto)) << f.nombre;
        EXPECT_EQ(texto, kSinCambio);
        const QString caja = UnicaCaja();
        EXPECT_TRUE(caja.contains(QStringLiteral("libPernox.so"))) << caja.toStdString();
        EXPECT_TRUE(caja.contains(QStringLiteral("Clase: EOSError"))) << caja.toStdString();
        EXPECT_FALSE(zv::ui::busyCursorShown());
    }
}

TEST_F(uDLLTest, LibraryWithoutTheExportShowsOneBoxAndIsUnloaded)
{
    // This peer library loads and frees texts but exports neither search, so the export lookup is
    // what fails.
    const QString ruta = QDir(zv::test::binDir()).filePath(QStringLiteral("libPernoxSinBusquedas.so"));
    ASSERT_TRUE(QFile::exists(ruta));
    SetRutaPernox(ruta);
    for (const Funcion& f : kFunciones) {
        boxes.shown.clear();
        QString texto = kSinCambio;
        EXPECT_FALSE(f.puente(owner.winId(), 1, texto)) << f.nombre;
        EXPECT_EQ(texto, kSinCambio);
        const QString caja = UnicaCaja();
        EXPECT_TRUE(caja.contains(QString::fromLatin1(f.nombre))) << caja.toStdString();
        // After a failed lookup the library must be unloaded again.
        EXPECT_FALSE(Cargada(ruta));
        EXPECT_FALSE(zv::ui::busyCursorShown());
    }
}

TEST_F(uDLLTest, DefaultPathIsTheLibraryBesideTheModule)
{
    EXPECT_EQ(RutaPernox(), QDir(zv::test::binDir()).filePath(QStringLiteral("libPernox.so")));
    ASSERT_TRUE(QFile::exists(RutaPernox()));
}

TEST_F(uDLLTest, SearchThatCannotRunIsShownWithTheLibrarysReason)
{
    // Each case breaks the configuration one way and gives the reason the library's box must
    // contain.
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        QString motivo;
    };
    const Caso casos[] = {
        {"sin config.ini", [&] { QFile::remove(cfg.filePath(QStringLiteral("config.ini"))); },
         QStringLiteral("No se encontró el archivo de configuración")},
        {"base inexistente", [&] { Configurar(cfg.filePath(QStringLiteral("no-existe.sqlite"))); },
         QStringLiteral("No existe el archivo de la base de datos")},
    };
    for (const Caso& c : casos) {
        // Preparations accumulate: the second case writes a new config.ini after the first removed
        // it.
        c.preparar();
        for (const Funcion& f : kFunciones) {
            boxes.shown.clear();
            QString texto = kSinCambio;
            // The reject action is only there for a dialog that must never open; driver.ran() has
            // to stay false.
            ModalDriver driver(ModalDriver::reject(), 300);
            EXPECT_FALSE(f.puente(owner.winId(), 1, texto)) << c.nombre << " " << f.nombre;
            EXPECT_FALSE(driver.ran()) << "no dialog opens when the search cannot run";
            EXPECT_EQ(texto, kSinCambio);
            const QString caja = UnicaCaja();
            EXPECT_TRUE(caja.contains(c.motivo)) << caja.toStdString();
            EXPECT_TRUE(caja.contains(QStringLiteral("Clase: EPernox"))) << caja.toStdString();
        }
    }
}

// Picks a product that appears in the product view and a raw material that does not. The dialog
// must list all of vw_comercializacion, narrow that list as text is typed, and hand back whichever
// description is double-clicked.
TEST_F(uDLLTest, ProductSearchListsTheCatalogueAndHandsBackTheChosenDescription)
{
    // A product the order editor finds in its product list, and a raw material it does not.
    const QString producto =
        Lista("select Descripcion from vw_listaSoloProductos order by id_producto").value(3);
    const QString materia = Lista("select Descripcion from Materia_Prima where Descripcion not in "
                                  "(select Descripcion from Productos) order by id_materiaprima")
                                .value(0);
    ASSERT_FALSE(producto.isEmpty());
    ASSERT_FALSE(materia.isEmpty());
    const qsizetype catalogo = Lista("select Descripcion from vw_comercializacion").size();

    for (const QString& elegido : {producto, materia}) {
        QString titulo;
        qsizetype todas = -1;
        QWidget* padre = nullptr;
        QStringList filtradas;
        ModalDriver driver([&](QWidget* w) {
            const Dialogo d{w};
            titulo = w->windowTitle();
            padre = w->parentWidget();
            todas = d.columna().size();
            // Typing all but the last two characters must narrow the list yet keep the row; for a
            // 10-character description, its first 8 are typed.
            d.buscar()->setText(elegido.left(elegido.size() - 2));
            filtradas = d.columna();
            const int fila = d.fila(elegido);
            if (fila < 0) {
                ADD_FAILURE() << "not listed: " << elegido.toStdString();
                qobject_cast<QDialog*>(w)->reject();
                return;
            }
            // A double click on the row chooses it.
            const QModelIndex i = d.grid()->model()->index(fila, 0);
            // Scrolling first puts the row inside the viewport, so the centre of its visualRect is
            // a point that can be clicked.
            d.grid()->scrollTo(i);
            const QPoint p = d.grid()->visualRect(i).center();
            QTest::mouseClick(d.grid()->viewport(), Qt::LeftButton, {}, p);
            QTest::mouseDClick(d.grid()->viewport(), Qt::LeftButton, {}, p);
            // Choosing a row ends the dialog, so a window still visible means the double click
            // chose nothing.
            if (w->isVisible()) {
                ADD_FAILURE() << "a double click did not choose the row";
                qobject_cast<QDialog*>(w)->reject();
            }
        });
        QString texto;
        EXPECT_TRUE(BuscarProductoDLL(owner.winId(), 1, texto));
        ASSERT_TRUE(driver.ran());
        EXPECT_EQ(titulo, QStringLiteral("Buscar producto"));
        EXPECT_EQ(padre, &owner);
        EXPECT_EQ(todas, catalogo);
        // Strictly fewer: the find text must have removed at least one row.
        EXPECT_LT(filtradas.size(), catalogo);
        EXPECT_EQ(texto, elegido);
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_FALSE(zv::ui::busyCursorShown());
    }
    // Both were chosen in the search, but only the product is in the product view, so the search
    // covers more than that view.
    EXPECT_TRUE(Lista("select Descripcion from vw_listaSoloProductos").contains(producto));
    EXPECT_FALSE(Lista("select Descripcion from vw_listaSoloProductos").contains(materia));
}

// With no matching row, OK is disabled; with one, Enter in the find box chooses the selected row.
TEST_F(uDLLTest, OkNeedsARowAndEnterChoosesTheSelectedOne)
{
    const QString nota = QStringLiteral("Para iniciar la fabricación se requiere un anticipo del 50%.");
    bool habilitadoSinFilas = true;
    bool habilitadoConFila = false;
    ModalDriver driver([&](QWidget* w) {
        const Dialogo d{w};
        d.buscar()->setText(QStringLiteral("no hay nota así"));
        habilitadoSinFilas = d.aceptar()->isEnabled();
        // A disabled OK ignores the Enter key.
        QTest::keyClick(d.buscar(), Qt::Key_Return);
        d.buscar()->setText(QStringLiteral("anticipo"));
        habilitadoConFila = d.aceptar()->isEnabled();
        // The grid lists titles (see FindTextIsMatchedLiterallyWordByWord), but the text handed
        // back is the note's body, as checked below.
        QTest::keyClick(d.buscar(), Qt::Key_Return);
    });
    QString texto;
    EXPECT_TRUE(BuscarNotaDLL(owner.winId(), 0, texto));
    ASSERT_TRUE(driver.ran());
    EXPECT_EQ(driver.title(), QStringLiteral("Buscar nota"));
    EXPECT_FALSE(habilitadoSinFilas);
    EXPECT_TRUE(habilitadoConFila);
    EXPECT_EQ(texto, nota);
}

TEST_F(uDLLTest, CancelReturnsFalseAndLeavesTheTextAlone)
{
    for (const Funcion& f : kFunciones) {
        // Pressing Cancel must return false, leave the text unchanged and show no box.
        ModalDriver driver(ModalDriver::clickButton(QStringLiteral("btnCancelar")));
        QString texto = kSinCambio;
        EXPECT_FALSE(f.puente(owner.winId(), 1, texto)) << f.nombre;
        EXPECT_TRUE(driver.ran());
        EXPECT_EQ(texto, kSinCambio);
        EXPECT_TRUE(boxes.shown.empty());
    }
}

// These notes hold quotes, a percent sign, an underscore and backslashes. "Parecida" would match
// "10%", "A_B" or "C:\ruta" if the characters were read as wildcards (1050, AxB) or if slashes
// were treated alike; every case expects it only when its own words are searched.
TEST_F(uDLLTest, FindTextIsMatchedLiterallyWordByWord)
{
    const std::pair<const char*, const char*> notas[] = {
        {"Comillas", "Entrega en \"planta\" del cliente y en el 'patio'"},
        {"Porcentaje", "Descuento del 10% en pago de contado"},
        {"Parecida", "Código AxB, 1050 piezas, C:/ruta"},
        {"Guion bajo", "Código A_B en la etiqueta"},
        {"Diagonal", "Archivo en C:\\ruta\\notas"},
    };
    // Inserted with bound values, so the quotes and backslashes are stored exactly as written.
    for (const auto& [t, x] : notas)
        Conexion().exec(
            QStringLiteral("insert into Notas (Titulo, Texto) values (:t, :x)"),
            {{QStringLiteral("t"), QString::fromUtf8(t)}, {QStringLiteral("x"), QString::fromUtf8(x)}});

    struct Caso {
        QString buscar;
        std::set<QString> titulos;
    };
    const Caso casos[] = {
        {QStringLiteral("10%"), {QStringLiteral("Porcentaje")}},
        {QStringLiteral("A_B"), {QStringLiteral("Guion bajo")}},
        {QStringLiteral("'patio'"), {QStringLiteral("Comillas")}},
        {QStringLiteral("\"planta\""), {QStringLiteral("Comillas")}},
        {QStringLiteral("C:\\ruta"), {QStringLiteral("Diagonal")}},
        {QStringLiteral("' or 1=1 --"), {}},
        // Each word anywhere in the title or the text.
        {QStringLiteral("código   piezas"), {QStringLiteral("Parecida")}},
        {QStringLiteral("código ETIQUETA"), {QStringLiteral("Guion bajo")}},
    };
    for (const Caso& c : casos) {
        QStringList vistos;
        // The caller's text starts the find box.
        ModalDriver driver([&](QWidget* w) {
            vistos = Dialogo{w}.columna();
            qobject_cast<QDialog*>(w)->reject();
        });
        // The search text goes in as the caller's text; rejecting the dialog must return false and
        // keep it.
        QString texto = c.buscar;
        EXPECT_FALSE(BuscarNotaDLL(owner.winId(), 0, texto));
        ASSERT_TRUE(driver.ran());
        // Compared as sets, so the order of the rows does not matter.
        EXPECT_EQ(std::set<QString>(vistos.begin(), vistos.end()), c.titulos) << c.buscar.toStdString();
        EXPECT_EQ(texto, c.buscar);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(uDLLTest, SearchLeavesTheCallersConnectionsAlone)
{
    // Opened before the library's own connection exists: both copies of the connection code must still
    // name their connections apart.
    zv::data::Connection& mia = Conexion();
    // Read inside the dialog's loop, while the library's own connection is in use.
    bool abiertaDurante = false;
    ModalDriver driver([&](QWidget* w) {
        abiertaDurante = mia.isOpen();
        qobject_cast<QDialog*>(w)->reject();
    });
    QString texto;
    EXPECT_FALSE(BuscarProductoDLL(owner.winId(), 1, texto));
    ASSERT_TRUE(driver.ran());
    EXPECT_TRUE(abiertaDurante);
    ASSERT_TRUE(mia.isOpen());
    // The test's connection still answers queries against the demo database after the search ends.
    EXPECT_EQ(mia.scalar(QStringLiteral("select count(*) from Notas")).toInt(), 8);
}

// Multibase=1 with Actual=Demo means the bridge must take the Demo entry of bases.ini, not [DB];
// an empty find text then lists every note in the demo database.
TEST_F(uDLLTest, DatabaseListChoosesTheDatabaseAsTheModuleDoes)
{
    // [DB] points nowhere; the current entry of the list points at the demo database.
    Escribir(cfg.filePath(QStringLiteral("config.ini")),
             QStringLiteral("[DB]\nServidor=\nBase=no-existe.sqlite\n[Bases]\nMultibase=1\nActual=Demo\n"));
    Escribir(cfg.filePath(QStringLiteral("bases.ini")),
             QStringLiteral("[Demo]\nServidor=\nBase=%1\nUsuario=\nClave=\n").arg(db.path()));
    QStringList vistos;
    ModalDriver driver([&](QWidget* w) {
        vistos = Dialogo{w}.columna();
        qobject_cast<QDialog*>(w)->reject();
    });
    QString texto;
    EXPECT_FALSE(BuscarNotaDLL(owner.winId(), 0, texto));
    ASSERT_TRUE(driver.ran());
    EXPECT_EQ(vistos.size(), 8);
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace
