// The road from the workstation's configuration to an open database, through the export's frame and the
// sales data module: each broken configuration ends the call with one box that names its real cause.
#include "sales/data/dZarvek.h"
#include "sales/exports/CallFrame.h"
#include "tests/support/PermisosComoUsuario.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

namespace {

using zv::sales::EjecutarExportacion;
using zv::sales::Exportacion;

// Opening of the box for a failed connection; the configuration path and the system's message
// follow it.
const QString kConexion = QStringLiteral("Ocurrio un problema al conectarse a la base de datos (");

// If the open fails, the assertion returns from this function and nothing is written.
void escribir(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Points ZARVEK_CONFIG_DIR at a fresh temporary folder for its lifetime, then puts the earlier
// value back, or removes the variable when there was none.
class CarpetaConfiguracion {
public:
    // The earlier value is read before the variable is changed.
    CarpetaConfiguracion() : saved_(qgetenv("ZARVEK_CONFIG_DIR"))
    {
        qputenv("ZARVEK_CONFIG_DIR", QFile::encodeName(dir.path()));
    }
    ~CarpetaConfiguracion()
    {
        if (saved_.isNull())
            qunsetenv("ZARVEK_CONFIG_DIR");
        else
            qputenv("ZARVEK_CONFIG_DIR", saved_);
    }
    QString ruta(const char* nombre) const { return dir.filePath(QString::fromUtf8(nombre)); }
    QString ini() const { return ruta("config.ini"); }
    // config.ini with [DB] naming `base` as the SQLite file.
    void conBase(const QString& base) const
    {
        // An empty Servidor with Base set to a path names a local file; lines end in CRLF.
        escribir(ini(), "[DB]\r\nServidor=\r\nBase=" + QFile::encodeName(base) + "\r\n");
    }

    QTemporaryDir dir;

private:
    QByteArray saved_;
};

TEST(CallFrameConexion, EachBrokenConfigurationShowsOneBoxWithItsCause)
{
    // One real database, shared by the cases that need a working file.
    zv::test::TestDatabase db;
    struct Case {
        const char* what;
        // Lays the folder out; gives what the one box says, or nothing when the call goes on.
        std::function<QString(const CarpetaConfiguracion&)> preparar;
    };
    const Case cases[] = {
        {"a good configuration",
         [&](const CarpetaConfiguracion& c) {
             c.conBase(db.path());
             return QString();
         }},
        {"no config.ini",
         [](const CarpetaConfiguracion& c) {
             // Nothing is written, so config.ini is missing.
             return kConexion + c.ini() +
                    ")\n\nMensaje de error (sistema): \"No existe el archivo de "
                    "configuración " +
                    c.ini();
         }},
        {"config.ini without [DB]",
         [](const CarpetaConfiguracion& c) {
             escribir(c.ini(), "[Login]\r\nUsuario=admin\r\n");
             return "El archivo de configuración " + c.ini() + " no tiene la sección [DB]";
         }},
        {"an empty Base",
         [](const CarpetaConfiguracion& c) {
             escribir(c.ini(), "[DB]\r\nServidor=\r\nBase=\r\n");
             return QStringLiteral("no indica la base de datos: Servidor y Base están vacíos en [DB]");
         }},
        {"a file that is not there",
         [](const CarpetaConfiguracion& c) {
             c.conBase(c.ruta("falta.sqlite"));
             return "No existe el archivo de la base de datos " + c.ruta("falta.sqlite");
         }},
        {"a device",
         [](const CarpetaConfiguracion& c) {
             c.conBase("/dev/zero");
             return QStringLiteral("El archivo de la base de datos /dev/zero no es un archivo regular");
         }},
        {"a folder",
         [](const CarpetaConfiguracion& c) {
             c.conBase(c.dir.path());
             return c.dir.path() + " es una carpeta; la base de datos debe ser un archivo";
         }},
        {"a file that is not SQLite",
         [](const CarpetaConfiguracion& c) {
             escribir(c.ruta("notas.sqlite"), "Pedidos pendientes de marzo\n");
             c.conBase(c.ruta("notas.sqlite"));
             return "El archivo " + c.ruta("notas.sqlite") + " no es una base de datos SQLite";
         }},
        {"a database without the ERP's tables",
         [](const CarpetaConfiguracion& c) {
             // A zero-length file, which has none of the tables.
             escribir(c.ruta("vacia.sqlite"), {});
             c.conBase(c.ruta("vacia.sqlite"));
             return "La base de datos " + c.ruta("vacia.sqlite") + " no tiene las tablas del ERP";
         }},
        {"a read-only database",
         [&](const CarpetaConfiguracion& c) {
             // A copy of the test database with every write permission removed.
             QFile::copy(db.path(), c.ruta("erp.sqlite"));
             QFile::setPermissions(c.ruta("erp.sqlite"),
                                   QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
             c.conBase(c.ruta("erp.sqlite"));
             return "La base de datos " + c.ruta("erp.sqlite") +
                    " es de sólo lectura para este usuario: el módulo no puede guardar en ella";
         }},
        {"a password that does not decipher",
         [](const CarpetaConfiguracion& c) {
             // The Clave value does not decipher, and the check at the end makes sure it never
             // appears in the box.
             escribir(c.ini(), "[DB]\r\nDriver=SQLServer\r\nServidor=srv01\r\nBase=ERP\r\nUsuario=sa\r\n"
                               "Clave=c2VjcmV0YS1lbi1lbC1jbGFybw==\r\n");
             return "La contraseña de la clave Clave de la sección [DB] en \"" + c.ini() + "\"";
         }},
        {"config.ini behind a folder this user may not enter",
         [](const CarpetaConfiguracion& c) {
             c.conBase(c.ruta("erp.sqlite"));
             // Without the execute bit the folder can't be entered, so config.ini can't be read
             // even though it exists.
             QFile::setPermissions(c.dir.path(), QFile::ReadOwner | QFile::WriteOwner);
             return "No se pudo leer el archivo de configuración \"" + c.ini() + "\"";
         }},
        {"config.ini a named pipe",
         [](const CarpetaConfiguracion& c) {
             ::mkfifo(QFile::encodeName(c.ini()).constData(), 0600);
             return "El archivo de configuración \"" + c.ini() + "\" no es un archivo regular";
         }},
        {"a database list without the current entry",
         [&](const CarpetaConfiguracion& c) {
             // Multibase=1 sends the look-up to bases.ini, where Actual names the section to open.
             escribir(c.ini(), "[Bases]\r\nMultibase=1\r\nActual=Sucursal\r\n");
             escribir(c.ruta("bases.ini"),
                      "[Matriz]\r\nServidor=\r\nBase=" + QFile::encodeName(db.path()) + "\r\n");
             return "El archivo de configuración " + c.ruta("bases.ini") + " no tiene la sección [Sucursal]";
         }},
        {"a database list with no current entry",
         [&](const CarpetaConfiguracion& c) {
             escribir(c.ini(), "[Bases]\r\nMultibase=1\r\nActual=\r\n");
             escribir(c.ruta("bases.ini"),
                      "[Matriz]\r\nServidor=\r\nBase=" + QFile::encodeName(db.path()) + "\r\n");
             return "El archivo de configuración " + c.ini() + " no indica cuál base de datos de " +
                    c.ruta("bases.ini") + " se abre: Actual está vacío en [Bases]";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, so files and permissions from one case never reach the
        // next.
        CarpetaConfiguracion carpeta;
        const QString says = c.preparar(carpeta);
        // Created after preparar, so only boxes raised by the call are recorded.
        zv::test::RecordingPresenter cajas;
        bool abierta = false;
        Exportacion<TdmZarvek> e;
        e.textoError = QStringLiteral("Error al cerrar el pedido");
        // Records whether the module's main connection is open when the export reaches this step;
        // the flag stays false if the step is never reached.
        e.abrir = [&](TdmZarvek& dm) { abierta = dm.fdcMain().isOpen(); };
        {
            zv::test::Watchdog vigia(c.what);
            zv::test::PermisosComoUsuario comoUsuario;
            // The call returns false in every case, the good configuration included.
            EXPECT_FALSE(EjecutarExportacion(0, 1, e));
        }
        EXPECT_EQ(abierta, says.isEmpty());
        if (says.isEmpty()) {
            // The streamed message is built only when the check fails, that is when the list is
            // non-empty, so front() is only called on a non-empty list.
            EXPECT_TRUE(cajas.shown.empty()) << cajas.shown.front().text.toStdString();
            continue;
        }
        ASSERT_EQ(cajas.shown.size(), 1u);
        const QString& text = cajas.shown[0].text;
        // The box may hold more text around the cause, so only containment is required.
        EXPECT_TRUE(text.contains(says)) << text.toStdString();
        // The Clave value itself must never be shown.
        EXPECT_FALSE(text.contains("c2VjcmV0YS1lbi1lbC1jbGFybw")) << text.toStdString();
    }
}

} // namespace
