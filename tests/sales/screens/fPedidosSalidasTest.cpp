// The deliveries screen shown and worked with the mouse and the keys: the list of an order or of every
// order, authorise and cancel under the status rules and the user's rights, the note, preview and
// print through the report engine with their status writes, a refresh that keeps the row, colours.
#include "sales/screens/fPedidosSalidas.h"

#include "platform/data/ServerListModel.h"
#include "platform/report/Export.h"
#include "platform/report/Preview.h"
#include "platform/ui/DataGrid.h"
#include "sales/screens/fPedidoDatos.h"
#include "tests/support/Capturas.h"
#include "tests/sales/data/dZarvekPedidosFixture.h"
#include "tests/sales/screens/ListaMovimientosTestUtil.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/OtroProceso.h"
#include "tests/support/XlsxSheet.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <functional>
#include <memory>

namespace zv::test {
namespace {

using zv::ui::mr::No;
using zv::ui::mr::Yes;

constexpr qint32 kAdmin = 1;
constexpr qint32 kUsuario = 2;     // may authorise, cancel and print
constexpr qint32 kSinPermisos = 3; // only looks
constexpr qint32 kEscribe = 4;     // may write deliveries ("Nuevo"): new, edit and note

// Stands in for the desktop's handler of files: records what the screen asked to open.
class Abridor : public QObject {
    Q_OBJECT
public:
    Abridor() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "abrir"); }
    ~Abridor() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> abiertos;
public slots:
    void abrir(const QUrl& url) { abiertos << url; }
};

class fPedidosSalidas : public ListaMovimientosFixture<TfrmPedidosSalidas> {
public:
    void SetUp() override
    {
        ListaMovimientosFixture::SetUp();
        sql("insert into Usuarios (id_usuario, Usuario, Nombre, Acceso, Administrador, EMail) values "
            "(2, 'ana', 'Ana', 1, 0, 'ana@empresa.mx'), (3, 'beto', 'Beto', 1, 0, null), "
            "(4, 'carla', 'Carla', 1, 0, null)");
        sql("insert into Usuarios_Permisos (id_usuario, Categoria, Opcion, Permiso) values "
            "(2, 'Salidas', 'Autorizar', 1), (2, 'Salidas', 'Cancelar', 1), (2, 'Salidas', 'Imprimir', 1), "
            "(2, 'Salidas', 'Nuevo', 0), (3, 'Salidas', 'Autorizar', 0), (4, 'Salidas', 'Nuevo', 1)");
        sql("insert into Pedidos (id_pedido, Folio, Status, id_cliente, Razon_Social, Fecha, "
            "id_usuariovendedor) "
            "values (11, 501, 1, 1, 'Aceros del Norte SA', '2026-03-01', 1), "
            "(12, 502, 2, 2, 'Banda Sur SC', '2026-03-02', 1)");
        sql("insert into Pedidos_Embarques (id_pedido_embarque, id_pedido, Folio, Fecha, Transporte, Status, "
            "id_cliente, Notas, Destinatario) values "
            "(101, 11, 1, '2026-03-01 09:00:00.000', 'Propio', 0, 1, 'Llamar antes', 'Planta'), "
            "(102, 11, 2, '2026-03-02 09:00:00.000', 'Flete', 1, 1, null, 'Planta'), "
            "(103, 11, 3, '2026-03-03 09:00:00.000', 'Flete', 2, 1, null, 'Bodega'), "
            "(104, 11, 4, '2026-03-04 09:00:00.000', 'Propio', 9, 1, null, 'Bodega'), "
            "(105, 0, 5, '2026-03-05 09:00:00.000', 'Cliente', 1, 2, null, 'Mostrador'), "
            "(106, 12, 6, '2026-03-06 09:00:00.000', 'Flete', 1, 2, null, 'Almacen'), "
            "(107, 11, null, '2026-03-07 09:00:00.000', 'Propio', 0, 1, null, 'Sin folio')");
        sql("update Empresa set Razon_Comercial = 'Refacciones O''Neill', Fax = '', "
            "Telefonos = '81 8000 0000', Web = 'www.oneill.mx', Logo = :logo",
            {{"logo", cfg.filePath("logo.png")}});
        QImage logo(120, 80, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        ASSERT_TRUE(logo.save(cfg.filePath("logo.png")));
        const QString reportes = dm->Config().RutaLocal(dm->Config().Reportes().RutaReportes());
        QDir().mkpath(reportes);
        QFile::copy(sourceDir() + "/reports/Entregas.fr3", reportes + "/Entregas.fr3");
        sql("insert into Pedidos_Detalle (id_pedidodetalle, id_pedido, Cantidad, Descripcion) values "
            "(21, 11, 2, 'Motor'), (22, 12, 1, 'Chasis')");
        sql("insert into Pedidos_Subpartidas (id_PedidoSubpartida, id_pedidodetalle, Descripcion) values "
            "(31, 21, 'Motor de 5 HP trifasico'), (32, 22, 'Lamina')");
        sql("insert into Pedidos_EmbarquesDetalle (id_pedido_embarque, id_pedido, Partida, Cantidad, "
            "Descripcion) values (102, 11, 1, 4, 'Maquina dobladora'), (102, 11, 2, 10, 'Refaccion'), "
            "(106, 12, 1, 1, 'Chasis')");
    }

    // What SalidasPedido does: the list opened, the screen made, its order handed to the frame, shown.
    void abrir(qint64 pedido, qint32 usuario = kAdmin)
    {
        dm->Usuario().SetIDUsuario(usuario);
        dm->AbrirEntregas(pedido);
        pantalla = std::make_unique<TfrmPedidosSalidas>(*dm);
        pantalla->fraPedidoDatos()->SetIDPedido(pedido);
        pantalla->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pantalla.get()));
        boxes.shown.clear();
    }
    template <typename T = QWidget> T* w(const char* nombre) const
    {
        T* r = pantalla->findChild<T*>(QLatin1String(nombre));
        EXPECT_NE(r, nullptr) << nombre;
        return r;
    }
    // A click on the delivery's row, as a person picks it.
    void enfocar(qint64 id) { ASSERT_TRUE(enfocarFila(*pantalla, id, "grdEntregasSMBTVFolio")) << id; }
    int status(qint64 id)
    {
        return scalar(QStringLiteral("select Status from Pedidos_Embarques where id_pedido_embarque = %1")
                          .arg(id))
            .toInt();
    }
    void ponerStatus(qint64 id, int s)
    {
        sql(QStringLiteral("update Pedidos_Embarques set Status = %1 where id_pedido_embarque = %2")
                .arg(s)
                .arg(id));
    }
};

