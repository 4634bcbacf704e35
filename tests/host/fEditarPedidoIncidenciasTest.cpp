// The incidents of an order through the host (ordinal 3): the three texts typed and saved, the
// read-only viewer without the right, the folder built from the setting and the order's UID, and files
// uploaded through the shown file dialog.
#include "tests/host/AccionesPedido.h"
#include "tests/host/ControlesValores.h"
#include "tests/support/Capturas.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>

namespace zv::test::acciones {
namespace {

const char* const kDialogo = "TfrmEditarPedidoIncidencias";
const char* const kUID = "{6A0C1B2E-0000-4000-8000-000000005150}";
const char* const kTextoError = "Error el editar las entregas: ";
// The role the screen sets on a file's item once its thumbnail is drawn.
constexpr int kRolMiniaturaLista = Qt::UserRole + 1;

// A seller without administration rights, with or without the incidents right.
enum class Usuario { Administrador = 1, ConPermiso = 2, SinPermiso = 3 };

void usuarios(const QString& path)
{
    ejecutar(path,
             "insert into Usuarios (id_usuario, Usuario, Nombre, Administrador, Acceso, Vendedor) values "
             "(2, 'ana', 'Ana', 0, 1, 1), (3, 'beto', 'Beto', 0, 1, 1)");
    ejecutar(path, "insert into Usuarios_Permisos (id_usuario, Categoria, Opcion, Permiso) values "
                   "(2, 'Pedidos', 'Incidencias_Editar', 1), (3, 'Pedidos', 'Incidencias_Editar', 0)");
}

QString raizDe(const QString& path)
{
    return ejecutar(path,
                    "select Valor from config where Categoria = 'Pedidos' and Clave = 'Ruta Incidencias'");
}

QByteArray leer(const QString& archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sin archivo>");
}

void escribir(const QString& archivo, const QByteArray& datos)
{
    QDir().mkpath(QFileInfo(archivo).absolutePath());
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << archivo.toStdString();
    f.write(datos);
}

QByteArray png(QColor color, QSize tamano = QSize(40, 30))
{
    QImage imagen(tamano, QImage::Format_RGB32);
    imagen.fill(color);
    QByteArray datos;
    QBuffer b(&datos);
    b.open(QIODevice::WriteOnly);
    imagen.save(&b, "PNG");
    return datos;
}

void pdf(const QString& archivo)
{
    QPdfWriter w(archivo);
    QPainter p(&w);
    p.fillRect(QRect(0, 0, w.width(), w.height() / 2), Qt::darkBlue);
}

QStringList archivosEn(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

template <typename T> T* control(QWidget* w, const char* nombre)
{
    auto* c = w->findChild<T*>(QString::fromLatin1(nombre));
    EXPECT_NE(c, nullptr) << nombre;
    return c;
}

// Calls the export found under ordinal 3 as `usuario`, with `accion` run on the shown screen.
bool llamarComo(ExportHarness& host, Usuario usuario, qint32 id, std::function<void(QWidget*)> accion,
                bool* mostrado = nullptr)
{
    return acciones::llamarComo(porOrdinal(host, 3, "EditarPedidoIncidencias"), host, qint32(usuario), id,
                                kDialogo, std::move(accion), mostrado);
}

// Records and answers with its default button every message box shown while it lives.
class Cajas {
public:
    Cajas()
    {
        *paso_ = [textos = textos_, paso = std::weak_ptr(paso_)] {
            if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                caja && caja->isVisible()) {
                *textos << caja->text();
                QTest::keyClick(caja, Qt::Key_Return);
            }
            QTimer::singleShot(5, [paso] {
                if (auto p = paso.lock(); p && *p)
                    (*p)();
            });
        };
        QTimer::singleShot(0, [paso = std::weak_ptr(paso_)] {
            if (auto p = paso.lock(); p && *p)
                (*p)();
        });
    }
    ~Cajas() { *paso_ = nullptr; }
    QStringList textos() const { return *textos_; }

private:
    std::shared_ptr<QStringList> textos_ = std::make_shared<QStringList>();
    std::shared_ptr<std::function<void()>> paso_ = std::make_shared<std::function<void()>>();
};

// What the caller of the export sees when it refuses before the screen: the texts of its boxes.
QStringList llamarRechazado(ExportHarness& host, qint32 id, bool* resultado)
{
    AccionFn f = porOrdinal(host, 3, "EditarPedidoIncidencias");
    Cajas cajas;
    *resultado = f && f(host.window(), 1, id);
    QStringList textos = cajas.textos();
    textos.removeIf([](const QString& t) { return t.contains("tipos de pedidos"); });
    return textos;
}

// Presses the upload button with Enter (the focused button, not the screen's default), types `ruta` into the
// shown file dialog and opens it. `antesDeAbrir` runs just before the dialog is confirmed. Returns the texts
// of the boxes the upload showed, each answered with its default button.
QStringList subir(QWidget* w, const QString& ruta, std::function<void()> antesDeAbrir = {})
{
    bool dialogoVisto = false;
    cuandoAparezca(porNombre("fsvSubir"), [&](QWidget* d) {
        dialogoVisto = true;
        auto* dialogo = qobject_cast<QFileDialog*>(d);
        EXPECT_NE(dialogo, nullptr);
        if (dialogo) {
            EXPECT_EQ(dialogo->windowTitle(), "Subir imagenes");
            EXPECT_EQ(dialogo->acceptMode(), QFileDialog::AcceptOpen);
            EXPECT_EQ(dialogo->fileMode(), QFileDialog::ExistingFile);
            EXPECT_EQ(dialogo->nameFilters(),
                      QStringList({"Imagen JPG (*.jpg)", "Imagen PNG (*.png)", "Documento PDF (*.pdf)"}));
        }
        escribirEn(d, "fileNameEdit", ruta);
        if (antesDeAbrir)
            antesDeAbrir();
        QPointer<QWidget> vivo(d);
        // A first Enter may only close the name completion.
        for (int i = 0; i < 3 && vivo && vivo->isVisible(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(!vivo || !vivo->isVisible()) << "el diálogo sigue abierto";
    });
    auto* cargar = control<QPushButton>(w, "btnCargar");
    if (!cargar)
        return {};
    cargar->setFocus(Qt::TabFocusReason);
    Cajas cajas;
    QTest::keyClick(cargar, Qt::Key_Return);
    EXPECT_TRUE(dialogoVisto);
    w->activateWindow();
    [&] { QTRY_VERIFY(w->isAncestorOf(QApplication::focusWidget())); }();
    return cajas.textos();
}

QStringList nombresEnLista(QWidget* w)
{
    QStringList nombres;
    auto* lista = control<QListView>(w, "slvFotos");
    for (int i = 0; lista && i < lista->model()->rowCount(); ++i)
        nombres << lista->model()->index(i, 0).data().toString();
    return nombres;
}

// How many of the list's files have their thumbnail drawn.
int miniaturasListas(QWidget* w)
{
    auto* lista = control<QListView>(w, "slvFotos");
    int n = 0;
    for (int i = 0; lista && i < lista->model()->rowCount(); ++i)
        n += lista->model()->index(i, 0).data(kRolMiniaturaLista).toBool();
    return n;
}

class Incidencias : public ::testing::Test {
protected:
    void SetUp() override
    {
        id = pedidoDePrueba(path());
        usuarios(path());
        // The seeded root lies beside the program's template database, shared by every test.
        ejecutar(path(), QStringLiteral("update config set Valor = '%1' where Categoria = 'Pedidos' and "
                                        "Clave = 'Ruta Incidencias'")
                             .arg(datos.filePath("Incidencias")));
        carpeta = raizDe(path()) + "/" + kUID;
    }
    const QString& path() const { return host.databasePath(); }

    ExportHarness host;
    QTemporaryDir datos;
    qint64 id = 0;
    QString carpeta;
    QTemporaryDir fuera; // where the user's own files are
};

// Typed by keys from the first field to the accept button: exactly the three columns change, and the
// order's folder exists below the configured root, named by its UID.
TEST_F(Incidencias, TheThreeTextsAreTypedAndSaved)
{
    const auto antes = filaPedido(path(), id);
    bool mostrado = false;
    EXPECT_TRUE(llamarComo(
        host, Usuario::ConPermiso, qint32(id),
        [&](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), "Editar garantia, fallas y reparaciones");
            escribirEn(w, "dmmIncidencias", QStringLiteral("Pantalla rota al recibir"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget()->objectName(), "dseNumeroIncidencias");
            borrarTodo();
            teclear("3");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget()->objectName(), "dmmResoluciones");
            teclear(QStringLiteral("Cambio de pantalla en garantía"));
            for (const char* siguiente : {"slvFotos", "btnCargar", "btnAceptar"}) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                EXPECT_EQ(QApplication::focusWidget()->objectName(), siguiente);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        },
        &mostrado));
    EXPECT_TRUE(mostrado);
    const auto despues = filaPedido(path(), id);
    EXPECT_EQ(cambiadas(antes, despues), QStringList({"Incidencias", "Numero_Incidencias", "Resoluciones"}));
    EXPECT_EQ(despues["Incidencias"].toString(), "Pantalla rota al recibir");
    EXPECT_EQ(despues["Numero_Incidencias"].toInt(), 3);
    EXPECT_EQ(despues["Resoluciones"].toString(), QStringLiteral("Cambio de pantalla en garantía"));
    EXPECT_TRUE(QFileInfo(carpeta).isDir()) << carpeta.toStdString();
}

// A save the server refuses (another workstation changed the same text meanwhile, or the server refused
// the write for a while) shows why under the export's text, then the screen again on what was typed:
// leaving it then writes nothing and says false, and once the cause is gone Aceptar saves what was typed.
TEST_F(Incidencias, ARefusedSaveShowsWhyAndTheScreenAgainOnWhatWasTyped)
{
    const struct {
        const char* caso;
        bool otroUsuario;
        bool reintentar;
    } casos[] = {{"another user's change", true, false}, {"a refusal that goes away", false, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ejecutar(path(),
                 QStringLiteral("update Pedidos set Incidencias = 'antes' where id_pedido = %1").arg(id));
        ejecutar(path(), "drop trigger if exists bloqueo");
        if (!c.otroUsuario)
            ejecutar(path(), "create trigger bloqueo before update on Pedidos begin "
                             "select raise(abort, 'pedido bloqueado por otra estación'); end");
        Cajas cajas;
        QString otraVez;
        const auto aceptar = [](QWidget* w) {
            control<QWidget>(w, "btnAceptar")->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
        const bool r = llamarComo(host, Usuario::ConPermiso, qint32(id), [&](QWidget* w) {
            if (c.otroUsuario)
                ejecutar(path(),
                         QStringLiteral("update Pedidos set Incidencias = 'del otro' where id_pedido = %1")
                             .arg(id));
            escribirEn(w, "dmmIncidencias", "");
            borrarTodo();
            teclear("mi cambio");
            cuandoAparezca(
                [&](QWidget* m) { return m->objectName() == kDialogo && !cajas.textos().isEmpty(); },
                [&](QWidget* otra) {
                    otraVez = control<QPlainTextEdit>(otra, "dmmIncidencias")->toPlainText();
                    if (!c.reintentar) {
                        QTest::keyClick(otra, Qt::Key_Escape);
                        return;
                    }
                    ejecutar(path(), "drop trigger bloqueo");
                    aceptar(otra);
                });
            aceptar(w);
        });
        EXPECT_EQ(r, c.reintentar);
        EXPECT_EQ(otraVez, "mi cambio") << "what was typed is shown again";
        QStringList textos = cajas.textos();
        textos.removeIf([](const QString& t) { return t.contains("tipos de pedidos"); });
        ASSERT_EQ(textos.size(), 1);
        EXPECT_TRUE(textos[0].startsWith(kTextoError)) << textos[0].toStdString();
        EXPECT_GT(textos[0].size(), qsizetype(strlen(kTextoError)) + 4) << "sin la razón";
        EXPECT_EQ(filaPedido(path(), id)["Incidencias"].toString(), c.reintentar ? "mi cambio" : "del otro");
    }
}

TEST_F(Incidencias, EscapeClosesAndWritesNothing)
{
    const QByteArray antes = huella(path());
    EXPECT_FALSE(llamarComo(host, Usuario::Administrador, qint32(id), [](QWidget* w) {
        escribirEn(w, "dmmIncidencias", "no se guarda");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!w->isVisible());
    }));
    EXPECT_EQ(huella(path()), antes);
}

// Without the right the screen is a viewer: nothing typed reaches the fields, neither upload nor accept
// can be pressed, and Cancelar still closes. With it (or as an administrator) everything is open.
TEST_F(Incidencias, TheRightOpensTheFieldsUploadAndAccept)
{
    escribir(carpeta + "/foto.png", png(Qt::red));
    const struct {
        Usuario usuario;
        bool permiso;
    } casos[] = {{Usuario::Administrador, true}, {Usuario::ConPermiso, true}, {Usuario::SinPermiso, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.usuario));
        const QByteArray antes = huella(path());
        EXPECT_FALSE(llamarComo(host, c.usuario, qint32(id), [&](QWidget* w) {
            for (const char* memo : {"dmmIncidencias", "dmmResoluciones"})
                EXPECT_EQ(control<QPlainTextEdit>(w, memo)->isReadOnly(), !c.permiso) << memo;
            EXPECT_EQ(control<QSpinBox>(w, "dseNumeroIncidencias")->isReadOnly(), !c.permiso);
            EXPECT_EQ(control<QPushButton>(w, "btnCargar")->isEnabled(), c.permiso);
            EXPECT_EQ(control<QPushButton>(w, "btnAceptar")->isEnabled(), c.permiso);
            // The files are shown either way.
            EXPECT_EQ(nombresEnLista(w), QStringList{"foto.png"});
            if (!c.permiso) {
                escribirEn(w, "dmmIncidencias", "x");
                EXPECT_TRUE(control<QPlainTextEdit>(w, "dmmIncidencias")->toPlainText().isEmpty());
                // Enter finds the default button disabled and does not accept.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                EXPECT_TRUE(w->isVisible());
            }
            QTest::mouseClick(control<QPushButton>(w, "btnCancelar"), Qt::LeftButton);
            QTRY_VERIFY(!w->isVisible());
        }));
        EXPECT_EQ(huella(path()), antes);
    }
}

// A right withdrawn while the screen is open: the export saves nothing and says false, and an upload
// chosen after that copies nothing.
TEST_F(Incidencias, ARightWithdrawnWhileOpenWritesAndCopiesNothing)
{
    escribir(fuera.filePath("nueva.jpg"), png(Qt::green));
    const QByteArray antes = huella(path());
    EXPECT_FALSE(llamarComo(host, Usuario::ConPermiso, qint32(id), [&](QWidget* w) {
        escribirEn(w, "dmmIncidencias", "escrito antes de perder el permiso");
        ejecutar(path(), "update Usuarios_Permisos set Permiso = 0 where id_usuario = 2");
        const QStringList cajas = subir(w, fuera.filePath("nueva.jpg"));
        ASSERT_EQ(cajas.size(), 1);
        EXPECT_TRUE(cajas[0].contains("No tiene permiso")) << cajas[0].toStdString();
        EXPECT_FALSE(control<QPushButton>(w, "btnCargar")->isEnabled());
        control<QWidget>(w, "btnAceptar")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }));
    EXPECT_EQ(archivosEn(carpeta), QStringList{});
    EXPECT_EQ(huella(path()), antes);
}

// Uploads through the shown dialog. The list follows the folder; a same-named file is replaced
// without a question; the folder's own file chosen again stays as it is; a file that is no image or
// PDF is refused even when its name is typed past the filter.
TEST_F(Incidencias, UploadsCopyUnderTheFilesOwnName)
{
    const QByteArray viejo = png(Qt::red), nuevo = png(Qt::blue, QSize(60, 20));
    escribir(carpeta + "/camion.png", viejo);
    escribir(fuera.filePath("camion.png"), nuevo);
    escribir(fuera.filePath("Rayon Puerta.JPG"), png(Qt::yellow));
    escribir(fuera.filePath("notas.txt"), "texto");
    pdf(fuera.filePath("dictamen.pdf"));
    const QByteArray pdfDatos = leer(fuera.filePath("dictamen.pdf"));

    EXPECT_FALSE(llamarComo(host, Usuario::ConPermiso, qint32(id), [&](QWidget* w) {
        EXPECT_EQ(nombresEnLista(w), QStringList{"camion.png"});

        EXPECT_EQ(subir(w, fuera.filePath("Rayon Puerta.JPG")), QStringList{});
        EXPECT_EQ(leer(carpeta + "/Rayon Puerta.JPG"), png(Qt::yellow));
        EXPECT_EQ(control<QListView>(w, "slvFotos")->currentIndex().data().toString(), "Rayon Puerta.JPG")
            << "the upload is shown selected";

        EXPECT_EQ(subir(w, fuera.filePath("dictamen.pdf")), QStringList{});
        EXPECT_EQ(leer(carpeta + "/dictamen.pdf"), pdfDatos);

        EXPECT_EQ(subir(w, fuera.filePath("camion.png")), QStringList{}) << "sin pregunta";
        EXPECT_EQ(leer(carpeta + "/camion.png"), nuevo);

        EXPECT_EQ(subir(w, carpeta + "/camion.png"), QStringList{});
        EXPECT_EQ(leer(carpeta + "/camion.png"), nuevo);

        const QStringList cajas = subir(w, fuera.filePath("notas.txt"));
        ASSERT_EQ(cajas.size(), 1);
        EXPECT_TRUE(cajas[0].contains("JPG o PNG y documentos PDF")) << cajas[0].toStdString();

        // A pipe waits for a writer that never comes: it is refused at once, by what it is.
        ASSERT_EQ(mkfifo(QFile::encodeName(fuera.filePath("tubo.jpg")).constData(), 0600), 0);
        {
            zv::test::Watchdog vigia("uploading a named pipe");
            const QStringList tubo = subir(w, fuera.filePath("tubo.jpg"));
            ASSERT_EQ(tubo.size(), 1);
            EXPECT_TRUE(tubo[0].contains("\"" + fuera.filePath("tubo.jpg") + "\" no es un archivo regular"))
                << tubo[0].toStdString();
        }

        EXPECT_EQ(nombresEnLista(w), QStringList({"camion.png", "dictamen.pdf", "Rayon Puerta.JPG"}));
        capturar(w, "fEditarPedidoIncidencias-subidos");
        Cajas alSalir;
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_EQ(alSalir.textos(),
                  QStringList{"Los archivos subidos ya están en la carpeta de incidencias del pedido y se "
                              "quedan ahí:\n\nRayon Puerta.JPG\ndictamen.pdf\ncamion.png"});
    }));
    EXPECT_EQ(archivosEn(carpeta), QStringList({"Rayon Puerta.JPG", "camion.png", "dictamen.pdf"}));
}

// Cancelar after an upload says that the file stays, since it is already in the folder; what was typed is
// not saved. Without an upload, or with one cancelled, Cancelar closes without a word.
TEST_F(Incidencias, CancelarAfterAnUploadSaysTheFileStays)
{
    escribir(fuera.filePath("golpe.png"), png(Qt::red));
    const struct {
        const char* caso;
        bool subir;
        QStringList cajas;
    } casos[] = {
        {"with an upload",
         true,
         {QStringLiteral("El archivo \"golpe.png\" ya se subió y se queda en la carpeta de incidencias del "
                         "pedido.")}},
        {"without one", false, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QDir(carpeta).removeRecursively();
        const QByteArray antes = huella(path());
        QStringList textos;
        EXPECT_FALSE(llamarComo(host, Usuario::ConPermiso, qint32(id), [&](QWidget* w) {
            escribirEn(w, "dmmIncidencias", "no se guarda");
            if (c.subir) {
                EXPECT_EQ(subir(w, fuera.filePath("golpe.png")), QStringList{});
            }
            Cajas cajas;
            QTest::mouseClick(control<QPushButton>(w, "btnCancelar"), Qt::LeftButton);
            QTRY_VERIFY(!w->isVisible());
            textos = cajas.textos();
        }));
        EXPECT_EQ(textos, c.cajas);
        EXPECT_EQ(archivosEn(carpeta), c.subir ? QStringList{"golpe.png"} : QStringList{});
        EXPECT_EQ(huella(path()), antes);
    }
}

// A copy that fails half-way (the file grows past what the system allows this process) shows why,
// leaves the old file of that name whole and leaves no part of the new one behind.
TEST_F(Incidencias, AFailedCopyLeavesTheOldFileWhole)
{
    const QByteArray viejo = png(Qt::red);
    escribir(carpeta + "/grande.png", viejo);
    QByteArray grande = png(Qt::blue);
    grande += QByteArray(512 * 1024, 'x');
    escribir(fuera.filePath("grande.png"), grande);

    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    const auto anterior = std::signal(SIGXFSZ, SIG_IGN);
    EXPECT_FALSE(llamarComo(host, Usuario::Administrador, qint32(id), [&](QWidget* w) {
        const QStringList cajas = subir(w, fuera.filePath("grande.png"), [&original] {
            rlimit limite{64 * 1024, original.rlim_max};
            setrlimit(RLIMIT_FSIZE, &limite);
        });
        setrlimit(RLIMIT_FSIZE, &original);
        ASSERT_EQ(cajas.size(), 1);
        EXPECT_TRUE(cajas[0].contains("No se pudo copiar")) << cajas[0].toStdString();
        EXPECT_TRUE(w->isVisible());
        QTest::keyClick(w, Qt::Key_Escape);
    }));
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, anterior);
    EXPECT_EQ(archivosEn(carpeta), QStringList{"grande.png"});
    EXPECT_EQ(leer(carpeta + "/grande.png"), viejo);
}

// A large upload shows its progress, moving, with Cancelar; cancelled, it leaves the old file of that name as
// it was and no part of the new one, and the screen stays open.
TEST_F(Incidencias, ALargeUploadShowsItsProgressAndCancelLeavesNothing)
{
    escribir(carpeta + "/grande.jpg", "la de ayer");
    {
        // Sparse: it takes no room, yet copying it takes seconds.
        QFile grande(fuera.filePath("grande.jpg"));
        ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
        ASSERT_TRUE(grande.resize(qint64(4) << 30));
    }
    QString etiqueta, boton;
    EXPECT_FALSE(llamarComo(host, Usuario::Administrador, qint32(id), [&](QWidget* w) {
        cuandoAparezca(porNombre("prgSubir"), [&](QWidget* p) {
            auto* progreso = qobject_cast<QProgressDialog*>(p);
            ASSERT_NE(progreso, nullptr);
            etiqueta = progreso->labelText();
            // The bar moves as the copy goes on.
            QTRY_VERIFY_WITH_TIMEOUT(progreso->value() > 0, 20000);
            capturar(p, "fEditarPedidoIncidencias-subiendo");
            auto* cancelar = p->findChild<QPushButton*>();
            ASSERT_NE(cancelar, nullptr);
            boton = cancelar->text();
            QTest::mouseClick(cancelar, Qt::LeftButton);
        });
        EXPECT_EQ(subir(w, fuera.filePath("grande.jpg")), QStringList{});
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(nombresEnLista(w), QStringList{"grande.jpg"});
        QTest::keyClick(w, Qt::Key_Escape);
    }));
    EXPECT_EQ(etiqueta, "Subiendo \"grande.jpg\"...");
    EXPECT_EQ(boton, "Cancelar");
    EXPECT_EQ(archivosEn(carpeta), QStringList{"grande.jpg"});
    EXPECT_EQ(leer(carpeta + "/grande.jpg"), "la de ayer");
}

// The order's folder that is itself a link leads outside the root: the screen is refused with the
// reason, and nothing there is read or written.
TEST_F(Incidencias, AnOrdersFolderThatIsALinkIsRefused)
{
    escribir(fuera.filePath("ajena.jpg"), png(Qt::red));
    QDir().mkpath(QFileInfo(carpeta).absolutePath());
    ASSERT_TRUE(QFile::link(fuera.path(), carpeta));
    bool r = true;
    const QStringList cajas = llamarRechazado(host, qint32(id), &r);
    EXPECT_FALSE(r);
    ASSERT_EQ(cajas.size(), 1);
    EXPECT_TRUE(cajas[0].startsWith(kTextoError)) << cajas[0].toStdString();
    EXPECT_TRUE(cajas[0].contains("es un enlace a otra carpeta")) << cajas[0].toStdString();
    EXPECT_EQ(archivosEn(fuera.path()), QStringList{"ajena.jpg"});
}

// With many photographs the screen shows at once with every name listed, the thumbnails fill in as
// they are drawn, and closing the screen while they are still being drawn is safe.
TEST_F(Incidencias, ThumbnailsFillInAfterTheScreenShowsAndClosingMeanwhileIsSafe)
{
    QImage foto(1600, 1200, QImage::Format_RGB32);
    foto.fill(QColor(0x4A, 0x7A, 0xB0));
    QDir().mkpath(carpeta);
    ASSERT_TRUE(foto.save(carpeta + "/foto000.jpg", "JPG"));
    QStringList nombres{"foto000.jpg"};
    for (int i = 1; i < 40; ++i) {
        const QString nombre = QStringLiteral("foto%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        ASSERT_TRUE(QFile::copy(carpeta + "/foto000.jpg", carpeta + "/" + nombre));
        nombres << nombre;
    }
    for (bool esperar : {true, false}) {
        SCOPED_TRACE(esperar ? "waiting for the thumbnails" : "closing at once");
        EXPECT_FALSE(llamarComo(host, Usuario::Administrador, qint32(id), [&](QWidget* w) {
            EXPECT_EQ(nombresEnLista(w), nombres);
            if (esperar) {
                QTRY_COMPARE_WITH_TIMEOUT(miniaturasListas(w), 40, 60000);
                auto* lista = control<QListView>(w, "slvFotos");
                const QImage icono = lista->model()
                                         ->index(7, 0)
                                         .data(Qt::DecorationRole)
                                         .value<QIcon>()
                                         .pixmap(96, 96)
                                         .toImage();
                const QColor centro = icono.pixelColor(48, 48);
                // JPEG keeps colours within a step or two.
                EXPECT_LE(std::abs(centro.red() - 0x4A) + std::abs(centro.green() - 0x7A) +
                              std::abs(centro.blue() - 0xB0),
                          6)
                    << centro.name().toStdString();
                capturar(w, "fEditarPedidoIncidencias-miniaturas");
            } else {
                // The list answers the keys while the thumbnails are still being drawn.
                auto* lista = control<QListView>(w, "slvFotos");
                capturar(w, "fEditarPedidoIncidencias-dibujando");
                w->activateWindow();
                lista->setFocus(Qt::TabFocusReason);
                QTRY_VERIFY(lista->hasFocus());
                QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                                  lista->visualRect(lista->model()->index(0, 0)).center());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
                EXPECT_EQ(lista->currentIndex().row(), 2);
            }
            QTest::keyClick(w, Qt::Key_Escape);
        }));
        // Drawn again on the next opening: nothing is kept between calls.
        escribir(carpeta + "/otra.png", png(Qt::green));
        nombres << "otra.png";
    }
}

// The list holds the folder's images and PDF documents, whatever the case of their extension (a name
// starting with a dot too: Windows workstations show it), each with a drawn thumbnail, and nothing
// else: no other files, no folders, no links to a pipe or a device (opening a pipe would wait forever).
TEST_F(Incidencias, TheListShowsOnlyImagesAndPdfsAsThumbnails)
{
    QImage jpg(20, 20, QImage::Format_RGB32);
    jpg.fill(Qt::red);
    QDir().mkpath(carpeta);
    ASSERT_TRUE(jpg.save(carpeta + "/a.jpg", "JPG"));
    escribir(carpeta + "/B.PNG", png(Qt::green));
    pdf(carpeta + "/c.pdf");
    escribir(carpeta + "/d.txt", "x");
    escribir(carpeta + "/e.jpeg", png(Qt::green));
    QDir().mkpath(carpeta + "/sub.jpg");
    escribir(carpeta + "/roto.pdf", "no es un pdf");
    escribir(carpeta + "/.d.png", png(Qt::green));
    ASSERT_EQ(mkfifo(QFile::encodeName(fuera.filePath("tubo")).constData(), 0600), 0);
    const struct {
        QString destino;
        const char* enlace;
    } enlaces[] = {
        {fuera.filePath("tubo"), "tubo.jpg"}, {"/dev/zero", "cero.pdf"}, {"/dev/null", "nulo.png"}};
    for (const auto& e : enlaces)
        ASSERT_TRUE(QFile::link(e.destino, carpeta + "/" + e.enlace)) << e.enlace;
    EXPECT_FALSE(llamarComo(host, Usuario::Administrador, qint32(id), [&](QWidget* w) {
        EXPECT_EQ(nombresEnLista(w), QStringList({".d.png", "a.jpg", "B.PNG", "c.pdf", "roto.pdf"}));
        auto* lista = control<QListView>(w, "slvFotos");
        QTRY_COMPARE_WITH_TIMEOUT(miniaturasListas(w), 5, 20000);
        EXPECT_EQ(lista->viewMode(), QListView::IconMode);
        for (int i = 0; i < lista->model()->rowCount(); ++i) {
            const QModelIndex ix = lista->model()->index(i, 0);
            const QImage icono = ix.data(Qt::DecorationRole).value<QIcon>().pixmap(96, 96).toImage();
            SCOPED_TRACE(ix.data().toString().toStdString());
            ASSERT_FALSE(icono.isNull());
            const QColor centro = icono.pixelColor(icono.width() / 2, icono.height() / 2);
            if (ix.data().toString() == "B.PNG") {
                EXPECT_EQ(centro, QColor(Qt::green));
            }
            if (ix.data().toString() == "c.pdf") { // the first page: blue above, white below
                EXPECT_EQ(icono.pixelColor(icono.width() / 2, icono.height() / 4), QColor(Qt::darkBlue));
            }
        }
        QTest::keyClick(w, Qt::Key_Escape);
    }));
}

// The order's UID names the folder. Anything but a braced GUID is refused before any folder is made,
// so no value stored in the order can lead outside the root.
TEST_F(Incidencias, OnlyABracedGuidNamesTheFolder)
{
    const struct {
        const char* uid;
        const char* carpeta; // null: refused
    } casos[] = {
        {"{6a0c1b2e-0000-4000-8000-00000000abcd}", "{6A0C1B2E-0000-4000-8000-00000000ABCD}"},
        {"../x", nullptr},
        {"/etc", nullptr},
        {"{../../../../tmp/x}", nullptr},
        // The data layer reads a bare GUID in its braced form.
        {"6a0c1b2e-0000-4000-8000-000000005150", "{6A0C1B2E-0000-4000-8000-000000005150}"},
        {"{6A0C1B2E-0000-4000-8000-00000000515G}", nullptr},
        {"{6A0C1B2E-0000-4000-8000-0000000051}/..", nullptr},
        {"", nullptr},
    };
    const QString raiz = raizDe(path());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.uid);
        ejecutar(path(), QStringLiteral("update Pedidos set UID = '%1' where id_pedido = %2")
                             .arg(QString::fromUtf8(c.uid))
                             .arg(id));
        QDir(raiz).removeRecursively();
        if (c.carpeta) {
            EXPECT_FALSE(llamarComo(host, Usuario::Administrador, qint32(id),
                                    [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }));
            EXPECT_EQ(archivosEn(raiz), QStringList{QString::fromUtf8(c.carpeta)});
            continue;
        }
        bool r = true;
        const QStringList cajas = llamarRechazado(host, qint32(id), &r);
        EXPECT_FALSE(r);
        ASSERT_EQ(cajas.size(), 1);
        EXPECT_TRUE(cajas[0].startsWith(kTextoError)) << cajas[0].toStdString();
        EXPECT_TRUE(cajas[0].contains("UID")) << cajas[0].toStdString();
        EXPECT_FALSE(QFileInfo::exists(raiz)) << "nothing made";
    }
}

