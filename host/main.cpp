// zarvek-host: loads libZarvek.so from its own folder and calls its exports, as the ERP does.
#include "db/Schema.h"
#include "foundation/Kavro.Crypt.h"
#include "host/ModuloZarvek.h"
#include "host/SondaPruebas.h"
#include "host/VentanaHost.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace {

// Exit codes of a one-shot call are 0 when the export returned true and 1 when it returned false.
// Code 2 means nothing was called or a maintenance step failed; --lista and --crear-base end with
// 0 on success.
constexpr int SalidaVerdadero = 0;
constexpr int SalidaFalso = 1;
constexpr int SalidaRechazo = 2;

// Writes the reason to standard error and yields the refusal code, so callers can simply write
// return rechazar(...).
int rechazar(const QString& texto)
{
    QTextStream(stderr) << "zarvek-host: " << texto << Qt::endl;
    return SalidaRechazo;
}

// Listing the exports, creating a database and the help need no screen: they run without a display.
bool sinPantalla(int argc, char** argv)
{
    // Scans argv by hand because the parser needs an application object first. An option counts in
    // its bare form or in the --opcion=valor form, and nothing after -- is looked at.
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--")
            break;
        for (const char* opcion :
             {"--lista", "--crear-base", "--cifrar-clave", "-h", "--help", "--help-all", "-?"})
            if (a == opcion || a.startsWith(QByteArray(opcion) + '='))
                return true;
    }
    return false;
}

// One line of standard input; typed on a terminal it is not shown.
QString leerClave()
{
    // Echo is turned off only when input is a terminal whose settings could be read; piped input
    // is read as it comes.
    const bool terminal = ::isatty(STDIN_FILENO);
    termios antes{};
    if (terminal && ::tcgetattr(STDIN_FILENO, &antes) == 0) {
        termios oculto = antes;
        oculto.c_lflag &= ~tcflag_t(ECHO);
        std::cerr << "Contraseña: " << std::flush;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &oculto);
    }
    std::string linea;
    std::getline(std::cin, linea);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
        std::cerr << std::endl;
    }
    // Drops a trailing carriage return, so a line ending in \r\n yields the same password as one
    // ending in \n.
    if (!linea.empty() && linea.back() == '\r')
        linea.pop_back();
    return QString::fromStdString(linea);
}

// Enciphers a password for the INI files (the mail settings' Correo\Clave, [DB] Clave) as the module
// deciphers it: with libKavroCrypt.so beside the host and the key of KAVROCRYPT_KEY.
int cifrarClave()
{
    const QString clave = leerClave();
    if (clave.isEmpty())
        return rechazar(QStringLiteral("no se escribió ninguna contraseña"));
    if (qEnvironmentVariableIsEmpty("KAVROCRYPT_KEY"))
        QTextStream(stderr) << "zarvek-host: aviso: KAVROCRYPT_KEY no está definida; se cifra con la clave "
                               "incorporada, que no protege la contraseña"
                            << Qt::endl;
    // Any std::exception from the cipher becomes a message and exit code 2, and nothing is written
    // to standard output.
    try {
        QTextStream(stdout) << TKavroCrypt::Encrypt(clave) << Qt::endl;
    } catch (const std::exception& e) {
        return rechazar(QString::fromUtf8(e.what()));
    }
    return SalidaVerdadero;
}

} // namespace