TEST_F(fPedidosSalidas, OrderModeListsThatOrdersDeliveriesWithAFolio)
{
    abrir(11);
    EXPECT_EQ(folios(), (QList<qint64>{1, 2, 3, 4}));
    EXPECT_EQ(pantalla->windowTitle(), "Salidas del pedido");
    EXPECT_EQ(pantalla->IDPedido(), 11);
    EXPECT_FALSE(pantalla->Grid()->columnVisible("grdEntregasSMBTVFolioPedido"));
    EXPECT_FALSE(pantalla->Grid()->columnVisible("grdEntregasSMBTVRazon_Social"));
    EXPECT_FALSE(w("lcbPedidos")->isEnabled());
    EXPECT_FALSE(w("btnBuscarPedido")->isVisible());
    EXPECT_FALSE(w("btnQuitarPedido")->isVisible());
    EXPECT_TRUE(w("dbtRazonComercial")->isVisible());
    EXPECT_EQ(w<QLabel>("dbtRazonComercial")->text(), "Aceros del Norte SA");
    EXPECT_FALSE(w("lblSinPedido")->isVisible());
    // Newest first.
    EXPECT_EQ(modelo()->valueAt(0, "Folio").toInt(), 4);
}

TEST_F(fPedidosSalidas, EveryDeliveryModeShowsTheOrderColumnsAndTheLabel)
{
    abrir(0);
    EXPECT_EQ(folios(), (QList<qint64>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(pantalla->Grid()->columnVisible("grdEntregasSMBTVFolioPedido"));
    EXPECT_TRUE(pantalla->Grid()->columnVisible("grdEntregasSMBTVRazon_Social"));
    EXPECT_TRUE(w("lcbPedidos")->isEnabled());
    EXPECT_TRUE(w("btnBuscarPedido")->isVisible());
    EXPECT_TRUE(w("btnQuitarPedido")->isVisible());
    EXPECT_FALSE(w("dbtRazonComercial")->isVisible());
    EXPECT_TRUE(w("lblSinPedido")->isVisible());
    EXPECT_EQ(w<QLabel>("lblSinPedido")->text(), "Todas las Entregas o salidas o sin pedido asignado");
}

// Order 12 is delivered, not authorised: the header still names it, as the list and new deliveries
// do, instead of saying that every delivery is listed.
TEST_F(fPedidosSalidas, AnOrderOutsideTheAuthorisedOnesIsTheHeadersOrder)
{
    abrir(12);
    EXPECT_EQ(folios(), (QList<qint64>{6}));
    EXPECT_FALSE(w("lblSinPedido")->isVisible());
    EXPECT_TRUE(w("dbtRazonComercial")->isVisible());
    EXPECT_EQ(w<QLabel>("dbtRazonComercial")->text(), "Banda Sur SC");
    EXPECT_EQ(w<QLabel>("dbtIDPedido")->text(), "12");
    capturar(pantalla.get(), QStringLiteral("SalidasPedido-no-autorizado"));
    // The authorised orders are still the ones offered when every delivery is listed.
    pantalla.reset();
    dm->smqListaPedidos.close();
    abrir(0);
    EXPECT_LT(dm->smqListaPedidos.locateKey(qint64(12)), 0);
    EXPECT_FALSE(dm->AbrirPedidoLista(12));
}

TEST_F(fPedidosSalidas, PermissionsAreAskedOnceWhenShown)
{
    struct Caso {
        qint32 usuario;
        bool autorizar, cancelar, imprimir, escribir;
    };
    for (const Caso& c :
         {Caso{kAdmin, true, true, true, true}, Caso{kUsuario, true, true, true, false},
          Caso{kSinPermisos, false, false, false, false}, Caso{kEscribe, false, false, false, true}}) {
        SCOPED_TRACE(c.usuario);
        abrir(0, c.usuario);
        EXPECT_EQ(w("lbtAutorizar")->isEnabled(), c.autorizar);
        EXPECT_EQ(w("lbtCancelar")->isEnabled(), c.cancelar);
        EXPECT_EQ(w("lbtImprimir")->isEnabled(), c.imprimir);
        // New, edit and the note all write the delivery: the one right "Nuevo".
        for (const char* escribe : {"lbeNuevaEntrega", "lbtEditar", "bbtNota"})
            EXPECT_EQ(w(escribe)->isEnabled(), c.escribir) << escribe;
        for (const char* siempre : {"lbtPrever", "lbtExportar", "lbtActualizar"})
            EXPECT_TRUE(w(siempre)->isEnabled()) << siempre;
        // A right granted later counts from the next call on.
        sql("update Usuarios_Permisos set Permiso = 1 where id_usuario = 3");
        pantalla->hide();
        pantalla->show();
        EXPECT_EQ(w("lbtAutorizar")->isEnabled(), c.autorizar);
        sql("update Usuarios_Permisos set Permiso = 0 where id_usuario = 3");
        pantalla.reset();
    }
}

// Authorise and cancel over every status, for a user and an administrator, answering Yes and No.
TEST_F(fPedidosSalidas, AuthoriseAndCancelFollowTheStatusRules)
{
    const QString noAutorizable = "El embarque ya fue impreso o cancelado y no puede ser autorizado";
    const QString noCancelable = "El embarque ya fue impreso y no puede ser cancelado";
    const QString preguntaAutorizar = "¿Seguro de Autorizar la entrega o salida seleccionada?";
    const QString preguntaCancelar = "¿Seguro de cancelar la entrega o salida seleccionada?";
    struct Caso {
        const char* boton;
        qint32 usuario;
        int antes;
        int respuesta;
        QString caja; // the warning or question shown
        int despues;
    };
    const Caso casos[] = {
        {"lbtAutorizar", kUsuario, 0, Yes, preguntaAutorizar, 1},
        {"lbtAutorizar", kUsuario, 0, No, preguntaAutorizar, 0},
        {"lbtAutorizar", kUsuario, 1, Yes, preguntaAutorizar, 1},
        {"lbtAutorizar", kUsuario, 2, Yes, noAutorizable, 2},
        {"lbtAutorizar", kUsuario, 9, Yes, noAutorizable, 9},
        {"lbtAutorizar", kAdmin, 0, Yes, preguntaAutorizar, 1},
        {"lbtAutorizar", kAdmin, 1, No, preguntaAutorizar, 1},
        {"lbtAutorizar", kAdmin, 2, Yes, noAutorizable, 2},
        {"lbtAutorizar", kAdmin, 9, Yes, noAutorizable, 9},
        {"lbtCancelar", kUsuario, 0, Yes, preguntaCancelar, 9},
        {"lbtCancelar", kUsuario, 0, No, preguntaCancelar, 0},
        {"lbtCancelar", kUsuario, 1, Yes, preguntaCancelar, 9},
        {"lbtCancelar", kUsuario, 2, Yes, noCancelable, 2},
        {"lbtCancelar", kUsuario, 9, Yes, noCancelable, 9},
        {"lbtCancelar", kAdmin, 0, Yes, preguntaCancelar, 9},
        {"lbtCancelar", kAdmin, 1, No, preguntaCancelar, 1},
        {"lbtCancelar", kAdmin, 2, Yes, preguntaCancelar, 9},
        {"lbtCancelar", kAdmin, 2, No, preguntaCancelar, 2},
        {"lbtCancelar", kAdmin, 9, Yes, preguntaCancelar, 9},
    };
    for (qint32 usuario : {kUsuario, kAdmin}) {
        abrir(11, usuario);
        for (const Caso& c : casos) {
            if (c.usuario != usuario)
                continue;
            SCOPED_TRACE(QStringLiteral("%1 usuario %2 status %3 respuesta %4")
                             .arg(c.boton)
                             .arg(c.usuario)
                             .arg(c.antes)
                             .arg(c.respuesta)
                             .toStdString());
            ponerStatus(102, c.antes);
            clic("lbtActualizar");
            enfocar(102);
            boxes.shown.clear();
            boxes.answers = {c.respuesta};
            clic(c.boton);
            ASSERT_EQ(boxes.shown.size(), 1u) << textos().join(" | ").toStdString();
            EXPECT_EQ(boxes.shown[0].text, c.caja);
            EXPECT_EQ(status(102), c.despues);
            // The list shows what was written and keeps the row.
            EXPECT_EQ(pantalla->IDEntrega(), 102);
            EXPECT_EQ(pantalla->StatusFocused(), c.despues);
            EXPECT_FALSE(dm->fsaEntregas.updatesPending());
            EXPECT_FALSE(dm->fdcMain().inTransaction());
        }
        pantalla.reset();
    }
}

// The list said "new"; another workstation cancelled the delivery meanwhile. Authorising must not
// bring it back.
TEST_F(fPedidosSalidas, AStatusChangedElsewhereIsCheckedAgainBeforeWriting)
{
    abrir(11, kUsuario);
    enfocar(101);
    ponerStatus(101, 9);
    boxes.answers = {Yes};
    clic("lbtAutorizar");
    EXPECT_EQ(textos(), (QStringList{"¿Seguro de Autorizar la entrega o salida seleccionada?",
                                     "El embarque ya fue impreso o cancelado y no puede ser autorizado"}));
    EXPECT_EQ(status(101), 9);
    EXPECT_EQ(pantalla->StatusFocused(), 9);

    // Deleted meanwhile: said so, nothing created.
    enfocar(102);
    sql("delete from Pedidos_EmbarquesDetalle where id_pedido_embarque = 102");
    sql("delete from Pedidos_Embarques where id_pedido_embarque = 102");
    boxes.shown.clear();
    boxes.answers = {Yes};
    clic("lbtCancelar");
    EXPECT_EQ(textos(), (QStringList{"¿Seguro de cancelar la entrega o salida seleccionada?",
                                     "No se encontro la entrega o salida"}));
    EXPECT_EQ(scalar("select count(*) from Pedidos_Embarques").toInt(), 6);
}

// The server refuses the write: the reason is shown, nothing is written and nothing stays in the cache
// for a later apply.
TEST_F(fPedidosSalidas, ARefusedSaveShowsTheReasonAndLeavesNothingBehind)
{
    abrir(11, kUsuario);
    sql("create trigger bloqueo before update on Pedidos_Embarques begin "
        "select raise(abort, 'la entrega está en uso en otra estación'); end");
    enfocar(101);
    boxes.answers = {Yes};
    clic("lbtAutorizar");
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(boxes.shown[1].text.startsWith("No se pudo guardar la entrega o salida."));
    // What was refused in the user's words, with the server's reason; no internal name.
    EXPECT_TRUE(boxes.shown[1].text.contains("Entrega o salida: la entrega está en uso en otra estación"))
        << boxes.shown[1].text.toStdString();
    EXPECT_FALSE(boxes.shown[1].text.contains("fdq")) << boxes.shown[1].text.toStdString();
    EXPECT_FALSE(dm->fsaEntregas.updatesPending());
    EXPECT_FALSE(dm->fdcMain().inTransaction());
    sql("drop trigger bloqueo");
    EXPECT_EQ(dm->fsaEntregas.applyUpdates(0), 0);
    EXPECT_EQ(status(101), 0);
}

// Editing and the note need a delivery: on an empty list they do nothing (the status actions say why,
// ActionsOnAnEmptyListSayWhy).
TEST_F(fPedidosSalidas, NoFocusedRowMeansNoEditOrNote)
{
    sql("delete from Pedidos_EmbarquesDetalle");
    sql("delete from Pedidos_Embarques");
    abrir(11, kAdmin);
    EXPECT_EQ(pantalla->IDEntrega(), 0);
    for (const char* boton : {"lbtEditar", "bbtNota"})
        clic(boton);
    EXPECT_TRUE(boxes.shown.empty()) << textos().join(" | ").toStdString();
    EXPECT_EQ(scalar("select count(*) from Pedidos_Embarques").toInt(), 0);
}

TEST_F(fPedidosSalidas, TheNoteIsTypedAndWrittenAtOnceUpToItsColumnsSize)
{
    abrir(11, kEscribe);
    struct Caso {
        qint64 entrega;
        QString escrito;
        QString guardado;
        Qt::Key cierre;
    };
    const QString largo = QString(300, u'x');
    const Caso casos[] = {
        {101, "Tocar en bodega", "Tocar en bodega", Qt::Key_Return},
        {104, "Sin importar el status", "Sin importar el status", Qt::Key_Return},
        {102, largo, QString(255, u'x'), Qt::Key_Return},
        {103, "no se guarda", QString(), Qt::Key_Escape},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrega);
        enfocar(c.entrega);
        QString inicial;
        ModalDriver driver([&](QWidget* d) {
            auto* txt = d->findChild<QLineEdit*>("txtNota");
            d->activateWindow();
            QTRY_VERIFY(txt->hasFocus());
            inicial = txt->text();
            QTest::keyClick(txt, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(txt, c.escrito);
            QTest::keyClick(txt, c.cierre);
        });
        clic("bbtNota");
        EXPECT_TRUE(driver.ran());
        EXPECT_EQ(driver.title(), "Editar nota");
        if (c.entrega == 101) {
            EXPECT_EQ(inicial, "Llamar antes");
        }
        EXPECT_EQ(scalar(QStringLiteral("select coalesce(Notas, '') from Pedidos_Embarques where "
                                        "id_pedido_embarque = %1")
                             .arg(c.entrega))
                      .toString(),
                  c.guardado);
        EXPECT_EQ(pantalla->IDEntrega(), c.entrega);
        pantalla->activateWindow();
    }
}

// Runs `accion` once the dialog, closed once, shows again (a refused save opens it on what was typed).
void alReabrir(QDialog* d, std::function<void()> accion)
{
    auto cerrado = std::make_shared<bool>(false);
    QObject::connect(d, &QDialog::finished, d, [cerrado] { *cerrado = true; });
    auto paso = std::make_shared<std::function<void()>>();
    *paso = [d, cerrado, accion, yo = std::weak_ptr(paso)] {
        if (*cerrado && d->isVisible()) {
            accion();
            return;
        }
        QTimer::singleShot(5, [siguiente = yo.lock()] {
            if (siguiente)
                (*siguiente)();
        });
    };
    QTimer::singleShot(0, [paso] { (*paso)(); });
}

// Two workstations write the note of one delivery: this one's write, based on the note it showed, is
// refused once the other changed it; the dialog opens again on what was typed, the message says what
// the note says now, and the merged note is saved.
TEST_F(fPedidosSalidas, ANoteWrittenElsewhereMeanwhileIsNeverOverwrittenUnseen)
{
    abrir(11, kAdmin);
    enfocar(101);
    QString reabierta;
    ModalDriver driver([&](QWidget* d) {
        auto* txt = d->findChild<QLineEdit*>("txtNota");
        d->activateWindow();
        QTRY_VERIFY(txt->hasFocus());
        EXPECT_EQ(txt->text(), "Llamar antes");
        enOtroProceso(db.path(), "update Pedidos_Embarques set Notas = 'Entregar por la rampa 2' where "
                                 "id_pedido_embarque = 101");
        QTest::keyClick(txt, Qt::Key_End);
        QTest::keyClicks(txt, " y tocar en bodega");
        alReabrir(qobject_cast<QDialog*>(d), [&, d, txt] {
            d->activateWindow();
            QTRY_VERIFY(txt->hasFocus());
            reabierta = txt->text();
            QTest::keyClick(txt, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(txt, "Entregar por la rampa 2 y tocar en bodega");
            QTest::keyClick(txt, Qt::Key_Return);
        });
        QTest::keyClick(txt, Qt::Key_Return);
    });
    clic("bbtNota");
    EXPECT_TRUE(driver.ran());
    ASSERT_EQ(textos().size(), 1);
    EXPECT_TRUE(textos()[0].contains(QString::fromUtf8("ahora dice: \"Entregar por la rampa 2\"")))
        << textos()[0].toStdString();
    EXPECT_EQ(reabierta, "Llamar antes y tocar en bodega");
    EXPECT_EQ(scalar("select Notas from Pedidos_Embarques where id_pedido_embarque = 101").toString(),
              "Entregar por la rampa 2 y tocar en bodega");
}

// Without the right to write deliveries, Editar and Nota are disabled, and no key or click on the list
// reaches the editor or the note: Enter, Space, F2, Insert, the buttons' letters, a double-click.
TEST_F(fPedidosSalidas, WithoutTheRightToWriteNoKeyOrClickReachesTheEditorOrTheNote)
{
    abrir(11, kSinPermisos);
    enfocar(101);
    EXPECT_FALSE(w("lbtEditar")->isEnabled());
    EXPECT_FALSE(w("bbtNota")->isEnabled());
    const QString antes =
        scalar("select group_concat(id_pedido_embarque || ':' || coalesce(Notas, '') || ':' "
               "|| coalesce(Destinatario, ''), ',') from Pedidos_Embarques")
            .toString();
    ModalDriver driver([](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }, 1500);
    pantalla->activateWindow();
    QTRY_VERIFY(vista()->hasFocus());
    const std::pair<Qt::Key, Qt::KeyboardModifiers> teclas[] = {
        {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier},
        {Qt::Key_Space, Qt::NoModifier},  {Qt::Key_F2, Qt::NoModifier},
        {Qt::Key_Insert, Qt::NoModifier}, {Qt::Key_E, Qt::AltModifier},
        {Qt::Key_N, Qt::AltModifier},     {Qt::Key_Return, Qt::ControlModifier}};
    for (const auto& [tecla, mods] : teclas)
        QTest::keyClick(vista(), tecla, mods);
    QTest::mouseDClick(vista()->viewport(), Qt::LeftButton, {},
                       vista()->visualRect(vista()->currentIndex()).center());
    // A modal opened by any of them would run the driver inside the key's or click's own handling.
    for (const char* boton : {"lbtEditar", "bbtNota"})
        QTest::mouseClick(w<QAbstractButton>(boton), Qt::LeftButton);
    EXPECT_FALSE(driver.ran()) << driver.title().toStdString();
    EXPECT_TRUE(boxes.shown.empty()) << textos().join(" | ").toStdString();
    EXPECT_EQ(scalar("select group_concat(id_pedido_embarque || ':' || coalesce(Notas, '') || ':' || "
                     "coalesce(Destinatario, ''), ',') from Pedidos_Embarques")
                  .toString(),
              antes);
}

// The right withdrawn while the editor or the note is open: the write asks again and is refused with
// the right it lacks named; nothing is written, no folio is drawn, the button goes disabled.
TEST_F(fPedidosSalidas, ARightWithdrawnMeanwhileIsRefusedWhereTheDeliveryIsWritten)
{
    const QString sinPermiso = QStringLiteral("le falta el permiso \"Nuevo\" de \"Salidas\".");
    const auto folioEntregas = [&] {
        return scalar("select Valor from config where Categoria = 'Pedidos' and Clave = 'Folio Entregas'")
            .toInt();
    };
    const int folioAntes = folioEntregas();
    abrir(0, kEscribe);
    enfocar(106);
    bool reabierto = false;
    {
        ModalDriver driver([&](QWidget* d) {
            d->activateWindow();
            sql("update Usuarios_Permisos set Permiso = 0 where id_usuario = 4");
            auto* destinatario = d->findChild<QWidget*>("dmmDestinatario");
            QTest::mouseClick(destinatario, Qt::LeftButton, {}, QPoint(10, 10));
            QTRY_VERIFY(destinatario->hasFocus());
            QTest::keyClicks(destinatario, " norte");
            alReabrir(qobject_cast<QDialog*>(d), [&, d] {
                reabierto = true;
                QTest::mouseClick(d->findChild<QPushButton*>("btnCancelar"), Qt::LeftButton);
            });
            QTest::mouseClick(d->findChild<QPushButton*>("btnAceptar"), Qt::LeftButton);
        });
        boxes.answers = {zv::ui::mr::Ok, Yes};
        clic("lbtEditar");
        EXPECT_TRUE(driver.ran());
    }
    EXPECT_TRUE(reabierto) << "the editor opens again on what was typed";
    ASSERT_EQ(textos().size(), 2) << textos().join(" | ").toStdString();
    EXPECT_TRUE(textos()[0].startsWith("No se pudo guardar la entrega o salida."))
        << textos()[0].toStdString();
    EXPECT_TRUE(textos()[0].contains("No tiene permiso para guardar entregas o salidas: " + sinPermiso))
        << textos()[0].toStdString();
    EXPECT_EQ(textos()[1], QString::fromUtf8("¿Descartar los cambios?"));
    EXPECT_EQ(scalar("select Destinatario from Pedidos_Embarques where id_pedido_embarque = 106").toString(),
              "Almacen");
    EXPECT_EQ(folioEntregas(), folioAntes);
    EXPECT_FALSE(w("lbtEditar")->isEnabled());
    pantalla.reset();

    sql("update Usuarios_Permisos set Permiso = 1 where id_usuario = 4");
    abrir(11, kEscribe);
    enfocar(101);
    reabierto = false;
    {
        ModalDriver driver([&](QWidget* d) {
            auto* txt = d->findChild<QLineEdit*>("txtNota");
            d->activateWindow();
            QTRY_VERIFY(txt->hasFocus());
            sql("update Usuarios_Permisos set Permiso = 0 where id_usuario = 4");
            QTest::keyClick(txt, Qt::Key_End);
            QTest::keyClicks(txt, " y tocar");
            alReabrir(qobject_cast<QDialog*>(d), [&, d, txt] {
                reabierto = txt->text() == "Llamar antes y tocar";
                QTest::keyClick(d, Qt::Key_Escape);
            });
            QTest::keyClick(txt, Qt::Key_Return);
        });
        clic("bbtNota");
        EXPECT_TRUE(driver.ran());
    }
    EXPECT_TRUE(reabierto) << "the note opens again on what was typed";
    EXPECT_EQ(textos(),
              QStringList{"No tiene permiso para cambiar la nota de una entrega o salida: " + sinPermiso});
    EXPECT_EQ(scalar("select Notas from Pedidos_Embarques where id_pedido_embarque = 101").toString(),
              "Llamar antes");
    EXPECT_FALSE(w("bbtNota")->isEnabled());
}

TEST_F(fPedidosSalidas, PreviewAndPrintWriteTheStatusesOfPrinting)
{
    QTemporaryDir dir;
    DialogosReporte dialogos;
    abrir(11, kUsuario);

    // New and cancelled deliveries are not printed or previewed.
    for (qint64 id : {101, 104}) {
        enfocar(id);
        for (const char* boton : {"lbtPrever", "lbtImprimir"}) {
            boxes.shown.clear();
            clic(boton);
            EXPECT_EQ(textos(), QStringList{"No puede imprimir una salida no autorizada"}) << boton;
        }
    }
    EXPECT_EQ(status(101), 0);

    // Preview: no print, save or export, nothing written.
    enfocar(102);
    bool sinImprimir = false;
    {
        ModalDriver driver([&](QWidget* v) {
            auto* p = qobject_cast<zv::report::PreviewDialog*>(v);
            ASSERT_NE(p, nullptr);
            // Not offered: absent from the preview or hidden.
            const auto fuera = [](QObject* o) {
                auto* a = qobject_cast<QAction*>(o);
                auto* b = qobject_cast<QWidget*>(o);
                return !o || (a && !a->isVisible()) || (b && !b->isVisible());
            };
            sinImprimir = fuera(p->printAction()) && fuera(p->saveAction()) && fuera(p->exportButton());
            QTest::keyClick(v, Qt::Key_Escape);
        });
        clic("lbtPrever");
        EXPECT_TRUE(driver.ran()) << textos().join(" | ").toStdString();
    }
    EXPECT_TRUE(sinImprimir);
    EXPECT_EQ(status(102), 1);

    // Print: each print and PDF export while the preview is open writes 1, the close writes 2, even
    // when the list behind moved meanwhile.
    QList<int> mientras;
    {
        ModalDriver driver([&](QWidget* v) {
            v->activateWindow();
            QTRY_VERIFY(v->isActiveWindow());
            ponerStatus(102, 2);
            dialogos.printTo = dir.filePath("impreso.pdf");
            QTest::keyClick(v, Qt::Key_P, Qt::ControlModifier);
            mientras << status(102);
            ponerStatus(102, 2);
            dialogos.saveTo = dir.filePath("guardado.pdf");
            QTest::keyClick(v, Qt::Key_S, Qt::ControlModifier);
            mientras << status(102);
            pantalla->Modelo()->setFocusedKey(106);
            QTest::keyClick(v, Qt::Key_Escape);
        });
        clic("lbtImprimir");
        EXPECT_TRUE(driver.ran());
    }
    EXPECT_EQ(mientras, (QList<int>{1, 1}));
    EXPECT_EQ(status(102), 2);
    EXPECT_EQ(status(106), 1);
    EXPECT_TRUE(QFileInfo(dir.filePath("impreso.pdf")).size() > 0);
    EXPECT_TRUE(QFileInfo(dir.filePath("guardado.pdf")).size() > 0);
    EXPECT_FALSE(dm->fdqEntregas.active());
    // The company's texts as written, quote included; an empty fax adds nothing, not even its label.
    const zv::report::Report& r = dm->dmImpresion()->repMain;
    EXPECT_EQ(r.variable("Empresa"), "Refacciones O'Neill");
    EXPECT_TRUE(r.variable("Direccion").endsWith(" Teléfonos 81 8000 0000\r\nwww.oneill.mx - ana@empresa.mx"))
        << r.variable("Direccion").toStdString();
    EXPECT_FALSE(r.variable("Direccion").contains("Fax"));

    // Printing a cancelled delivery that the list still shows as authorised: previewed, never revived.
    enfocar(102);
    {
        ModalDriver driver([&](QWidget* v) {
            ponerStatus(102, 9);
            QTest::keyClick(v, Qt::Key_Escape);
        });
        clic("lbtImprimir");
        EXPECT_TRUE(driver.ran());
    }
    EXPECT_EQ(status(102), 9);
}

TEST_F(fPedidosSalidas, DoubleClickPrintsOnlyForThoseWhoMayPrint)
{
    for (qint32 usuario : {kUsuario, kSinPermisos}) {
        SCOPED_TRACE(usuario);
        abrir(11, usuario);
        ponerStatus(102, 1);
        clic("lbtActualizar");
        enfocar(102);
        ModalDriver driver([](QWidget* v) { QTest::keyClick(v, Qt::Key_Escape); }, 2000);
        const QRect r = vista()->visualRect(vista()->currentIndex());
        QTest::mouseDClick(vista()->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_EQ(driver.ran(), usuario == kUsuario);
        EXPECT_EQ(status(102), usuario == kUsuario ? 2 : 1);
        pantalla.reset();
    }
}

TEST_F(fPedidosSalidas, StatusColoursAndTheOrderlessDeliverysOrderCell)
{
    abrir(0);
    struct Caso {
        qint64 entrega;
        QColor fondo;
        QColor letra;
    };
    const Caso casos[] = {{101, QColor("#F5A800"), Qt::black},
                          {102, QColor("#27AE60"), Qt::white},
                          {103, QColor("#2D2A26"), Qt::white},
                          {104, QColor("#C1BDB8"), Qt::white}};
    const zv::ui::GridColumn* status = pantalla->Grid()->column("grdEntregasSMBTVStatusTexto");
    const zv::ui::GridColumn* pedido = pantalla->Grid()->column("grdEntregasSMBTVFolioPedido");
    ASSERT_TRUE(status && status->customDraw && pedido && pedido->customDraw);
    const auto filaDe = [&](qint64 id) {
        for (int i = 0; i < vista()->model()->rowCount(); ++i)
            if (modelo()->valueAt(pantalla->Grid()->modelRow(i), "id_pedido_embarque").toLongLong() == id)
                return i;
        return -1;
    };
    for (const Caso& c : casos) {
        QStyleOptionViewItem o;
        status->customDraw(vista()->model()->index(filaDe(c.entrega), 0), o);
        EXPECT_EQ(o.backgroundBrush.color(), c.fondo) << c.entrega;
        EXPECT_EQ(o.palette.color(QPalette::Text), c.letra) << c.entrega;
    }
    QStyleOptionViewItem sin, con;
    pedido->customDraw(vista()->model()->index(filaDe(105), 0), sin);
    pedido->customDraw(vista()->model()->index(filaDe(102), 0), con);
    EXPECT_EQ(sin.backgroundBrush.color(), QColor("#C0392B"));
    EXPECT_EQ(con.backgroundBrush.style(), Qt::NoBrush);
}

TEST_F(fPedidosSalidas, PickingAnOrderInTheHeaderReloadsTheList)
{
    abrir(0);
    QTest::keyClick(w("lcbPedidos"), Qt::Key_Tab); // nothing changes by leaving it
    pantalla->fraPedidoDatos()->SetIDPedido(11);
    EXPECT_EQ(pantalla->IDPedido(), 11);
    EXPECT_EQ(folios(), (QList<qint64>{1, 2, 3, 4}));
    EXPECT_FALSE(pantalla->Grid()->columnVisible("grdEntregasSMBTVFolioPedido"));
    w("lcbPedidos")->setFocus();
    QTest::keyClick(w("lcbPedidos"), Qt::Key_Delete);
    EXPECT_EQ(pantalla->IDPedido(), 0);
    EXPECT_EQ(folios(), (QList<qint64>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(pantalla->Grid()->columnVisible("grdEntregasSMBTVFolioPedido"));
    // The order's folio typed into the look-up.
    QTest::keyClicks(w("lcbPedidos"), "501");
    EXPECT_EQ(pantalla->IDPedido(), 11);
    EXPECT_EQ(folios(), (QList<qint64>{1, 2, 3, 4}));
}

TEST_F(fPedidosSalidas, TheLayoutIsKeptBetweenCalls)
{
    abrir(11);
    pantalla->Grid()->setColumnVisible("grdEntregasSMBTVPlacas", false);
    pantalla.reset();
    abrir(11);
    EXPECT_FALSE(pantalla->Grid()->columnVisible("grdEntregasSMBTVPlacas"));
    EXPECT_TRUE(pantalla->Grid()->columnVisible("grdEntregasSMBTVConductor"));
}

// New and Edit through the delivery editor, typed into by keys: the order's client by the order's id
// (order 12 is delivered, so the list of authorised orders does not hold it), a folio drawn only for a
// delivery accepted without one, the delivery's own order and client kept when edited from the list of
// every delivery, nothing written when the editor is cancelled.
TEST_F(fPedidosSalidas, NewAndEditGoThroughTheDeliveryEditor)
{
    const auto folioEntregas = [&] {
        return scalar("select Valor from config where Categoria = 'Pedidos' and Clave = 'Folio Entregas'")
            .toInt();
    };
    const int folioAntes = folioEntregas();
    // In the editor: Insert on the lines, "Desde pedido...", the order's first line, the recipient typed,
    // Aceptar with the mouse.
    const auto llenarDesdePedido = [](QWidget* w) {
        w->activateWindow();
        auto* lineas = w->findChild<zv::ui::DataGrid*>("grdDetalle");
        ASSERT_NE(lineas, nullptr);
        pollUntil([] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return false;
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
            return true;
        });
        // The line picker opens over the editor: Enter on its first line.
        auto elegido = std::make_shared<bool>(false);
        pollUntil([elegido, w] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || m == w)
                return false;
            auto* v = m->findChild<QTableView*>("grdPartidasDBTV");
            EXPECT_NE(v, nullptr);
            if (!v)
                return true;
            v->setFocus();
            QTest::keyClick(v, Qt::Key_Return);
            *elegido = true;
            return true;
        });
        lineas->view()->setFocus();
        QTest::keyClick(lineas->view(), Qt::Key_Insert);
        EXPECT_TRUE(*elegido);
        w->activateWindow();
        auto* destinatario = w->findChild<QWidget*>("dmmDestinatario");
        QTest::mouseClick(destinatario, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_VERIFY(destinatario->hasFocus());
        QTest::keyClicks(destinatario, "Recibe Ana en rampa 2");
        QTest::mouseClick(w->findChild<QPushButton*>("btnAceptar"), Qt::LeftButton);
        if (w->isVisible()) {
            ADD_FAILURE() << "the editor refused";
            static_cast<QDialog*>(w)->reject();
        }
    };

    abrir(12, kAdmin);
    {
        ModalDriver driver(llenarDesdePedido);
        clic("lbeNuevaEntrega");
        EXPECT_TRUE(driver.ran());
        EXPECT_EQ(driver.title(), "Editar salida");
    }
    EXPECT_TRUE(boxes.shown.empty()) << textos().join(" | ").toStdString();
    const qint64 nueva = scalar("select max(id_pedido_embarque) from Pedidos_Embarques").toLongLong();
    EXPECT_GT(nueva, 107);
    const QVariantMap fila{{"id", nueva}};
    EXPECT_EQ(
        scalar("select id_pedido || '|' || id_cliente || '|' || Tipo || '|' || Status || '|' || Folio || "
               "'|' || Destinatario from Pedidos_Embarques where id_pedido_embarque = :id",
               fila)
            .toString(),
        QStringLiteral("12|2|Pedido|0|%1|Recibe Ana en rampa 2").arg(folioAntes + 1));
    EXPECT_EQ(scalar("select group_concat(Descripcion) from Pedidos_EmbarquesDetalle where "
                     "id_pedido_embarque = :id",
                     fila)
                  .toString(),
              "Lamina");
    EXPECT_EQ(pantalla->IDEntrega(), 106) << "the list keeps the row it was on";

    // Cancelled: nothing written, no folio drawn.
    {
        ModalDriver driver(
            [](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>("btnCancelar"), Qt::LeftButton); });
        clic("lbeNuevaEntrega");
        EXPECT_TRUE(driver.ran());
    }
    EXPECT_EQ(scalar("select count(*) from Pedidos_Embarques").toInt(), 8);
    EXPECT_EQ(folioEntregas(), folioAntes + 1);
    pantalla.reset();

    // Edit from every delivery: delivery 106 of order 12 keeps its order and client, and its folio.
    abrir(0, kAdmin);
    enfocar(106);
    {
        ModalDriver driver([](QWidget* w) {
            w->activateWindow();
            auto* destinatario = w->findChild<QWidget*>("dmmDestinatario");
            QTest::mouseClick(destinatario, Qt::LeftButton, {}, QPoint(10, 10));
            QTRY_VERIFY(destinatario->hasFocus());
            QTest::keyClick(destinatario, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(destinatario, " norte");
            QTest::mouseClick(w->findChild<QPushButton*>("btnAceptar"), Qt::LeftButton);
            if (w->isVisible()) {
                ADD_FAILURE() << "the editor refused";
                static_cast<QDialog*>(w)->reject();
            }
        });
        clic("lbtEditar");
        EXPECT_TRUE(driver.ran());
    }
    EXPECT_TRUE(boxes.shown.empty()) << textos().join(" | ").toStdString();
    EXPECT_EQ(scalar("select id_pedido || '|' || id_cliente || '|' || Folio || '|' || Destinatario from "
                     "Pedidos_Embarques where id_pedido_embarque = 106")
                  .toString(),
              "12|2|6|Almacen norte");
    EXPECT_EQ(folioEntregas(), folioAntes + 1);
}

// The whole found list as a workbook: the file named in the save dialog by keys, the visible columns
// under their captions, every found row, typed cells, a note that looks like a formula kept as text,
// then the file handed to the desktop to open.
TEST_F(fPedidosSalidas, TheExportWritesTheFoundListAndOpensIt)
{
    sql("update Pedidos_Embarques set Notas = '=HYPERLINK(\"http://x\")' where id_pedido_embarque = 102");
    QTemporaryDir dir;
    const QString ruta = dir.filePath("entregas.xlsx");
    Abridor abridor;
    abrir(11);
    // Typed into the find panel: the two deliveries sent by freight.
    auto* buscar = w<QLineEdit>("findPanel");
    buscar->setFocus();
    QTest::keyClicks(buscar, "Flete");
    QTRY_COMPARE(modelo()->rowCount(), 2);
    ModalDriver driver([&](QWidget* d) {
        auto* nombre = d->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(nombre, nullptr);
        d->activateWindow();
        nombre->setFocus();
        QTRY_VERIFY(nombre->hasFocus());
        QTest::keyClicks(nombre, ruta);
        QTest::keyClick(nombre, Qt::Key_Return);
    });
    clic("lbtExportar");
    ASSERT_TRUE(driver.ran());
    EXPECT_TRUE(boxes.shown.empty()) << textos().join(" | ").toStdString();
    ASSERT_EQ(abridor.abiertos, QList<QUrl>{QUrl::fromLocalFile(ruta)});
    const XlsxSheet hoja = XlsxSheet::read(ruta);
    ASSERT_TRUE(hoja.ok());
    EXPECT_EQ(hoja.row(0), (QStringList{"Status", "Tipo", "Folio", "Fecha", "Transporte", "Placas",
                                        "Conductor", "Destinatario", "Impreso", "Notas"}));
    EXPECT_EQ(hoja.rowCount(), 3) << "the header and the two found rows";
    EXPECT_FALSE(hoja.anyFormula());
    // Newest first: folio 3 then 2.
    EXPECT_EQ(hoja.text(1, 2), "3");
    EXPECT_TRUE(hoja.cell(1, 2).type.isEmpty()) << "the folio is a number";
    EXPECT_TRUE(hoja.cell(1, 3).type.isEmpty()) << "the date is a number";
    EXPECT_FALSE(hoja.cell(1, 3).format.isEmpty()) << "with a date format";
    EXPECT_EQ(hoja.text(2, 9), "=HYPERLINK(\"http://x\")");
    EXPECT_FALSE(hoja.cell(2, 9).formula);
    EXPECT_EQ(hoja.text(1, 0), "Impreso");
}

// From the keyboard alone: the list has the focus when shown, arrows move the row, Tab reaches every
// button of the bar, Space presses the one with the focus, Esc closes the screen.
TEST_F(fPedidosSalidas, TheScreenIsWorkedFromTheKeyboard)
{
    abrir(11, kUsuario);
    pantalla->activateWindow();
    QTRY_VERIFY(vista()->hasFocus());
    const qint64 primera = pantalla->IDEntrega();
    QTest::keyClick(vista(), Qt::Key_Down);
    EXPECT_NE(pantalla->IDEntrega(), primera);
    QTest::keyClick(vista(), Qt::Key_Up);
    EXPECT_EQ(pantalla->IDEntrega(), primera); // folio 4, cancelled
    // One round of Tab, from the list back to the list; Space on Cancelar on the way.
    QStringList alcanzados;
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* f = QApplication::focusWidget();
        if (f == vista())
            break;
        if (qobject_cast<QAbstractButton*>(f))
            alcanzados << f->objectName();
        if (f->objectName() == "lbtCancelar")
            QTest::keyClick(f, Qt::Key_Space);
    }
    for (const char* b : {"lbeNuevaEntrega", "lbtEditar", "bbtNota", "lbtAutorizar", "lbtCancelar",
                          "lbtPrever", "lbtImprimir", "lbtExportar", "lbtActualizar"}) {
        // Not granted to this user ("Nuevo"): a disabled button takes no focus.
        const bool concedido = QLatin1String(b) != QLatin1String("lbeNuevaEntrega") &&
                               QLatin1String(b) != QLatin1String("lbtEditar") &&
                               QLatin1String(b) != QLatin1String("bbtNota");
        EXPECT_EQ(alcanzados.contains(QLatin1String(b)), concedido) << b;
    }
    EXPECT_EQ(textos(), QStringList{"El embarque ya fue impreso y no puede ser cancelado"});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(pantalla->isVisible());
}

// An empty list (nothing found) gives every action on a delivery its refusal, pressed with the mouse
// or with Enter on the focused button; nothing is written.
TEST_F(fPedidosSalidas, ActionsOnAnEmptyListSayWhy)
{
    const QString noImprimible = "No puede imprimir una salida no autorizada";
    struct Caso {
        const char* boton;
        bool conEnter;
        int icono;
        QString caja;
    };
    const Caso casos[] = {
        {"lbtAutorizar", false, zv::ui::mb::IconWarning,
         "El embarque ya fue impreso o cancelado y no puede ser autorizado"},
        {"lbtCancelar", true, zv::ui::mb::IconWarning, "El embarque ya fue impreso y no puede ser cancelado"},
        {"lbtPrever", false, 0, noImprimible},
        {"lbtImprimir", true, 0, noImprimible},
    };
    abrir(0);
    const QString antes =
        scalar("select group_concat(Status || ':' || coalesce(Notas, ''), ',') from Pedidos_Embarques")
            .toString();
    pantalla->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vista()->hasFocus(); }));
    // Ctrl+F from the list reaches the find box.
    QTest::keyClick(vista(), Qt::Key_F, Qt::ControlModifier);
    QLineEdit* buscar = pantalla->Grid()->findPanel();
    ASSERT_EQ(QApplication::focusWidget(), buscar);
    QTest::keyClicks(buscar, "ninguna entrega dice esto");
    ASSERT_TRUE(QTest::qWaitFor([&] { return modelo()->rowCount() == 0; }));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.boton);
        boxes.shown.clear();
        auto* b = w<QAbstractButton>(c.boton);
        if (c.conEnter) {
            b->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == b; }));
            QTest::keyClick(b, Qt::Key_Return);
        } else {
            clic(c.boton);
        }
        ASSERT_EQ(boxes.shown.size(), 1u) << textos().join(" | ").toStdString();
        EXPECT_EQ(boxes.shown[0].text, c.caja);
        EXPECT_EQ(boxes.shown[0].style & 0xF0, c.icono);
    }
    EXPECT_EQ(scalar("select group_concat(Status || ':' || coalesce(Notas, ''), ',') from Pedidos_Embarques")
                  .toString(),
              antes);
}

