/*
 * Checks libZarvek.so from outside in three ways. Its export table is compared with the calling
 * interface the host was built against and with the module's dynamic symbols. The zarvek-host
 * program is run as a child process to see which command lines it calls or refuses, with what exit
 * code and message. Each export is also called in-process through ExportHarness while a Guion
 * drives the screens and message boxes it opens, and the database is then read back to check that
 * true came only with committed changes. The module is opened once per process with dlopen.
 */
#include "sales/exports/ZarvekExports.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <dlfcn.h>

#include <map>
#include <string>

namespace {

QString modulePath()
{
    return QDir(zv::test::binDir()).filePath("libZarvek.so");
}

struct Module {
    // RTLD_NOW resolves every undefined symbol at load, so a missing dependency gives a null
    // handle here instead of a failure at the first call; RTLD_LOCAL keeps the module's symbols
    // out of global lookup, so every dlsym below goes through this handle.
    Module() { handle = dlopen(QFile::encodeName(modulePath()).constData(), RTLD_NOW | RTLD_LOCAL); }
    void* handle;
};

// A function-local static, so the module is opened on first use and only once per test process.
const Module& module()
{
    static Module m; // never unloaded: the module's Qt objects may outlive a call
    return m;
}

// The calling interface the ERP's host was built against: every ordinal with its name and what follows the
// window and the user id. EntregarPedido answers to two ordinals; 1 and 2 are not ours.
struct Esperada {
    int ordinal;
    const char* nombre;
    // Which id follows the window and the user: none, 32-bit, 64-bit or a pointer to 64-bit,
    // matching the Fn32, Fn64, Fn64Ref and FnSinId signatures used by Llamada.
    ZvArgumento argumento;
};
// Ordinals run from 3 to 23 without gaps; EntregarPedido sits at both 13 and 17, so only a walk by
// ordinal can show that both are present.
constexpr Esperada kInterfaz[] = {
    {3, "EditarPedidoIncidencias", ZV_ID32},
    {4, "EntradasInternas", ZV_SIN_ID},
    {5, "SalidasInternas", ZV_SIN_ID},
    {6, "DenegarCalendarioServicios", ZV_ID64},
    {7, "AprobarCalendarioServicios", ZV_ID64},
    {8, "EditarCalendarioServicios", ZV_ID64_REF},
    {9, "CerrarPedido", ZV_ID32},
    {10, "SalidasPedido", ZV_ID64},
    {11, "VerPedidoProduccion", ZV_ID32},
    {12, "Comisiones", ZV_SIN_ID},
    {13, "EntregarPedido", ZV_ID32},
    {14, "SeleccionarPedidoAutorizados", ZV_ID64_REF},
    {15, "SeleccionarPedido", ZV_ID64_REF},
    {16, "CancelarPedido", ZV_ID32},
    {17, "EntregarPedido", ZV_ID32},
    {18, "PaqueteriaPedido", ZV_ID32},
    {19, "PromesaPago", ZV_ID32},
    {20, "CobranzaPedido", ZV_ID32},
    {21, "AutorizarPedido", ZV_ID32},
    {22, "CrearOrdenesProduccion", ZV_SIN_ID},
    {23, "EditarPedido", ZV_ID64_REF},
};

// Every entry of the interface is in the table, exactly as the interface gives it, under every ordinal the
// interface gives its name, and reachable by that name; nothing else is.
TEST(ExportTable, EveryEntryMatchesTheCallingInterface)
{
    // A null handle means dlopen failed, and dlerror gives its reason; without this stop every
    // dlsym below would be meaningless.
    ASSERT_NE(module().handle, nullptr) << dlerror();
    // Both are read from the module's own data, so the test sees the table the host reads.
    auto* table = static_cast<const ZvExport*>(dlsym(module().handle, "ZarvekExportTable"));
    auto* count = static_cast<const int*>(dlsym(module().handle, "ZarvekExportCount"));
    ASSERT_TRUE(table && count);

    // Keyed by ordinal, because a name may repeat while an ordinal must not.
    std::map<int, const ZvExport*> porOrdinal;
    for (int i = 0; i < *count; ++i) {
        const ZvExport& e = table[i];
        // emplace keeps the first entry and reports false on a repeat, so a duplicated ordinal
        // fails here and only its first row is compared below.
        EXPECT_TRUE(porOrdinal.emplace(e.ordinal, &e).second) << "ordinal repetido " << e.ordinal;
        // Each row's function pointer must be the one the dynamic linker gives for its name, so a
        // call by name and a call by ordinal reach the same code; both EntregarPedido rows must
        // point at that single symbol.
        EXPECT_EQ(dlsym(module().handle, e.nombre), e.funcion) << e.nombre;
    }
    for (const Esperada& x : kInterfaz) {
        const auto it = porOrdinal.find(x.ordinal);
        if (it == porOrdinal.end()) {
            ADD_FAILURE() << "falta " << x.nombre << " con el ordinal " << x.ordinal;
            continue;
        }
        EXPECT_STREQ(it->second->nombre, x.nombre) << "ordinal " << x.ordinal;
        EXPECT_EQ(it->second->argumento, x.argumento) << x.nombre << " (ordinal " << x.ordinal << ")";
        // Each matched ordinal is erased, so the map ends up holding only rows the interface
        // lacks, and the last loop reports them.
        porOrdinal.erase(it);
    }
    for (const auto& [ordinal, e] : porOrdinal)
        ADD_FAILURE() << e->nombre << " con el ordinal " << ordinal << " no es parte de la interfaz";
}

TEST(ExportTable, CrearOrdenesProduccionReturnsFalseWhateverItGets)
{
    // A missing symbol gives null, and the assertion stops the test before the call.
    auto f = reinterpret_cast<ZvExportSinId>(dlsym(module().handle, "CrearOrdenesProduccion"));
    ASSERT_NE(f, nullptr);
    // Zero, an ordinary id, a negative value and INT32_MAX; the window argument is 0 in every
    // call.
    for (qint32 user : {0, 1, -5, 2147483647})
        EXPECT_FALSE(f(0, user));
}

// Only the exports and their table are visible from outside the module.
TEST(ExportTable, NothingElseIsExported)
{
    QProcess nm;
    // nm -D --defined-only lists the defined entries of the dynamic symbol table, one line each
    // with address, type letter and name.
    nm.start("nm", {"-D", "--defined-only", modulePath()});
    // False on a timeout and also when nm could not be started.
    ASSERT_TRUE(nm.waitForFinished(30000));
    auto* table = static_cast<const ZvExport*>(dlsym(module().handle, "ZarvekExportTable"));
    auto* count = static_cast<const int*>(dlsym(module().handle, "ZarvekExportCount"));
    // Built from the table itself plus its two data symbols; a name that repeats in the table,
    // such as EntregarPedido, collapses to one entry of the set.
    QSet<QString> expected{"ZarvekExportTable", "ZarvekExportCount"};
    for (int i = 0; i < *count; ++i)
        expected.insert(table[i].nombre);
    QSet<QString> seen;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
        // simplified collapses runs of spaces, so a symbol line splits into exactly three fields;
        // blank or shorter lines are skipped.
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() == 3)
            seen.insert(QString::fromLatin1(parts[2]));
    }
    // Set equality fails on an extra symbol and also on a table name that nm does not list.
    EXPECT_EQ(seen, expected);
}

