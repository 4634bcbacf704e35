// The database's lock while the module shows files of the folder the database is in. File dialogs read
// each file they list to pick its icon and type, and thumbnails read the files they show; on Linux
// closing any descriptor of the database file dropped every lock SQLite held on it, and another
// workstation's commit was then lost. Each case opens one of them over the database's folder, checks
// that the locks are still there, lets another process write, and reads the write back once the call has
// ended.
#include "tests/host/AccionesPedido.h"
#include "tests/support/Escritorio.h"
#include "tests/support/ModalDriver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace zv::test::acciones {
namespace {

const char* const kNota = "Nota de la otra estación";

// The other workstation, run as a process of its own: writes a note on a delivery and commits.
TEST(BloqueoBaseChild, WritesANote)
{
    const QString path = qEnvironmentVariable("ZV_BLOQUEO_BASE");
    if (path.isEmpty())
        GTEST_SKIP() << "sólo como el otro proceso de BloqueoBase";
    {
        auto db = QSqlDatabase::addDatabase("QSQLITE", "otra-estacion");
        db.setDatabaseName(path);
        db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000");
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        q.prepare("update Pedidos_Embarques set Notas = ? where id_pedido_embarque = ?");
        q.addBindValue(QString::fromUtf8(kNota));
        q.addBindValue(qEnvironmentVariable("ZV_BLOQUEO_ENTREGA").toLongLong());
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        ASSERT_EQ(q.numRowsAffected(), 1);
    }
    QSqlDatabase::removeDatabase("otra-estacion");
    std::printf("escrita\n");
    std::fflush(stdout);
}

// The locks held on the database file and its shared-memory index, whoever holds them (only this
// process has the database open while it counts).
// The locks each of the database's files (the file itself and its shared-memory file) holds now.
QList<int> bloqueosSobre(const QString& base)
{
    QList<int> n;
    QFile locks("/proc/locks");
    if (!locks.open(QIODevice::ReadOnly))
        return n;
    const QList<QByteArray> lineas = locks.readAll().split('\n');
    for (const QString& archivo : {base, base + "-shm"}) {
        struct stat st {};
        if (::stat(QFile::encodeName(archivo).constData(), &st) != 0) {
            n << 0;
            continue;
        }
        const QByteArray clave = QStringLiteral("%1:%2:%3")
                                     .arg(major(st.st_dev), 2, 16, QLatin1Char('0'))
                                     .arg(minor(st.st_dev), 2, 16, QLatin1Char('0'))
                                     .arg(quint64(st.st_ino))
                                     .toLatin1();
        int deEste = 0;
        for (const QByteArray& linea : lineas)
            if (linea.simplified().split(' ').contains(clave))
                ++deEste;
        n << deEste;
    }
    return n;
}

// Shows `carpeta` in the shown file dialog the way a person does (its path typed into the name box and
// Enter), and waits until the dialog has listed `muestra`, a file of that folder it shows, and its model
// has loaded the whole folder: by then it has looked at every file there, the database's among them
// (its kind is worked out, reading it, as each batch of the folder's files arrives).
void mostrarCarpeta(QWidget* d, const QString& carpeta, const QString& muestra)
{
    auto* dialogo = qobject_cast<QFileDialog*>(d);
    ASSERT_NE(dialogo, nullptr);
    auto* modelo = d->findChild<QFileSystemModel*>();
    ASSERT_NE(modelo, nullptr);
    QStringList cargadas;
    QObject::connect(modelo, &QFileSystemModel::directoryLoaded, d,
                     [&cargadas](const QString& ruta) { cargadas << QDir(ruta).canonicalPath(); });
    d->activateWindow();
    auto* nombre = d->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(nombre, nullptr);
    nombre->setFocus();
    QTRY_VERIFY(nombre->hasFocus());
    QTest::keyClick(nombre, Qt::Key_A, Qt::ControlModifier);
    teclear(carpeta + u'/');
    QTest::keyClick(nombre, Qt::Key_Return);
    QTRY_COMPARE(QDir(dialogo->directory()).canonicalPath(), QDir(carpeta).canonicalPath());
    const QString ruta = QDir(carpeta).filePath(muestra);
    QTRY_VERIFY_WITH_TIMEOUT(modelo->index(ruta).isValid() && !modelo->type(modelo->index(ruta)).isEmpty(),
                             20000);
    QTRY_VERIFY_WITH_TIMEOUT(cargadas.contains(QDir(carpeta).canonicalPath()), 20000);
    QObject::disconnect(modelo, &QFileSystemModel::directoryLoaded, d, nullptr);
}

// Acts on the popup menu once it shows, from inside its own loop.
void cuandoAparezcaMenu(std::function<void(QMenu*)> accion)
{
    auto paso = std::make_shared<std::function<void(int)>>();
    *paso = [paso = std::weak_ptr(paso), accion](int vueltas) {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); menu && menu->isVisible()) {
            accion(menu);
            return;
        }
        if (vueltas > 0)
            QTimer::singleShot(5, [p = paso.lock(), vueltas] {
                if (p)
                    (*p)(vueltas - 1);
            });
    };
    QTimer::singleShot(0, [paso] { (*paso)(4000); });
}