// The columns share the list's width: none off the right edge, dates and numbers whole, and a wider
// screen gives the texts the room. A width the user drags stays, the others fit around it.
TEST_F(fPedidosSalidas, ColumnsFitTheWidthWithDatesWhole)
{
    sql("update Pedidos_Embarques set Fecha_Autorizacion = '2026-03-02 16:45:00.000', Conductor = "
        "'Maria de los Angeles Gutierrez Villarreal', Destinatario = 'Almacen general de refacciones norte', "
        "Notas = 'Entregar por la puerta trasera del almacen'");
    struct Caso {
        qint64 pedido;
        int ancho;
    };
    const auto ocupado = [this] {
        int total = 0;
        for (const QString& columna : pantalla->Grid()->visibleColumns())
            total += pantalla->Grid()->columnWidth(columna);
        return total;
    };
    for (const Caso& c : {Caso{0, 904}, Caso{11, 904}, Caso{0, 1366}}) {
        SCOPED_TRACE(QStringLiteral("pedido %1, %2 px").arg(c.pedido).arg(c.ancho).toStdString());
        abrir(c.pedido);
        pantalla->resize(c.ancho, 641);
        zv::ui::DataGrid* g = pantalla->Grid();
        // Once the screen's layout has given the list its width, the columns fill it exactly.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return g->width() > c.ancho - 40 && ocupado() == vista()->viewport()->width(); }));
        QStringList enteras = {"grdEntregasSMBTVFecha", "grdEntregasSMBTVFecha_Autorizacion",
                               "grdEntregasSMBTVFolio"};
        if (c.pedido == 0)
            enteras << "grdEntregasSMBTVFolioPedido";
        for (const QString& entera : enteras) {
            const QString texto = g->cellText(0, entera);
            EXPECT_FALSE(texto.isEmpty()) << entera.toStdString();
            EXPECT_GE(g->columnWidth(entera), vista()->fontMetrics().horizontalAdvance(texto) + 8)
                << entera.toStdString() << " " << texto.toStdString();
        }
        pantalla.reset();
    }

    abrir(0);
    zv::ui::DataGrid* g = pantalla->Grid();
    QHeaderView* h = vista()->horizontalHeader();
    const int conductor = g->modelColumn("grdEntregasSMBTVConductor");
    const int borde = h->sectionViewportPosition(conductor) + h->sectionSize(conductor) - 1;
    QTest::mousePress(h->viewport(), Qt::LeftButton, {}, QPoint(borde, h->height() / 2));
    QTest::mouseMove(h->viewport(), QPoint(borde + 60, h->height() / 2));
    QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, QPoint(borde + 60, h->height() / 2));
    const int arrastrado = g->columnWidth("grdEntregasSMBTVConductor");
    EXPECT_GT(arrastrado, h->sectionSize(conductor) - 1);
    pantalla->resize(1000, 641);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return g->width() > 960 && ocupado() == vista()->viewport()->width(); }));
    EXPECT_EQ(g->columnWidth("grdEntregasSMBTVConductor"), arrastrado);
}