struct HostCase {
    const char* name;
    QStringList args;
    // As the cases below use it: 0 for a listing, 1 when the called export answered false, and 2
    // for a refused command line.
    int exitCode;
    const char* output; // expected in stdout or stderr
};

// A failing case is named in gtest's output by its name, not by the struct's bytes.
void PrintTo(const HostCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostCommandLine : public ::testing::TestWithParam<HostCase> {};

TEST_P(HostCommandLine, CallsOrRefuses)
{
    const HostCase& c = GetParam();
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the host create its window without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    host.setProcessEnvironment(env);
    // zarvek-host is taken from the same bin folder as the module.
    host.start(QDir(zv::test::binDir()).filePath("zarvek-host"), c.args);
    // A 60-second bound, so a host left waiting on its window fails the case instead of hanging
    // the suite.
    ASSERT_TRUE(host.waitForFinished(60000));
    // Both streams are joined, so a case does not need to know which one its message goes to.
    const QString out = QString::fromUtf8(host.readAllStandardOutput() + host.readAllStandardError());
    EXPECT_EQ(host.exitCode(), c.exitCode) << out.toStdString();
    EXPECT_TRUE(out.contains(QString::fromUtf8(c.output))) << out.toStdString();
}

// The id cases use 2147483725 (past INT32_MAX, 2147483647) and ids such as 4294972446 (2^32 +
// 5150), 2147488798 (2^31 + 5150) and -4294962146 (-2^32 + 5150), whose low 32 bits give 5150, the
// order the result tests use. Each case's name becomes the test name, so names must be unique and
// valid gtest identifiers.
INSTANTIATE_TEST_SUITE_P(
    Casos, HostCommandLine,
    ::testing::Values(
        HostCase{
            "PorNombre", {"CrearOrdenesProduccion", "--usuario", "1"}, 1, "CrearOrdenesProduccion: falso"},
        HostCase{"PorOrdinal", {"--ordinal", "22"}, 1, "CrearOrdenesProduccion: falso"},
        HostCase{"NombreDesconocido", {"BorrarTodo"}, 2, "no exporta la función \"BorrarTodo\""},
        HostCase{"OrdinalDesconocido", {"--ordinal", "99"}, 2, "no hay una función con el ordinal 99"},
        HostCase{"OrdinalNoNumerico", {"--ordinal", "x"}, 2, "no es un número"},
        HostCase{"UsuarioFueraDeRango", {"CrearOrdenesProduccion", "--usuario", "9999999999"}, 2, "32 bits"},
        HostCase{"Lista", {"--lista"}, 0, "22\tCrearOrdenesProduccion"},
        // An option without the one it goes with is refused instead of opening the window.
        HostCase{"DemoSinCrearBase", {"--demo", "5"}, 2, "--demo va con --crear-base"},
        HostCase{"UsuarioSinFuncion", {"--usuario", "3"}, 2, "--usuario y --id van con una función"},
        HostCase{"IdSinFuncion", {"--id", "5150"}, 2, "--usuario y --id van con una función"},
        // A 32-bit export never receives an id cut to its low bits (4294967300 would be order 4).
        HostCase{"IdPasado2a31EnExport32",
                 {"VerPedidoProduccion", "--id", "2147483725"},
                 2,
                 "el id 2147483725 no cabe en el argumento de 32 bits de VerPedidoProduccion"},
        HostCase{"IdPasado2a32EnExport32",
                 {"VerPedidoProduccion", "--id", "4294967300"},
                 2,
                 "el id 4294967300 no cabe en el argumento de 32 bits de VerPedidoProduccion"},
        // The same refusal for every order action, by name or by ordinal.
        HostCase{"AutorizarIdPasado2a32",
                 {"AutorizarPedido", "--id", "4294972446"},
                 2,
                 "el id 4294972446 no cabe"},
        HostCase{"EntregarIdPasado2a31", {"--ordinal", "13", "--id", "2147488798"}, 2, "de EntregarPedido"},
        HostCase{"EntregarIdPasado2a32", {"--ordinal", "17", "--id", "4294972446"}, 2, "de EntregarPedido"},
        HostCase{"CerrarIdPasado2a32", {"CerrarPedido", "--id", "4294972446"}, 2, "de CerrarPedido"},
        HostCase{"CancelarIdPasado2a32", {"--ordinal", "16", "--id", "4294972446"}, 2, "de CancelarPedido"},
        HostCase{"CobranzaIdPasado2a32", {"CobranzaPedido", "--id", "-4294962146"}, 2, "de CobranzaPedido"},
        HostCase{"PromesaIdPasado2a32", {"--ordinal", "19", "--id", "4294972446"}, 2, "de PromesaPago"},
        HostCase{
            "PaqueteriaIdPasado2a32", {"PaqueteriaPedido", "--id", "4294972446"}, 2, "de PaqueteriaPedido"},
        HostCase{"IdPasado2a32PorOrdinal",
                 {"--ordinal", "11", "--id", "-4294967296"},
                 2,
                 "el id -4294967296 no cabe"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Every export whose id argument is 32 bits: an id past 2^31 or 2^32 is refused by name, never cut.
TEST(HostIds, EveryThirtyTwoBitExportRefusesAnIdThatDoesNotFit)
{
    auto* table = static_cast<const ZvExport*>(dlsym(module().handle, "ZarvekExportTable"));
    auto* count = static_cast<const int*>(dlsym(module().handle, "ZarvekExportCount"));
    ASSERT_TRUE(table && count);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    int exports32 = 0;
    for (int i = 0; i < *count; ++i) {
        // Only exports whose id argument is 32 bits are run.
        if (table[i].argumento != ZV_ID32)
            continue;
        ++exports32;
        // Just past 2^31, just past 2^32, and one below INT32_MIN (-2147483648).
        for (const char* id : {"2147483725", "4294967300", "-2147483649"}) {
            SCOPED_TRACE(std::string(table[i].nombre) + " " + id);
            QProcess host;
            host.setProcessEnvironment(env);
            // Called by ordinal, so EntregarPedido is tried under both of its ordinals.
            host.start(QDir(zv::test::binDir()).filePath("zarvek-host"),
                       {"--ordinal", QString::number(table[i].ordinal), "--id", id});
            ASSERT_TRUE(host.waitForFinished(60000));
            const QString out = QString::fromUtf8(host.readAllStandardOutput() + host.readAllStandardError());
            EXPECT_EQ(host.exitCode(), 2) << out.toStdString();
            // The message must give the id exactly as typed and the export's name.
            EXPECT_TRUE(out.contains(QStringLiteral("el id %1 no cabe en el argumento de 32 bits de %2")
                                         .arg(QLatin1String(id), QLatin1String(table[i].nombre))))
                << out.toStdString();
        }
    }
    // Keeps the test from passing with no checks at all if no row of the table were 32-bit.
    EXPECT_GT(exports32, 0);
}

} // namespace

namespace {

// Listing, creating a base and the help are used from scripts on machines without a screen.
TEST(HostSinPantalla, ListaCreaBaseYAyudaSinDisplay)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Lies inside the temporary folder, so the created database is removed along with it.
    const QString base = dir.filePath("nueva.sqlite");
    const struct {
        QStringList args;
        const char* output;
    } casos[] = {
        {{"--lista"}, "22\tCrearOrdenesProduccion"},
        {{"--crear-base", base}, "Base creada"},
        {{"--help"}, "--crear-base"},
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With none of the three set, the host has no display to reach; these commands must still end
    // normally with code 0.
    for (const char* v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(v);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess host;
        host.setProcessEnvironment(env);
        host.start(QDir(zv::test::binDir()).filePath("zarvek-host"), c.args);
        ASSERT_TRUE(host.waitForFinished(60000));
        const QString out = QString::fromUtf8(host.readAllStandardOutput() + host.readAllStandardError());
        // Checked apart from the exit code, because QProcess's exitCode is meaningful only after a
        // normal exit and a crash must not pass as 0.
        EXPECT_EQ(host.exitStatus(), QProcess::NormalExit) << out.toStdString();
        EXPECT_EQ(host.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.output))) << out.toStdString();
    }
    // The file has to exist afterwards, not just the "Base creada" message.
    EXPECT_TRUE(QFileInfo(base).isFile());
}

} // namespace

#include "tests/host/AccionesPedido.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

using namespace zv::test;
using namespace zv::test::acciones;

// Drives whatever the call shows, as a person would: each time a screen shows (again) it gets the
// next step, or its close box once the steps are used up; each message box is recorded and answered
// by the next answer that takes it, or else with its default button (Enter).
class Guion {
public:
    using Paso = std::function<void(QWidget*)>;
    // Answers the box and gives true, or gives false to leave it to the default button.
    using Respuesta = std::function<bool(QMessageBox*)>;

    // Watching starts at construction, so a Guion has to exist before the export is called; the
    // state is shared with the timer lambdas so it outlives the object.
    Guion(std::vector<Paso> pasos, std::vector<Respuesta> respuestas = {}) : e_(std::make_shared<Estado>())
    {
        e_->pasos = std::move(pasos);
        e_->respuestas = std::move(respuestas);
        e_->reloj.start();
        vigilar(e_);
    }
    // Pending timers still hold the state; with vivo false the next one returns without
    // rescheduling, which ends the chain.
    ~Guion() { e_->vivo = false; }
    const QStringList& cajas() const { return e_->cajas; }

private:
    struct Estado {
        std::vector<Paso> pasos;
        std::vector<Respuesta> respuestas;
        // Indices of the next step and the next answer; an answer is used up only when it takes a
        // box.
        size_t paso = 0, respuesta = 0;
        QStringList cajas;
        // The screen that last got a step; QPointer becomes null once that widget is deleted, so a
        // destroyed screen is never touched.
        QPointer<QWidget> ultima;
        // Set once the last screen has been seen hidden, so the same widget shown again counts as
        // a new showing.
        bool oculta = false;
        bool vivo = true;
        QElapsedTimer reloj;
    };
    static void vigilar(std::shared_ptr<Estado> e)
    {
        // Polls every 5 ms through the event loop, which keeps running inside a modal dialog's own
        // loop.
        QTimer::singleShot(5, [e] {
            if (!e->vivo)
                return;
            // The next look is due first: what is done below may open a box whose own loop it runs in.
            vigilar(e);
            if (e->ultima && !e->ultima->isVisible())
                e->oculta = true;
            // Only the topmost modal widget is driven; windows that are not modal are left alone.
            QWidget* m = QApplication::activeModalWidget();
            // After 30 seconds the case fails, and closing the modal lets a call stuck in its loop
            // return instead of hanging the test.
            if (e->reloj.elapsed() > 30000) {
                ADD_FAILURE() << "the call did not end";
                if (m)
                    m->close();
            } else if (auto* caja = qobject_cast<QMessageBox*>(m); caja && caja->isVisible()) {
                // Every box's text is recorded, whether an answer takes it or not, so a case can
                // check a message by part of its text.
                e->cajas << caja->text();
                // Only the current answer is tried; if it declines, Enter takes the box and that
                // same answer waits for a later box.
                if (e->respuesta < e->respuestas.size() && e->respuestas[e->respuesta](caja))
                    ++e->respuesta;
                else
                    QTest::keyClick(caja, Qt::Key_Return);
            } else if (m && m->isVisible() && (m != e->ultima || e->oculta)) {
                e->ultima = m;
                e->oculta = false;
                // The steps' keys and clicks need it to be the active window.
                m->activateWindow();
                if (e->paso < e->pasos.size())
                    e->pasos[e->paso++](m);
                else
                    m->close();
            }
        });
    }
    std::shared_ptr<Estado> e_;
};

// Answers a question box with the mouse on its "Sí".
Guion::Respuesta si()
{
    return [](QMessageBox* caja) {
        for (QAbstractButton* b : caja->buttons())
            if (b->text().remove(u'&') == QStringLiteral("Sí")) {
                QTest::mouseClick(b, Qt::LeftButton);
                return true;
            }
        return false;
    };
}

// Enter on the box that says `texto`, after `antes` (another workstation letting the row go).
Guion::Respuesta enter(const char* texto, std::function<void()> antes)
{
    return [texto, antes](QMessageBox* caja) {
        // Declines every other box, which then gets Enter; antes runs before the key, so the row
        // is free before the export retries.
        if (!caja->text().contains(QString::fromUtf8(texto)))
            return false;
        antes();
        QTest::keyClick(caja, Qt::Key_Return);
        return true;
    };
}

void teclaEn(QWidget* w, Qt::Key k)
{
    QWidget* f = QApplication::focusWidget();
    // Goes to the focused widget when it lies inside w, otherwise to w itself, so a key reaches
    // the editor or button holding focus.
    QTest::keyClick(f && w->isAncestorOf(f) ? f : w, k);
}

// The commission percentage of the order's row typed from the keyboard.
Guion::Paso porcentaje(const char* valor)
{
    return [valor](QWidget* w) {
        auto* v = w->findChild<QTableView*>();
        ASSERT_NE(v, nullptr);
        int columna = -1;
        // The column is found by its visible header text; if several match, the last one wins.
        for (int c = 0; c < v->model()->columnCount(); ++c)
            if (!v->isColumnHidden(c) &&
                v->model()->headerData(c, Qt::Horizontal).toString() == "Porcentaje Comision")
                columna = c;
        ASSERT_GE(columna, 0);
        // Row 0 is taken as the order's row, since the result tests' database holds a single
        // order.
        const QModelIndex i = v->model()->index(0, columna);
        const auto esperar = [](const std::function<bool()>& listo) { return QTest::qWaitFor(listo, 10000); };
        // Keys go to the active window only: the screen may still be coming up.
        ASSERT_TRUE(esperar([w] { return w->isActiveWindow(); }));
        // A click at the cell's centre makes it current before typing.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
        ASSERT_TRUE(esperar([&] { return v->currentIndex() == i; }));
        teclear(QString::fromLatin1(valor));
        // Enter commits the edit that teclear typed into the focused editor.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const auto mostrado = [&] { return v->model()->index(0, columna).data().toString(); };
        // The model shows the value with " %" added: typing 5 must show "5 %".
        EXPECT_TRUE(esperar([&] { return mostrado() == QLatin1String(valor) + QStringLiteral(" %"); }))
            << mostrado().toStdString();
        // Closing the screen is what leads to the save; ComisionesGuardadas expects 5 in the
        // database afterwards.
        w->close();
    };
}

// While this trigger exists every update of Pedidos aborts with this message; kSoltar drops it and
// lets updates through again.
const char* const kOtraEstacion = "create trigger otra_estacion before update on Pedidos begin "
                                  "select raise(abort, 'el pedido está abierto en otra estación'); end";
const char* const kSoltar = "drop trigger otra_estacion";

using Fn32 = bool (*)(ZvVentana, int32_t, int32_t);
using Fn64 = bool (*)(ZvVentana, int32_t, int64_t);
using Fn64Ref = bool (*)(ZvVentana, int32_t, int64_t*);
using FnSinId = bool (*)(ZvVentana, int32_t);

struct Llamada {
    ExportHarness& host;
    QString path;
    int32_t usuario = 1;
    bool id32(const char* nombre, int32_t id)
    {
        return host.exportFn<Fn32>(nombre)(host.window(), usuario, id);
    }
    bool id64(const char* nombre, int64_t id)
    {
        return host.exportFn<Fn64>(nombre)(host.window(), usuario, id);
    }
    bool ref(const char* nombre, int64_t id)
    {
        // The export gets the address of this function's own copy of id, so whatever it writes
        // there does not reach the caller.
        return host.exportFn<Fn64Ref>(nombre)(host.window(), usuario, &id);
    }
    bool sinId(const char* nombre) { return host.exportFn<FnSinId>(nombre)(host.window(), usuario); }
    // Runs the statement on the database file through ejecutar and gives its result as text.
    QString sql(const char* s) { return ejecutar(path, QString::fromUtf8(s)); }
};

// One call of an export as the host makes it, and what it must answer: true only once what the user
// accepted is committed.
struct Resultado {
    const char* nombre;
    // Creates the Guion through its second argument before calling, so the recorded boxes can
    // still be read after the call.
    std::function<bool(Llamada&, std::unique_ptr<Guion>&)> llamar;
    bool esperado;
    // Read back after the call: (query, value) pairs.
    std::vector<std::pair<const char*, const char*>> despues;
    // A box the call must have shown, by a part of its text.
    const char* caja = nullptr;
};

void PrintTo(const Resultado& r, std::ostream* os)
{
    *os << r.nombre;
}

const char* const kStatus = "select Status from Pedidos where id_pedido = 5150";
const char* const kPedidos = "select count(*) from Pedidos";
const char* const kEntregas = "select count(*) from Pedidos_Embarques";
// coalesce turns NULL into 'nulo', so an unset percentage compares as plain text.
const char* const kComision =
    "select coalesce(Porcentaje_Comision, 'nulo') from Pedidos where id_pedido = 5150";

using Llamar = std::function<bool(Llamada&, std::unique_ptr<Guion>&)>;

template <typename F> Llamar con(std::vector<Guion::Paso> pasos, std::vector<Guion::Respuesta> r, F f)
{
    // The Guion is made right before the export runs, so its 30-second clock starts there; g
    // outlives the call so its boxes can be read afterwards.
    return [pasos, r, f](Llamada& l, std::unique_ptr<Guion>& g) {
        g = std::make_unique<Guion>(pasos, r);
        return f(l);
    };
}

// Another workstation holds the order when the call starts and lets it go while the refusal is read.
template <typename F> Llamar soltandoAlRechazo(std::vector<Guion::Paso> pasos, F f)
{
    return [pasos, f](Llamada& l, std::unique_ptr<Guion>& g) {
        // Copied by value into the answer, so the answer keeps no reference to l.
        const QString path = l.path;
        g = std::make_unique<Guion>(pasos, std::vector<Guion::Respuesta>{
                                               enter("otra estación", [path] { ejecutar(path, kSoltar); })});
        // Installed after the Guion exists and before the export runs; the enter answer drops it
        // when the refusal appears, so the retry succeeds.
        ejecutar(path, kOtraEstacion);
        return f(l);
    };
}

const Guion::Paso kAceptar = [](QWidget* w) {
    // The step fails if the screen has no visible btnAceptar.
    auto* b = w->findChild<QAbstractButton*>(QStringLiteral("btnAceptar"));
    ASSERT_TRUE(b && b->isVisible());
    QTest::mouseClick(b, Qt::LeftButton);
};
const Guion::Paso kEsc = [](QWidget* w) { teclaEn(w, Qt::Key_Escape); };

// Every despues query runs after the call and must match its value exactly as text. In
// SalidasDeUnPedidoPasado2a32 the 64-bit export gets 4294967310 whole, since its message names the
// id uncut.
const Resultado kResultados[] = {
    {"CerrarAceptado",
     con({kAceptar}, {}, [](Llamada& l) { return l.id32("CerrarPedido", 5150); }),
     true,
     {{kStatus, "3"}}},
    {"CerrarCancelado",
     con({kEsc}, {}, [](Llamada& l) { return l.id32("CerrarPedido", 5150); }),
     false,
     {{kStatus, "0"}}},
    {"CerrarRechazadoYAbandonado",
     con({kAceptar, kEsc}, {},
         [](Llamada& l) {
             // The trigger stays for the whole call: the first accept is refused, the screen shows
             // again after the box, and the second step leaves it with Escape.
             l.sql(kOtraEstacion);
             return l.id32("CerrarPedido", 5150);
         }),
     false,
     {{kStatus, "0"}},
     "el pedido está abierto en otra estación"},
    {"CerrarRechazadoYReintentado",
     soltandoAlRechazo({kAceptar, kAceptar}, [](Llamada& l) { return l.id32("CerrarPedido", 5150); }),
     true,
     {{kStatus, "3"}},
     "el pedido está abierto en otra estación"},
    {"CerrarConIdCero",
     con({}, {}, [](Llamada& l) { return l.id32("CerrarPedido", 0); }),
     false,
     {{kPedidos, "1"}},
     "No se encontró el pedido 0"},
    {"CobranzaDeUnPedidoQueNoExiste",
     con({}, {}, [](Llamada& l) { return l.id32("CobranzaPedido", 987654); }),
     false,
     {{kPedidos, "1"}},
     "No se encontró el pedido 987654"},
    {"CerrarConUnUsuarioQueNoExiste",
     con({kAceptar}, {},
         [](Llamada& l) {
             // No user has this id.
             l.usuario = 999;
             return l.id32("CerrarPedido", 5150);
         }),
     false,
     {{kStatus, "0"}},
     "No existe el usuario 999."},
    {"CerrarConUnAdministradorSinAcceso",
     con({kAceptar}, {},
         [](Llamada& l) {
             // Acceso 0 with Administrador 1: being an administrator must not get around the
             // access flag.
             l.sql("insert into Usuarios (id_usuario, Usuario, Nombre, Acceso, Administrador) values "
                   "(4, 'baja', 'Dado de Baja', 0, 1)");
             l.usuario = 4;
             return l.id32("CerrarPedido", 5150);
         }),
     false,
     {{kStatus, "0"}},
     "El usuario Dado de Baja (4) no tiene acceso al sistema."},
    {"SalidasDelPedido",
     con({kEsc}, {}, [](Llamada& l) { return l.id64("SalidasPedido", 5150); }),
     true,
     {{kEntregas, "0"}}},
    {"SalidasDeTodas", con({kEsc}, {}, [](Llamada& l) { return l.id64("SalidasPedido", 0); }), true, {}},
    {"SalidasDeUnPedidoQueNoExiste",
     con({kEsc}, {}, [](Llamada& l) { return l.id64("SalidasPedido", 999); }),
     false,
     {{kEntregas, "0"}},
     "No se encontró el pedido 999"},
    {"SalidasDeUnPedidoPasado2a32",
     con({kEsc}, {}, [](Llamada& l) { return l.id64("SalidasPedido", 4294967310LL); }),
     false,
     {{kEntregas, "0"}},
     "No se encontró el pedido 4294967310"},
    {"SalidasConUnUsuarioQueNoExiste",
     con({kEsc}, {},
         [](Llamada& l) {
             // Id 0 lists every order (SalidasDeTodas gives true), so here only the missing user
             // can make the call fail.
             l.usuario = 999;
             return l.id64("SalidasPedido", 0);
         }),
     false,
     {},
     "No existe el usuario 999."},
    {"ComisionesSinCambios",
     con({}, {}, [](Llamada& l) { return l.sinId("Comisiones"); }),
     true,
     {{kComision, "nulo"}}},
    {"ComisionesGuardadas",
     con({porcentaje("5")}, {}, [](Llamada& l) { return l.sinId("Comisiones"); }),
     true,
     {{kComision, "5"}}},
    // Refused, the user leaves: nothing is saved.
    {"ComisionesRechazadasYAbandonadas",
     con({porcentaje("5")}, {si()},
         [](Llamada& l) {
             // The trigger is never dropped, so the save is refused; si() answers the question
             // that follows with Sí.
             l.sql(kOtraEstacion);
             return l.sinId("Comisiones");
         }),
     false,
     {{kComision, "nulo"}},
     "Los cambios de las comisiones no se guardaron."},
    // Refused, back to the list (No, the default) and closed again once the row is free: saved.
    {"ComisionesRechazadasYReintentadas",
     soltandoAlRechazo({porcentaje("5")}, [](Llamada& l) { return l.sinId("Comisiones"); }),
     true,
     {{kComision, "5"}},
     "el pedido está abierto en otra estación"},
    {"AprobarUnEventoQueNoExiste",
     con({}, {}, [](Llamada& l) { return l.id64("AprobarCalendarioServicios", 987654); }),
     false,
     {},
     "No se encontró el evento 987654."},
    {"EventoNuevoCerradoSinEscribir",
     con({}, {}, [](Llamada& l) { return l.ref("EditarCalendarioServicios", 0); }),
     false,
     {{"select count(*) from calendario_servicios", "0"}}},
    {"ProduccionDelPedido",
     con({}, {}, [](Llamada& l) { return l.id32("VerPedidoProduccion", 5150); }),
     true,
     {}},
    {"ProduccionConIdCero",
     con({}, {}, [](Llamada& l) { return l.id32("VerPedidoProduccion", 0); }),
     false,
     {},
     "No se encontró el pedido 0"},
    {"IncidenciasConIdCero",
     con({}, {}, [](Llamada& l) { return l.id32("EditarPedidoIncidencias", 0); }),
     false,
     {{kPedidos, "1"}}},
    {"SalidasInternasCerradas", con({}, {}, [](Llamada& l) { return l.sinId("SalidasInternas"); }), true, {}},
    {"CrearOrdenesProduccion",
     con({}, {}, [](Llamada& l) { return l.sinId("CrearOrdenesProduccion"); }),
     false,
     {}},
};

class ResultadoExportacion : public ::testing::TestWithParam<Resultado> {};

TEST_P(ResultadoExportacion, TrueOnlyWhenCommitted)
{
    const Resultado& r = GetParam();
    // A fresh harness for each case, so no database, configuration folder or trigger carries over
    // from another case.
    ExportHarness host;
    Llamada l{host, host.databasePath()};
    pedidoDePrueba(l.path);
    std::unique_ptr<Guion> guion;
    // guion is set inside llamar and lives until the end of the test, so its recorded boxes are
    // read after the call; its destructor stops the watch.
    EXPECT_EQ(r.llamar(l, guion), r.esperado);
    for (const auto& [consulta, valor] : r.despues)
        EXPECT_EQ(l.sql(consulta), QString::fromUtf8(valor)) << consulta;
    // Every row builds its Guion through con or soltandoAlRechazo, so guion is set whenever caja
    // is.
    if (r.caja) {
        EXPECT_TRUE(guion->cajas().join('\n').contains(QString::fromUtf8(r.caja)))
            << guion->cajas().join(" | ").toStdString();
    }
}

// Rows are named by their nombre, so each one must be unique and a valid gtest identifier.
INSTANTIATE_TEST_SUITE_P(Exportaciones, ResultadoExportacion, ::testing::ValuesIn(kResultados),
                         [](const auto& i) { return std::string(i.param.nombre); });

} // namespace