int columnaDe(QTableView* v, const QString& titulo, bool visible)
{
    for (int c = 0; c < v->model()->columnCount(); ++c)
        if (v->isColumnHidden(c) != visible && v->model()->headerData(c, Qt::Horizontal).toString() == titulo)
            return c;
    return -1;
}

struct Caso {
    const char* id;
    const char* nombre;
    // Calls the export; `enPantalla` runs on its shown screen.
    std::function<bool(ExportHarness&, std::function<void(QWidget*)> enPantalla)> llamar;
    // Opens the file dialog or the thumbnails on the database's folder and waits until they have read it.
    std::function<void(QWidget* pantalla, const QString& carpeta)> mostrar;
};

bool conPantalla(std::function<bool()> llamada, std::function<void(QWidget*)> enPantalla)
{
    ModalDriver driver([&](QWidget* w) {
        w->activateWindow();
        enPantalla(w);
    });
    const bool r = llamada();
    EXPECT_TRUE(driver.ran());
    return r;
}

bool entregas(ExportHarness& host, std::function<void(QWidget*)> enPantalla)
{
    using Fn = bool (*)(ZvVentana, int32_t, int64_t);
    const auto f = host.exportFn<Fn>("SalidasPedido");
    return conPantalla([&] { return f(host.window(), 1, 0); }, enPantalla);
}

bool salidasInternas(ExportHarness& host, std::function<void(QWidget*)> enPantalla)
{
    using Fn = bool (*)(ZvVentana, int32_t);
    const auto f = host.exportFn<Fn>("SalidasInternas");
    return conPantalla([&] { return f(host.window(), 1); }, enPantalla);
}

qint64 pedidoConUID(const QString& base)
{
    return ejecutar(base, "select id_pedido from Pedidos where UID like '{%}' order by id_pedido limit 1")
        .toLongLong();
}

bool incidencias(ExportHarness& host, std::function<void(QWidget*)> enPantalla)
{
    using Fn = bool (*)(ZvVentana, int32_t, int32_t);
    const auto f = host.exportFn<Fn>("EditarPedidoIncidencias");
    const qint32 id = qint32(pedidoConUID(host.databasePath()));
    return conPantalla([&] { return f(host.window(), 1, id); }, enPantalla);
}

// The list's "Exportar a Microsoft Excel".
void exportarLista(QWidget* w, const QString& carpeta, const char* muestra)
{
    cuandoAparezca([](QWidget* m) { return qobject_cast<QFileDialog*>(m) != nullptr; },
                   [&](QWidget* d) {
                       mostrarCarpeta(d, carpeta, QString::fromLatin1(muestra));
                       QTest::keyClick(d, Qt::Key_Escape);
                   });
    auto* boton = w->findChild<QAbstractButton*>("lbtExportar");
    ASSERT_NE(boton, nullptr);
    QTest::mouseClick(boton, Qt::LeftButton);
}