// The note under the chosen row is written in the selection's text colour, not in blue on its blue.
TEST_F(fPedidosSalidas, TheNoteUnderTheChosenRowReadsOnTheSelection)
{
    abrir(11);
    enfocar(101);
    const int fila = vista()->currentIndex().row();
    ASSERT_GE(fila, 0);
    const int linea = vista()->fontMetrics().height() + 6;
    const QRect nota(0, vista()->rowViewportPosition(fila) + linea, vista()->viewport()->width(),
                     vista()->rowHeight(fila) - linea);
    const QImage imagen = vista()->viewport()->grab().toImage();
    const QColor texto = vista()->palette().color(QPalette::HighlightedText);
    int claros = 0;
    for (int y = nota.top(); y <= nota.bottom(); ++y)
        for (int x = nota.left(); x <= nota.right(); ++x) {
            const QColor c = imagen.pixelColor(x, y);
            if (std::abs(c.red() - texto.red()) + std::abs(c.green() - texto.green()) +
                    std::abs(c.blue() - texto.blue()) <
                60)
                ++claros;
        }
    EXPECT_GT(claros, 20) << "the note of the chosen row does not show in its selection's text colour";
}

// A workbook in a folder that does not exist is refused with a message and the dialog comes back with
// the name typed; nothing is written or opened.
TEST_F(fPedidosSalidas, TheExportRefusesAFolderThatDoesNotExist)
{
    abrir(11);
    Abridor abridor;
    QStringList nombres;
    int vistas = 0;
    auto vivo = std::make_shared<bool>(true);
    std::function<void()> vigilar = [&, vivo] {
        if (!*vivo)
            return;
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (d && d->isVisible()) {
            ++vistas;
            auto* nombre = d->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(nombre, nullptr);
            nombres << nombre->text();
            if (vistas == 1) {
                d->activateWindow();
                nombre->setFocus();
                ASSERT_TRUE(QTest::qWaitFor([nombre] { return nombre->hasFocus(); }));
                QTest::keyClicks(nombre, "/no/existe/entregas.xlsx");
                QTest::keyClick(nombre, Qt::Key_Return);
            } else {
                QTest::keyClick(d, Qt::Key_Escape);
                return;
            }
        }
        QTimer::singleShot(5, vigilar);
    };
    QTimer::singleShot(0, vigilar);
    clic("lbtExportar");
    *vivo = false;
    EXPECT_EQ(vistas, 2);
    ASSERT_EQ(boxes.shown.size(), 1u) << textos().join(" | ").toStdString();
    EXPECT_EQ(boxes.shown[0].text, "La carpeta \"/no/existe\" no existe. Elija una carpeta que exista.");
    ASSERT_EQ(nombres.size(), 2);
    EXPECT_EQ(nombres[1], "entregas.xlsx");
    EXPECT_TRUE(abridor.abiertos.isEmpty());
    EXPECT_FALSE(QFile::exists("/no/existe/entregas.xlsx"));
}

TEST_F(fPedidosSalidas, TheExportAsksWhereToSaveTheWorkbook)
{
    abrir(11);
    QString titulo, filtro;
    bool pregunta = false;
    ModalDriver driver([&](QWidget* d) {
        auto* f = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(f, nullptr);
        titulo = f->windowTitle();
        filtro = f->nameFilters().join(";");
        pregunta = !f->testOption(QFileDialog::DontConfirmOverwrite);
        EXPECT_EQ(f->defaultSuffix(), "xlsx");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    clic("lbtExportar");
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(titulo, "Exportar a Microsoft Excel");
    EXPECT_EQ(filtro, "Libro de Microsoft Excel (*.xlsx)");
    EXPECT_TRUE(pregunta);
}

} // namespace
} // namespace zv::test

#include "fPedidosSalidasTest.moc"
