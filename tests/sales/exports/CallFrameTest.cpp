/*
 * Tests EjecutarExportacion and GuardarDocumento against a fake data module that holds a real
 * connection to a temporary SQLite file, and a fake document that inserts one row. The fake
 * module's constructor, destructor and CerrarDB write file-level globals, so each test can check
 * after the call that every module was destroyed with no transaction and no open connection. SetUp
 * creates tables config and t before each test. filas() counts the rows of t through a separate
 * connection. A parameter table checks the flag, the rows, the boxes shown, the window handle, the
 * global pointer and the busy cursor for each modal result and failure point.
 */
#include "sales/exports/CallFrame.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MessagePresenter.h"
#include "tests/support/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <stdexcept>

using namespace zv::sales;
using zv::data::Connection;

namespace {

QString gPath;
// The constructor adds one and the destructor subtracts one, so zero after a call means every
// module built was destroyed.
int gVivos = 0; // data modules alive
bool gTransaccionAlCerrar = false;
bool gConexionAbiertaAlFinal = false;
// Makes CerrarDB throw after closing; the test that sets it clears it again itself.
bool gFallaAlCerrar = false;

// Stands in for the sales data module: a real connection on a small SQLite file.
struct ModuloFalso {
    ModuloFalso() { ++gVivos; }
    ~ModuloFalso()
    {
        // Read in the destructor body, before the member con is destroyed.
        gConexionAbiertaAlFinal = con.isOpen();
        --gVivos;
    }
    bool AbrirDB()
    {
        zv::data::ConnectionParams p;
        p.database = gPath;
        con.open(p);
        return true;
    }
    struct Usuario_ {
        void SetIDUsuario(int id)
        {
            // ErrorBoxNamesTheExportAndTheStep expects this message and class when it passes -1.
            if (id < 0)
                throw zv::Exception("Usuario inexistente", "EUsuario");
            usuario = id;
        }
        void ComprobarAcceso() const
        {
            // Throws while the user is still 0, the default, when no id has been set.
            if (usuario == 0)
                throw zv::Exception("No existe el usuario 0.", "EUsuarioSinAcceso");
        }
        int usuario = 0;
    } usuario;
    Usuario_& Usuario() { return usuario; }
    Connection& fdcMain() { return con; }
    void CerrarDB()
    {
        // Read before close, while the connection can still report an open transaction.
        gTransaccionAlCerrar = con.inTransaction();
        con.close();
        // The connection is already closed when this throws, so the destructor still records it as
        // closed.
        if (gFallaAlCerrar)
            throw zv::Exception("no se pudo cerrar la conexión", "EDatabaseError");
    }
    Connection con;
};

// A document whose apply writes one row and can be told to fail.
struct DocumentoFalso {
    Connection* con;
    bool falla = false;
    bool confirmado = false;
    int applyUpdates(int)
    {
        // The row is written even when failure is reported, so a zero count in filas() afterwards
        // means the caller rolled the row back.
        con->exec("INSERT INTO t (a) VALUES ('guardado')");
        // The result counts errors: 1 when failing, 0 otherwise.
        return falla ? 1 : 0;
    }
    void commitUpdates() { confirmado = true; }
    QStringList errors() const { return {"t: la fila cambió desde que se leyó"}; }
};

class CallFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        gPath = dir.filePath("f.sqlite");
        // A named connection avoids the default one; removeDatabase below needs the handle
        // released first, hence the reset just before it.
        auto db = QSqlDatabase::addDatabase("QSQLITE", "frame-setup");
        db.setDatabaseName(gPath);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE config (id_config INTEGER PRIMARY KEY, Categoria, Clave, Valor)"));
        ASSERT_TRUE(q.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT)"));
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("frame-setup");
        // Globals outlive a test, so they are reset here; PasoActual too, because
        // ErrorBoxNamesTheExportAndTheStep reads what it holds.
        gVivos = 0;
        PasoActual.clear();
    }
    int filas()
    {
        // A separate connection from the module's.
        Connection c;
        zv::data::ConnectionParams p;
        p.database = gPath;
        c.open(p);
        return c.scalar("SELECT COUNT(*) FROM t").toInt();
    }
    QTemporaryDir dir;
};

// Where pantalla throws: before the modal check, after it but before the save, or after the save
// has committed.
enum class Excepcion { Ninguna, AntesDelResultado, DespuesDelResultado, DespuesDeConfirmar };

struct FrameCase {
    const char* name;
    int modal;
    bool aplicaFalla;
    Excepcion excepcion;
    // Expected return flag, rows in t and boxes shown.
    bool flag;
    int filas;
    int cajas;
};

// A failing case is named in gtest's output by its name, not by the struct's bytes.
void PrintTo(const FrameCase& c, std::ostream* os)
{
    *os << c.name;
}