const Caso kCasos[] = {
    {"ExportarEntregas", "Entregas: Exportar a Microsoft Excel", entregas,
     [](QWidget* w, const QString& carpeta) { exportarLista(w, carpeta, "libro.xlsx"); }},
    {"ExportarSalidasInternas", "Salidas internas: Exportar a Microsoft Excel", salidasInternas,
     [](QWidget* w, const QString& carpeta) { exportarLista(w, carpeta, "libro.xlsx"); }},
    // Printing a delivery: the preview's export to PDF, through its menu.
    {"VistaPreviaPdf", "Vista previa: Exportar a PDF", entregas,
     [](QWidget* w, const QString& carpeta) {
         auto* v = w->findChild<QTableView*>();
         ASSERT_NE(v, nullptr);
         const int status = columnaDe(v, "Status", false);
         const int folio = columnaDe(v, "Folio", true);
         ASSERT_GE(status, 0);
         ASSERT_GE(folio, 0);
         int fila = -1;
         for (int i = 0; i < v->model()->rowCount() && fila < 0; ++i)
             if (v->model()->index(i, status).data(Qt::EditRole).toInt() == 1)
                 fila = i;
         ASSERT_GE(fila, 0) << "sin entrega autorizada";
         v->setFocus();
         QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                           v->visualRect(v->model()->index(fila, folio)).center());
         bool visto = false;
         cuandoAparezca(
             [](QWidget* m) {
                 return QByteArray(m->metaObject()->className()) == "zv::report::PreviewDialog";
             },
             [&](QWidget* p) {
                 p->activateWindow();
                 QTRY_VERIFY(p->isActiveWindow());
                 cuandoAparezca([](QWidget* m) { return qobject_cast<QFileDialog*>(m) != nullptr; },
                                [&](QWidget* d) {
                                    visto = d->windowTitle() == "Exportar a PDF";
                                    mostrarCarpeta(d, carpeta, "reporte.pdf");
                                    QTest::keyClick(d, Qt::Key_Escape);
                                });
                 cuandoAparezcaMenu([](QMenu* menu) {
                     QAction* pdf = nullptr;
                     for (QAction* a : menu->actions())
                         if (a->text().contains("PDF"))
                             pdf = a;
                     ASSERT_NE(pdf, nullptr);
                     QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(pdf).center());
                 });
                 QTest::keyClick(p, Qt::Key_E, Qt::ControlModifier);
                 QTest::keyClick(p, Qt::Key_Escape);
             });
         auto* imprimir = w->findChild<QAbstractButton*>("lbtImprimir");
         ASSERT_NE(imprimir, nullptr);
         QTest::mouseClick(imprimir, Qt::LeftButton);
         EXPECT_TRUE(visto);
     }},
    {"SubirIncidencia", "Incidencias: Subir imagenes", incidencias,
     [](QWidget* w, const QString& carpeta) {
         cuandoAparezca(porNombre("fsvSubir"), [&](QWidget* d) {
             mostrarCarpeta(d, carpeta, "foto.jpg");
             QTest::keyClick(d, Qt::Key_Escape);
         });
         auto* cargar = w->findChild<QAbstractButton*>("btnCargar");
         ASSERT_NE(cargar, nullptr);
         cargar->setFocus(Qt::TabFocusReason);
         QTest::keyClick(cargar, Qt::Key_Return);
     }},
    // A second name of the database file among the order's files: the list reads it for its thumbnail.
    {"MiniaturasIncidencias", "Incidencias: miniaturas", incidencias,
     [](QWidget* w, const QString& carpeta) {
         auto* lista = w->findChild<QListView*>("slvFotos");
         ASSERT_NE(lista, nullptr);
         const QString base = QDir(carpeta).filePath("zarvek.sqlite");
         const QString uid = ejecutar(
             base,
             QStringLiteral("select upper(UID) from Pedidos where id_pedido = %1").arg(pedidoConUID(base)));
         const QString raiz = ejecutar(
             base, "select Valor from config where Categoria = 'Pedidos' and Clave = 'Ruta Incidencias'");
         const QString enlace = QDir(raiz).filePath(uid + "/base.jpg");
         ASSERT_EQ(::link(QFile::encodeName(base).constData(), QFile::encodeName(enlace).constData()), 0)
             << enlace.toStdString();
         // The role the screen sets on a file's item once its thumbnail has been read and drawn.
         const int miniaturaLista = Qt::UserRole + 1;
         const auto dibujada = [lista, miniaturaLista] {
             const QModelIndexList i =
                 lista->model()->match(lista->model()->index(0, 0), Qt::DisplayRole, "base.jpg");
             return !i.isEmpty() && i.front().data(miniaturaLista).toBool();
         };
         QTRY_VERIFY_WITH_TIMEOUT(dibujada(), 20000);
     }},
    // Any dialog the module does not know of: the guard lies below every one of them.
    {"OtroDialogo", "Otro diálogo de archivos", entregas,
     [](QWidget* w, const QString& carpeta) {
         QFileDialog otro(w, "Otro diálogo");
         otro.setOption(QFileDialog::DontUseNativeDialog);
         otro.show();
         mostrarCarpeta(&otro, carpeta, "libro.xlsx");
     }},
};

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.nombre;
}