// The root setting as Windows workstations and this one write it: both separators and a trailing one
// give the same folder, a Windows path goes through [Rutas], and an empty, relative or unmapped root
// is a configuration error named in the box.
TEST_F(Incidencias, TheRootSettingIsReadThroughThePathMapping)
{
    QTemporaryDir mapa;
    QFile ini(QDir(qEnvironmentVariable("ZARVEK_CONFIG_DIR")).filePath("config.ini"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write(QStringLiteral("[Rutas]\r\n\\\\servidor\\erp=%1\r\n").arg(mapa.path()).toUtf8());
    ini.close();
    const QString local = mapa.path() + "/Incidencias/" + kUID;
    const struct {
        QString raiz;
        QString carpeta; // empty: refused
        const char* motivo;
    } casos[] = {
        {mapa.path() + "/Incidencias", local, ""},
        {mapa.path() + "/Incidencias/", local, ""},
        {mapa.path() + "\\Incidencias\\", local, ""},
        {"\\\\servidor\\erp\\Incidencias", local, ""},
        {"\\\\SERVIDOR\\erp\\Incidencias\\", local, ""},
        {"//servidor/erp/Incidencias", local, ""},
        {"", "", "No está configurada"},
        {"   ", "", "No está configurada"},
        {"Incidencias", "", "no es una ruta completa"},
        {"\\\\otro\\erp\\Incidencias", "", "[Rutas]"},
        {"\\\\servidor\\erp\\..\\..\\etc", "", "sale de la carpeta"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.raiz.toStdString());
        ejecutar(path(), QStringLiteral("update config set Valor = '%1' where Categoria = 'Pedidos' and "
                                        "Clave = 'Ruta Incidencias'")
                             .arg(c.raiz));
        QDir(mapa.path()).removeRecursively();
        QDir().mkpath(mapa.path());
        if (!c.carpeta.isEmpty()) {
            EXPECT_FALSE(llamarComo(host, Usuario::Administrador, qint32(id),
                                    [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }));
            EXPECT_TRUE(QFileInfo(c.carpeta).isDir());
            continue;
        }
        bool r = true;
        const QStringList cajas = llamarRechazado(host, qint32(id), &r);
        EXPECT_FALSE(r);
        ASSERT_EQ(cajas.size(), 1);
        EXPECT_TRUE(cajas[0].contains(QString::fromUtf8(c.motivo))) << cajas[0].toStdString();
        EXPECT_EQ(archivosEn(mapa.path()), QStringList{});
    }
}

TEST_F(Incidencias, AnUnknownOrderIsRefused)
{
    const QByteArray antes = huella(path());
    for (qint32 desconocido : {987654, 0}) {
        SCOPED_TRACE(desconocido);
        bool r = true;
        const QStringList cajas = llamarRechazado(host, desconocido, &r);
        EXPECT_FALSE(r);
        ASSERT_EQ(cajas.size(), 1);
        EXPECT_TRUE(cajas[0].startsWith(kTextoError)) << cajas[0].toStdString();
        EXPECT_TRUE(cajas[0].contains(QStringLiteral("No se encontró el pedido %1").arg(desconocido)));
    }
    EXPECT_EQ(huella(path()), antes);
}

// A demo order with a few photographs and a PDF, as a person sees it: with ZV_CAPTURAS set, the screen
// is saved as a picture.
TEST(IncidenciasDemo, ADemoOrderWithItsFiles)
{
    ExportHarness host(5);
    QTemporaryDir datos;
    const QString path = host.databasePath();
    ejecutar(path, QStringLiteral("update config set Valor = '%1' where Categoria = 'Pedidos' and "
                                  "Clave = 'Ruta Incidencias'")
                       .arg(datos.filePath("Incidencias")));
    const qint32 id = ejecutar(path, "select min(id_pedido) from Pedidos").toInt();
    const QString uid =
        ejecutar(path, QStringLiteral("select UID from Pedidos where id_pedido = %1").arg(id));
    ejecutar(path, QStringLiteral(
                       "update Pedidos set Incidencias = 'El cliente reporta la pantalla rota al "
                       "recibir el equipo.\nEmpaque dañado en una esquina.', Numero_Incidencias = 2, "
                       "Resoluciones = 'Se envía pantalla de reemplazo en garantía.' where id_pedido = %1")
                       .arg(id)
                       .replace("\\n", "' || char(10) || '"));
    const QString carpeta = datos.filePath("Incidencias/" + uid.toUpper());
    const struct {
        const char* nombre;
        QColor color;
    } fotos[] = {{"IMG_0001.jpg", QColor(0x4A, 0x7A, 0xB0)},
                 {"IMG_0002.jpg", QColor(0xB0, 0x5A, 0x3A)},
                 {"empaque.png", QColor(0xC8, 0xA8, 0x60)}};
    for (const auto& f : fotos) {
        QImage imagen(400, 300, QImage::Format_RGB32);
        imagen.fill(f.color);
        QPainter p(&imagen);
        p.setPen(QPen(Qt::white, 12));
        p.drawEllipse(QRect(120, 70, 160, 160));
        p.end();
        QDir().mkpath(carpeta);
        ASSERT_TRUE(imagen.save(QDir(carpeta).filePath(QString::fromLatin1(f.nombre))));
    }
    pdf(QDir(carpeta).filePath("dictamen tecnico.pdf"));
    bool mostrado = false;
    EXPECT_FALSE(llamar(
        porOrdinal(host, 3, "EditarPedidoIncidencias"), host, id, kDialogo,
        [](QWidget* w) {
            EXPECT_EQ(nombresEnLista(w).size(), 4);
            QTRY_COMPARE(miniaturasListas(w), 4);
            control<QWidget>(w, "dmmIncidencias")->setFocus(Qt::TabFocusReason);
            capturar(w, "fEditarPedidoIncidencias");
            QTest::keyClick(w, Qt::Key_Escape);
        },
        &mostrado));
    EXPECT_TRUE(mostrado);
}

// "Numero de incidencias:", a spin box: whole numbers typed as people write them; anything else is
// refused with its label, never cut or changed into another number.
TEST(ValoresNumero, NumeroDeIncidencias)
{
    const QString etiqueta = QStringLiteral("Numero de incidencias");
    const CasoTexto casos[] = {
        {"12", "12", "12", {}},
        {"1,200", "1200", "1200", {}},
        {"-5", nullptr, "3", etiqueta + QStringLiteral(" no admite valores negativos")},
        {"abc", nullptr, "3", QStringLiteral("\"abc\" no es un número válido para %1").arg(etiqueta)},
        {"2.5", nullptr, "3", etiqueta + QStringLiteral(" admite solo números enteros")},
        {"99999999999", nullptr, "3", etiqueta + QStringLiteral(" admite valores de 0 a 2,147,483,647")},
    };
    ExportHarness host;
    const QString path = host.databasePath();
    const qint64 id = pedidoDePrueba(path);
    for (const CasoTexto& c : casos) {
        SCOPED_TRACE(c.escrito);
        ejecutar(path, "update Pedidos set Numero_Incidencias = 3 where id_pedido = 5150");
        const bool r = llamar(porOrdinal(host, 3, "EditarPedidoIncidencias"), host, qint32(id),
                              "TfrmEditarPedidoIncidencias",
                              [&](QWidget* w) { escribirYAceptar(w, "dseNumeroIncidencias", c); });
        EXPECT_EQ(r, c.mostrado != nullptr);
        EXPECT_EQ(ejecutar(path, "select Numero_Incidencias from Pedidos where id_pedido = 5150"),
                  QString::fromUtf8(c.guardado));
    }
}

} // namespace
} // namespace zv::test::acciones