class CallFrameTable : public CallFrame, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(CallFrameTable, FlagDatabaseAndCleanUp)
{
    using namespace zv::ui;
    const FrameCase& c = GetParam();
    zv::test::RecordingPresenter cajas;
    ModuloFalso* global = nullptr;
    // Changed only by a successful save, so it must still be 55 whenever the flag is false.
    qint64 idHost = 55;
    // During pantalla the handle must be 99, the window passed in; afterwards it must be 7 again,
    // because restauraVentana is set.
    setMainWindowHandle(7);

    Exportacion<ModuloFalso> e;
    e.textoError = "Error al autorizar el pedido";
    e.restauraVentana = true;
    e.global = &global;
    e.abrir = [&](ModuloFalso& dm) { EXPECT_EQ(global, &dm); };
    e.pantalla = [&](ModuloFalso& dm, bool& flag) {
        EXPECT_EQ(mainWindowHandle(), WId(99));
        if (c.excepcion == Excepcion::AntesDelResultado)
            throw std::runtime_error("falla al crear la pantalla");
        // Cancel, No and Close are not positive, so they return here: flag false, no row, no box.
        if (!isPositive(c.modal))
            return;
        if (c.excepcion == Excepcion::DespuesDelResultado)
            throw zv::Exception("falla al enviar los cambios", "EDatasetError");
        DocumentoFalso doc{&dm.fdcMain(), c.aplicaFalla};
        // With aplicaFalla the save returns false and shows one box, and the row must not remain.
        if (GuardarDocumento(dm.fdcMain(), doc, e.textoError)) {
            flag = true;
            idHost = 1234;
        }
        // Thrown after the commit: the flag stays true and the row stays, but one box is shown.
        if (c.excepcion == Excepcion::DespuesDeConfirmar)
            throw std::runtime_error("falla al liberar la pantalla");
    };
    EXPECT_EQ(EjecutarExportacion(ZvVentana(99), 1, e), c.flag);
    EXPECT_EQ(filas(), c.filas);
    EXPECT_EQ(int(cajas.shown.size()), c.cajas);
    EXPECT_EQ(idHost, c.flag ? 1234 : 55);
    // Whatever the case, the global pointer is cleared, the module is gone, and the window and
    // cursor are restored.
    EXPECT_EQ(global, nullptr);
    EXPECT_EQ(gVivos, 0);
    EXPECT_FALSE(gTransaccionAlCerrar);
    EXPECT_FALSE(gConexionAbiertaAlFinal);
    EXPECT_EQ(mainWindowHandle(), WId(7));
    EXPECT_FALSE(zv::ui::busyCursorShown());
}

// The last lambda makes each case's name the test's name.
INSTANTIATE_TEST_SUITE_P(
    Casos, CallFrameTable,
    ::testing::Values(
        FrameCase{"Aceptar", zv::ui::mr::Ok, false, Excepcion::Ninguna, true, 1, 0},
        FrameCase{"Si", zv::ui::mr::Yes, false, Excepcion::Ninguna, true, 1, 0},
        FrameCase{"Continuar", zv::ui::mr::Continue, false, Excepcion::Ninguna, true, 1, 0},
        FrameCase{"Todo", zv::ui::mr::All, false, Excepcion::Ninguna, true, 1, 0},
        FrameCase{"SiATodo", zv::ui::mr::YesToAll, false, Excepcion::Ninguna, true, 1, 0},
        FrameCase{"Cancelar", zv::ui::mr::Cancel, false, Excepcion::Ninguna, false, 0, 0},
        FrameCase{"No", zv::ui::mr::No, false, Excepcion::Ninguna, false, 0, 0},
        FrameCase{"Cerrar", zv::ui::mr::Close, false, Excepcion::Ninguna, false, 0, 0},
        FrameCase{"AplicacionFallida", zv::ui::mr::Ok, true, Excepcion::Ninguna, false, 0, 1},
        FrameCase{"ExcepcionAntes", zv::ui::mr::Ok, false, Excepcion::AntesDelResultado, false, 0, 1},
        FrameCase{"ExcepcionAlEnviar", zv::ui::mr::Ok, false, Excepcion::DespuesDelResultado, false, 0, 1},
        FrameCase{"ExcepcionTrasConfirmar", zv::ui::mr::Ok, false, Excepcion::DespuesDeConfirmar, true, 1,
                  1}),
    [](const auto& info) { return std::string(info.param.name); });