class BloqueoBase : public ::testing::TestWithParam<Caso> {};

TEST_P(BloqueoBase, LosArchivosDeLaCarpetaDeLaBaseNoSueltanSuBloqueo)
{
    const Caso& caso = GetParam();
    ExportHarness host(20);
    const QString base = host.databasePath();
    const QString carpeta = QFileInfo(base).absolutePath();
    for (const char* archivo : {"libro.xlsx", "reporte.pdf", "foto.jpg"}) {
        QFile f(QDir(carpeta).filePath(archivo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("muestra");
    }
    const qint64 entrega =
        ejecutar(base, "select min(id_pedido_embarque) from Pedidos_Embarques").toLongLong();
    ASSERT_GT(entrega, 0);
    Escritorio escritorio;

    QList<int> antes;
    QList<int> despues;
    QByteArray otro;
    caso.llamar(host, [&](QWidget* w) {
        antes = bloqueosSobre(base);
        caso.mostrar(w, carpeta);
        w->activateWindow();
        despues = bloqueosSobre(base);

        QProcess estacion;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZV_BLOQUEO_BASE", base);
        env.insert("ZV_BLOQUEO_ENTREGA", QString::number(entrega));
        estacion.setProcessEnvironment(env);
        estacion.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=BloqueoBaseChild.*"});
        EXPECT_TRUE(estacion.waitForFinished(60000));
        otro = estacion.readAllStandardOutput() + estacion.readAllStandardError();
        // This workstation writes after the other, on the same page of the table.
        ejecutar(base, QStringLiteral("update Pedidos_Embarques set Transporte = 'Camioneta propia' "
                                      "where id_pedido_embarque = %1")
                           .arg(entrega + 1));
        QTest::keyClick(w, Qt::Key_Escape);
    });
    ASSERT_EQ(antes.size(), 2);
    ASSERT_EQ(despues.size(), 2);
    EXPECT_GT(antes[0], 0);
    // A read that starts or ends meanwhile (a preview preparing its pages) adds or takes locks of its own;
    // a dropped lock takes every one the process held on that file.
    for (int i = 0; i < 2; ++i) {
        if (antes[i] > 0) {
            EXPECT_GT(despues[i], 0) << "the module's lock on the database was dropped ("
                                     << (i ? "-shm" : "base") << ": " << antes[i] << " before)";
        }
    }
    EXPECT_TRUE(otro.contains("escrita")) << otro.toStdString();
    EXPECT_EQ(ejecutar(base, "pragma integrity_check").toStdString(), "ok");
    const auto campo = [&](const char* columna, qint64 id) {
        return ejecutar(base, QStringLiteral("select %1 from Pedidos_Embarques where id_pedido_embarque = %2")
                                  .arg(QLatin1String(columna))
                                  .arg(id))
            .toStdString();
    };
    EXPECT_EQ(campo("Notas", entrega), kNota) << "the other workstation's commit was lost";
    EXPECT_EQ(campo("Transporte", entrega + 1), "Camioneta propia") << "this workstation's commit was lost";
}

INSTANTIATE_TEST_SUITE_P(Dialogos, BloqueoBase, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.id); });

} // namespace
} // namespace zv::test::acciones