int main(int argc, char** argv)
{
    // A display-less run gets a QCoreApplication because a QApplication needs a connection to the
    // display. The choice must be made before QCommandLineParser can run.
    const std::unique_ptr<QCoreApplication> aplicacion(
        sinPantalla(argc, argv) ? new QCoreApplication(argc, argv) : new QApplication(argc, argv));
    QCoreApplication& app = *aplicacion;
    QCoreApplication::setApplicationName(QStringLiteral("zarvek-host"));
    // The test probe starts only in windowed mode, since it answers questions about windows.
    if (qobject_cast<QApplication*>(&app)) {
        QApplication::setApplicationDisplayName(QStringLiteral("Zarvek"));
        SondaPruebas::iniciarSiSePide(&app);
    }

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Anfitrión del módulo de ventas Zarvek. Sin argumentos abre la ventana principal; con el nombre de "
        "una "
        "función (o --ordinal) la llama y termina: código 0 si devolvió verdadero, 1 si devolvió falso, 2 si "
        "no pudo llamarla."));
    p.addHelpOption();
    p.addPositionalArgument(QStringLiteral("funcion"), QStringLiteral("Función exportada que se llama."));
    const QCommandLineOption ordinal(QStringLiteral("ordinal"),
                                     QStringLiteral("Llama la función por su ordinal."), QStringLiteral("N"));
    const QCommandLineOption usuario(QStringLiteral("usuario"),
                                     QStringLiteral("Id del usuario (1 si se omite)."), QStringLiteral("ID"),
                                     QStringLiteral("1"));
    const QCommandLineOption id(QStringLiteral("id"), QStringLiteral("Id del registro (0 si se omite)."),
                                QStringLiteral("ID"), QStringLiteral("0"));
    const QCommandLineOption lista(QStringLiteral("lista"),
                                   QStringLiteral("Lista las funciones exportadas."));
    const QCommandLineOption crearBase(
        QStringLiteral("crear-base"),
        QStringLiteral("Crea una base de datos SQLite nueva en RUTA y termina."), QStringLiteral("RUTA"));
    const QCommandLineOption demo(
        QStringLiteral("demo"),
        QStringLiteral("Con --crear-base: agrega datos de demostración para N pedidos."),
        QStringLiteral("N"));
    const QCommandLineOption cifrar(
        QStringLiteral("cifrar-clave"),
        QStringLiteral("Lee una contraseña de la entrada (sin mostrarla) y escribe su texto cifrado para "
                       "los archivos de configuración, con la llave de KAVROCRYPT_KEY."));
    p.addOptions({ordinal, usuario, id, lista, crearBase, demo, cifrar});
    // process handles --help itself and ends the program on an unknown option or a missing value,
    // before any of the branches below.
    p.process(app);

    // --cifrar-clave wins over every other option and runs before the module is loaded.
    if (p.isSet(cifrar))
        return cifrarClave();

    if (p.isSet(crearBase)) {
        bool ok = true;
        // --demo is read only here. For example, --demo abc or --demo -3 is refused, and with no
        // --demo the base is created empty.
        const int pedidos = p.isSet(demo) ? p.value(demo).toInt(&ok) : 0;
        if (!ok || pedidos < 0)
            return rechazar(QStringLiteral("--demo espera un número de pedidos"));
        try {
            // A failed creation removes nothing; only a failed demo fill deletes the base and its
            // SQLite -wal and -shm files.
            zv::db::createDatabase(p.value(crearBase));
        } catch (const std::exception& e) {
            return rechazar(QString::fromUtf8(e.what()));
        }
        try {
            if (pedidos > 0)
                zv::db::fillDemoData(p.value(crearBase), pedidos);
        } catch (const std::exception& e) {
            // A half-filled demo base would be taken as ready on the next run.
            for (const char* suffix : {"", "-wal", "-shm"})
                QFile::remove(p.value(crearBase) + QLatin1String(suffix));
            return rechazar(QString::fromUtf8(e.what()));
        }
        QTextStream(stdout) << "Base creada: " << p.value(crearBase) << Qt::endl;
        return SalidaVerdadero;
    }
    // An option given without the one it goes with is refused, never taken as "open the window".
    if (p.isSet(demo))
        return rechazar(QStringLiteral("--demo va con --crear-base"));

    std::unique_ptr<ModuloZarvek> modulo;
    try {
        // The module is looked for in the executable's own folder, not the working directory, and
        // any load failure ends with code 2.
        modulo = std::make_unique<ModuloZarvek>(QCoreApplication::applicationDirPath());
    } catch (const std::exception& e) {
        return rechazar(QString::fromUtf8(e.what()));
    }

    // Listing needs the module loaded but no window, matching its entry in sinPantalla.
    if (p.isSet(lista)) {
        QTextStream out(stdout);
        for (const ZvExport& e : modulo->exports())
            out << e.ordinal << '\t' << e.nombre << '\t' << ModuloZarvek::argumentoTexto(e.argumento)
                << Qt::endl;
        return SalidaVerdadero;
    }

    // The window is built even for a one-shot call, because llamar hands the module this window's
    // id.
    VentanaHost ventana(*modulo);
    const QStringList args = p.positionalArguments();
    if (args.isEmpty() && !p.isSet(ordinal)) {
        // isSet is true only for options given on the command line, so the default values of
        // --usuario and --id never trigger this refusal.
        if (p.isSet(usuario) || p.isSet(id))
            return rechazar(
                QStringLiteral("--usuario y --id van con una función, por su nombre o con --ordinal"));
        ventana.show();
        return QApplication::exec();
    }
    if (args.size() > 1)
        return rechazar(QStringLiteral("se espera una sola función"));

    std::optional<ZvExport> e;
    // With both --ordinal and a name, the two must name the same export: --ordinal 3 Foo is
    // refused when ordinal 3 is another function.
    if (p.isSet(ordinal)) {
        bool ok = false;
        const int n = p.value(ordinal).toInt(&ok);
        if (!ok)
            return rechazar(QStringLiteral("el ordinal \"%1\" no es un número").arg(p.value(ordinal)));
        e = modulo->porOrdinal(n);
        if (!e)
            return rechazar(QStringLiteral("no hay una función con el ordinal %1").arg(n));
        if (!args.isEmpty() && args.first() != QLatin1String(e->nombre))
            return rechazar(QStringLiteral("el ordinal %1 es %2, no %3").arg(n).arg(e->nombre, args.first()));
    } else {
        e = modulo->porNombre(args.first());
        if (!e)
            return rechazar(QStringLiteral("el módulo no exporta la función \"%1\"").arg(args.first()));
    }

    bool okUsuario = false;
    bool okId = false;
    // The user is parsed as 64-bit and then range-checked, so 3000000000 is refused instead of
    // wrapping in the qint32 cast below.
    const qint64 valorUsuario = p.value(usuario).toLongLong(&okUsuario);
    const qint64 valorId = p.value(id).toLongLong(&okId);
    if (!okUsuario || valorUsuario < std::numeric_limits<qint32>::min() ||
        valorUsuario > std::numeric_limits<qint32>::max())
        return rechazar(QStringLiteral("--usuario espera un entero de 32 bits"));
    if (!okId)
        return rechazar(QStringLiteral("--id espera un entero"));

    // A non-empty text from idRechazado refuses the id for this export before anything is shown or
    // called.
    if (const QString rechazo = ModuloZarvek::idRechazado(*e, valorId); !rechazo.isEmpty())
        return rechazar(rechazo);
    // In one-shot mode the window is shown but no event loop runs here, and the process ends as
    // soon as llamar returns.
    ventana.show();
    const auto r = ventana.llamar(*e, static_cast<qint32>(valorUsuario), valorId);
    QTextStream out(stdout);
    out << e->nombre << ": " << (r.flag ? "verdadero" : "falso");
    if (r.idDevuelto)
        out << " id=" << *r.idDevuelto;
    out << Qt::endl;
    // The exit code follows only the returned flag. A returned id, when present, is printed as
    // id=N on the same line.
    return r.flag ? SalidaVerdadero : SalidaFalso;
}