// The final guard's own failures are shown under the export's text like any other; a save already
// committed keeps its flag.
TEST_F(CallFrame, AFailureOfTheFinalGuardIsShown)
{
    zv::test::RecordingPresenter cajas;
    gFallaAlCerrar = true;
    Exportacion<ModuloFalso> e;
    e.textoError = "Error al cerrar el pedido";
    e.pantalla = [&](ModuloFalso& dm, bool& flag) {
        DocumentoFalso doc{&dm.fdcMain()};
        flag = GuardarDocumento(dm.fdcMain(), doc, e.textoError);
    };
    // Window 0 and user 1; the save commits, then the close failure is shown under textoError.
    EXPECT_TRUE(EjecutarExportacion(0, 1, e));
    EXPECT_EQ(filas(), 1);
    ASSERT_EQ(cajas.shown.size(), 1u);
    EXPECT_TRUE(cajas.shown[0].text.startsWith(QString::fromUtf8(
        "Error al cerrar el pedido\n\nMensaje de error (sistema): \"no se pudo cerrar la conexión\"")))
        << cajas.shown[0].text.toStdString();

    // After a failure of the task both are shown, the task's first.
    e.pantalla = [](ModuloFalso&, bool&) { throw std::runtime_error("falla de la tarea"); };
    EXPECT_FALSE(EjecutarExportacion(0, 1, e));
    gFallaAlCerrar = false;
    // The box from the first call plus two new ones: the task's failure, then the close failure.
    ASSERT_EQ(cajas.shown.size(), 3u);
    EXPECT_TRUE(cajas.shown[1].text.contains("falla de la tarea"));
    EXPECT_TRUE(cajas.shown[2].text.contains(QString::fromUtf8("no se pudo cerrar la conexión")));
    EXPECT_EQ(gVivos, 0);
    EXPECT_FALSE(zv::ui::busyCursorShown());
}

TEST_F(CallFrame, ErrorBoxNamesTheExportAndTheStep)
{
    zv::test::RecordingPresenter cajas;
    Exportacion<ModuloFalso> e;
    e.textoError = "Error el editar las entregas: %s";
    e.registraPasos = true;
    // User -1 makes SetIDUsuario throw, and registraPasos records that step as "Usuario", which
    // fills the %s.
    EXPECT_FALSE(EjecutarExportacion(0, -1, e));
    ASSERT_EQ(cajas.shown.size(), 1u);
    EXPECT_TRUE(
        cajas.shown[0].text.startsWith("Error el editar las entregas: Usuario\n\nMensaje de error (sistema): "
                                       "\"Usuario inexistente\"\nClase: EUsuario"))
        << cajas.shown[0].text.toStdString();
    EXPECT_EQ(PasoActual, "Usuario");

    // Another export's text with "%s" shows whatever the delivery road left.
    Exportacion<ModuloFalso> otra;
    otra.textoError = "Error el editar las entregas: %s";
    otra.abrir = [](ModuloFalso&) { throw std::runtime_error("x"); };
    // This export does not set registraPasos, and nothing clears PasoActual between calls, so its
    // %s shows the "Usuario" left by the first call.
    EXPECT_FALSE(EjecutarExportacion(0, 1, otra));
    EXPECT_TRUE(cajas.shown[1].text.startsWith("Error el editar las entregas: Usuario\n"));
}

TEST_F(CallFrame, OnlyOrderExportsGiveTheWindowBack)
{
    for (bool restaura : {true, false}) {
        zv::ui::setMainWindowHandle(7);
        Exportacion<ModuloFalso> e;
        e.restauraVentana = restaura;
        e.pantalla = [](ModuloFalso&, bool& flag) { flag = true; };
        EXPECT_TRUE(EjecutarExportacion(ZvVentana(42), 1, e));
        // Without restoring, the handle stays at the export's window, 42.
        EXPECT_EQ(zv::ui::mainWindowHandle(), restaura ? WId(7) : WId(42));
    }
}

TEST_F(CallFrame, SecondCallWhileOneRunsIsRefused)
{
    zv::test::RecordingPresenter cajas;
    bool interna = true;
    int modulosInternos = 0;
    Exportacion<ModuloFalso> dentro;
    dentro.abrir = [&](ModuloFalso&) { ++modulosInternos; };
    dentro.pantalla = [](ModuloFalso&, bool& flag) { flag = true; };
    Exportacion<ModuloFalso> fuera;
    fuera.pantalla = [&](ModuloFalso&, bool& flag) {
        // The nested call is refused while the outer one runs: it returns false, its abrir never
        // runs and no box is shown.
        interna = EjecutarExportacion(0, 1, dentro);
        flag = true;
    };
    EXPECT_TRUE(EjecutarExportacion(0, 1, fuera));
    EXPECT_FALSE(interna);
    EXPECT_EQ(modulosInternos, 0);
    // Once the first call is over the next one runs.
    EXPECT_TRUE(EjecutarExportacion(0, 1, dentro));
    EXPECT_TRUE(cajas.shown.empty());
}

} // namespace
