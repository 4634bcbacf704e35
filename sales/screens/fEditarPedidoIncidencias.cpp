#include "sales/screens/fEditarPedidoIncidencias.h"

#include "foundation/Kavro.Mensajes.h"
#include "platform/log/Log.h"
#include "platform/ui/DBSpinEdit.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ModalShow.h"
#include "sales/data/dZarvek.h"
#include "sales/screens/uIncidencias.h"
#include "sales/screens/uPedidoAcciones.h"
#include "ui_fEditarPedidoIncidencias.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>
#include <QStandardItemModel>
#include <QStyle>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <thread>
#include <utility>

namespace {

constexpr int kLado = 96;
// A copy that takes longer than this shows its progress and can be cancelled.
constexpr int kMostrarProgresoMs = 300;

// The picture centred on a square, so every thumbnail takes the same room in the list.
QIcon enCuadro(const QImage& AImagen)
{
    QPixmap lienzo(kLado, kLado);
    lienzo.fill(Qt::transparent);
    QPainter p(&lienzo);
    p.drawImage((kLado - AImagen.width()) / 2, (kLado - AImagen.height()) / 2, AImagen);
    p.setPen(QColor(0xC8, 0xC8, 0xC8));
    p.drawRect(QRect((kLado - AImagen.width()) / 2, (kLado - AImagen.height()) / 2, AImagen.width() - 1,
                     AImagen.height() - 1));
    return QIcon(lienzo);
}

} // namespace

TfrmEditarPedidoIncidencias::TfrmEditarPedidoIncidencias(QWidget* AOwner)
    : TERPFormEdit(AOwner), ui(std::make_unique<Ui::TfrmEditarPedidoIncidencias>()),
      FCerrando(std::make_shared<std::atomic<bool>>(false)), FHilos(std::make_unique<QThreadPool>())
{
    ui->setupUi(this);
    TdmZarvek& dm = *dmZarvek;
    // Decoding is mostly waiting on the disk and the decoder: a few at once, never the whole machine.
    FHilos->setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 1, 4));
    {
        // What a file shows until its thumbnail is drawn: the empty frame of one.
        QPixmap marco(kLado, kLado);
        marco.fill(Qt::transparent);
        QPainter p(&marco);
        p.setPen(QColor(0xE0, 0xE0, 0xE0));
        p.drawRect(QRect(8, 16, kLado - 17, kLado - 33));
        FPendiente = QIcon(marco);
    }

    FCarpeta = zv::sales::RutaIncidencias(dm.Config(), dm.fdqPedidos[QStringLiteral("UID")].asString());
    zv::sales::RevisarCarpetaIncidencias(FCarpeta);
    if (!QDir().mkpath(FCarpeta))
        throw zv::Exception(
            QStringLiteral("No se pudo crear la carpeta de incidencias \"%1\"").arg(FCarpeta));
    zv::sales::RevisarCarpetaIncidencias(FCarpeta);

    EnlazarPedido({{ui->dmmIncidencias, "Incidencias"},
                   {ui->dseNumeroIncidencias, "Numero_Incidencias"},
                   {ui->dmmResoluciones, "Resoluciones"}});

    FFotos = new QStandardItemModel(this);
    QListView* lista = ui->slvFotos;
    lista->setModel(FFotos);
    lista->setViewMode(QListView::IconMode);
    lista->setIconSize(QSize(kLado, kLado));
    // Room for a name of two lines; a longer one keeps its extension in sight.
    lista->setGridSize(QSize(kLado + 34, kLado + 2 * lista->fontMetrics().height() + 16));
    lista->setResizeMode(QListView::Adjust);
    lista->setMovement(QListView::Static);
    lista->setWordWrap(true);
    lista->setTextElideMode(Qt::ElideMiddle);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->setMouseTracking(true);
    lista->setAttribute(Qt::WA_Hover);
    // Every item has the same size, so the list lays out 300 files without asking each one.
    lista->setUniformItemSizes(true);
    lista->viewport()->installEventFilter(this);
    FVigilante = new QFileSystemWatcher(QStringList{FCarpeta}, this);
    connect(FVigilante, &QFileSystemWatcher::directoryChanged, this, [this] { CargarFotos(); });
    CargarFotos();

    ui->btnCargar->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    connect(ui->btnCargar, &QPushButton::clicked, this,
            [this] { zv::ui::guarded([this] { btnCargarClick(); }); });
    connect(ui->btnAceptar, &QPushButton::clicked, this,
            [this] { zv::ui::guarded([this] { Aceptar(ui->btnAceptar); }); });
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    const bool permiso = PuedeEditar();
    ui->dseNumeroIncidencias->setReadOnlyControl(!permiso);
    ui->dmmIncidencias->setReadOnlyControl(!permiso);
    ui->dmmResoluciones->setReadOnlyControl(!permiso);
    ui->btnCargar->setEnabled(permiso);
    ui->btnAceptar->setEnabled(permiso);
}

TfrmEditarPedidoIncidencias::~TfrmEditarPedidoIncidencias()
{
    // Nothing queued starts any more; what is drawing ends before the screen it reports to goes.
    *FCerrando = true;
    FHilos->clear();
    FHilos->waitForDone();
}

void TfrmEditarPedidoIncidencias::reject()
{
    if (FSubidos.size() == 1)
        KavroMsg.ShowMsgInfo(
            QStringLiteral(
                "El archivo \"%1\" ya se subió y se queda en la carpeta de incidencias del pedido.")
                .arg(FSubidos.constFirst()));
    else if (FSubidos.size() > 1)
        KavroMsg.ShowMsgInfo(QStringLiteral("Los archivos subidos ya están en la carpeta de incidencias del "
                                            "pedido y se quedan ahí:\n\n%1")
                                 .arg(FSubidos.join(u'\n')));
    TERPFormEdit::reject();
}

bool TfrmEditarPedidoIncidencias::PuedeEditar()
{
    return dmZarvek &&
           dmZarvek->Usuario().Permiso(QStringLiteral("Pedidos"), QStringLiteral("Incidencias_Editar"));
}

std::unique_ptr<QFileDialog> TfrmEditarPedidoIncidencias::CrearDialogoSubir()
{
    auto dialogo = std::make_unique<QFileDialog>(this, QStringLiteral("Subir imagenes"), QDir::homePath());
    dialogo->setObjectName(QStringLiteral("fsvSubir"));
    // An open dialog: the chosen file must exist, so a typed name that does not is refused there.
    dialogo->setAcceptMode(QFileDialog::AcceptOpen);
    dialogo->setFileMode(QFileDialog::ExistingFile);
    dialogo->setNameFilters({QStringLiteral("Imagen JPG (*.jpg)"), QStringLiteral("Imagen PNG (*.png)"),
                             QStringLiteral("Documento PDF (*.pdf)")});
    dialogo->setDefaultSuffix(QStringLiteral("jpg"));
    return dialogo;
}

void TfrmEditarPedidoIncidencias::btnCargarClick()
{
    const std::unique_ptr<QFileDialog> dialogo = CrearDialogoSubir();
    if (zv::ui::showModal(*dialogo) != QDialog::Accepted || dialogo->selectedFiles().isEmpty())
        return;
    const QString archivo = dialogo->selectedFiles().constFirst();
    // The right may have been withdrawn since the screen opened.
    if (!PuedeEditar()) {
        ui->btnCargar->setEnabled(false);
        throw zv::Exception(QStringLiteral("No tiene permiso para subir archivos de incidencias"),
                            "EPermisoDenegado");
    }
    // The setting and the order's UID are read again: the folder is the one they name now.
    TdmZarvek& dm = *dmZarvek;
    const QString carpeta =
        zv::sales::RutaIncidencias(dm.Config(), dm.fdqPedidos[QStringLiteral("UID")].asString());
    const QString copia = Subir(archivo, carpeta);
    if (copia.isEmpty()) {
        zv::log::info(QStringLiteral("Subida cancelada: %1").arg(archivo));
        return;
    }
    zv::log::info(QStringLiteral("Incidencia subida: %1").arg(copia));
    const QString nombre = QFileInfo(copia).fileName();
    if (!FSubidos.contains(nombre))
        FSubidos << nombre;
    CargarFotos();
    const QList<QStandardItem*> nuevo = FFotos->findItems(nombre);
    if (!nuevo.isEmpty())
        ui->slvFotos->setCurrentIndex(nuevo.constFirst()->index());
}

QString TfrmEditarPedidoIncidencias::Subir(const QString& AArchivo, const QString& ACarpeta)
{
    // The copy runs on a thread of its own, so a large file or a slow share never freezes the screen.
    struct Estado {
        std::atomic<qint64> copiado{0};
        std::atomic<qint64> total{0};
        std::atomic<bool> cancelar{false};
        std::atomic<bool> terminado{false};
        QString copia;
        std::exception_ptr falla;
    };
    auto estado = std::make_shared<Estado>();
    // Joined on every way out, a failure here included.
    struct Hilo {
        Estado& estado;
        std::thread t;
        ~Hilo()
        {
            estado.cancelar = true;
            if (t.joinable())
                t.join();
        }
    } hilo{*estado, {}};
    hilo.t = std::thread([estado, AArchivo, ACarpeta] {
        try {
            estado->copia =
                zv::sales::CopiarIncidencia(AArchivo, ACarpeta, [&e = *estado](qint64 c, qint64 t) {
                    e.copiado = c;
                    e.total = t;
                    return !e.cancelar;
                });
        } catch (...) {
            estado->falla = std::current_exception();
        }
        estado->terminado = true;
    });

    QProgressDialog progreso(QStringLiteral("Subiendo \"%1\"...").arg(QFileInfo(AArchivo).fileName()),
                             QStringLiteral("Cancelar"), 0, 1000, this);
    progreso.setObjectName(QStringLiteral("prgSubir"));
    progreso.setWindowTitle(QStringLiteral("Subir imagenes"));
    progreso.setWindowModality(Qt::WindowModal);
    progreso.setAutoClose(false);
    progreso.setAutoReset(false);
    progreso.setMinimumDuration(0);
    progreso.hide();
    connect(&progreso, &QProgressDialog::canceled, this, [&] {
        estado->cancelar = true;
        progreso.setLabelText(QStringLiteral("Cancelando..."));
    });
    QEventLoop espera;
    QTimer avance;
    avance.setInterval(20);
    connect(&avance, &QTimer::timeout, &espera, [&] {
        if (estado->terminado) {
            espera.exit(0);
            return;
        }
        const qint64 total = estado->total;
        if (total > 0 && progreso.isVisible())
            progreso.setValue(int(estado->copiado * 1000 / total));
    });
    // A quick copy ends before anything shows, and meanwhile the screen takes no keys or clicks; a
    // longer one shows its progress, modal to the screen, with Cancelar.
    QTimer::singleShot(kMostrarProgresoMs, &espera, [&] {
        if (!estado->terminado)
            espera.exit(1);
    });
    avance.start();
    if (espera.exec(QEventLoop::ExcludeUserInputEvents) == 1) {
        progreso.show();
        espera.exec();
    }
    avance.stop();
    hilo.t.join();
    progreso.hide();
    if (estado->falla)
        std::rethrow_exception(estado->falla);
    return estado->copia;
}

void TfrmEditarPedidoIncidencias::CargarFotos()
{
    const QString actual = ui->slvFotos->currentIndex().data().toString();
    FFotos->clear();
    FItems.clear();
    // A folder replaced by a link while the screen is open is not followed either.
    if (QFileInfo(FCarpeta).isSymLink())
        return;
    const QFileInfoList archivos = QDir(FCarpeta).entryInfoList(
        zv::sales::FiltrosIncidencias(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
        QDir::Name | QDir::IgnoreCase);
    QStringList porDibujar;
    QList<QStandardItem*> items;
    items.reserve(archivos.size());
    QStandardItem* elegido = nullptr;
    for (const QFileInfo& archivo : archivos) {
        // A link to a pipe or a device is listed as a file, and reading a pipe would wait forever.
        if (!archivo.isFile())
            continue;
        const QString ruta = archivo.absoluteFilePath();
        auto* item = new QStandardItem(archivo.fileName());
        item->setToolTip(archivo.fileName());
        // Only a file drawn before needs its date: turning a date to local time costs more than the rest.
        const auto enCache = FMiniaturas.constFind(ruta);
        const bool lista = enCache != FMiniaturas.constEnd() && enCache->tamano == archivo.size() &&
                           enCache->fecha == archivo.lastModified().toMSecsSinceEpoch();
        item->setIcon(lista ? enCache->icono : FPendiente);
        if (lista && !enCache->motivo.isEmpty())
            item->setToolTip(archivo.fileName() + u'\n' + enCache->motivo);
        item->setData(lista, RolMiniaturaLista);
        items << item;
        FItems.insert(ruta, item);
        if (archivo.fileName() == actual)
            elegido = item;
        if (!lista)
            porDibujar << ruta;
    }
    // In one go, so the list lays itself out once rather than once per file.
    FFotos->invisibleRootItem()->appendRows(items);
    if (elegido)
        ui->slvFotos->setCurrentIndex(elegido->index());
    FPorDibujar = porDibujar;
    if (FListaPintada)
        QMetaObject::invokeMethod(this, &TfrmEditarPedidoIncidencias::DibujarPendientes,
                                  Qt::QueuedConnection);
}

bool TfrmEditarPedidoIncidencias::eventFilter(QObject* AObjeto, QEvent* AEvento)
{
    // Drawing starts once the list has been painted, so the screen shows before any decoding competes
    // with it.
    if (!FListaPintada && AObjeto == ui->slvFotos->viewport() && AEvento->type() == QEvent::Paint) {
        FListaPintada = true;
        QMetaObject::invokeMethod(this, &TfrmEditarPedidoIncidencias::DibujarPendientes,
                                  Qt::QueuedConnection);
    }
    return TERPFormEdit::eventFilter(AObjeto, AEvento);
}

void TfrmEditarPedidoIncidencias::DibujarPendientes()
{
    for (const QString& ruta : std::exchange(FPorDibujar, {}))
        Dibujar(ruta);
}

void TfrmEditarPedidoIncidencias::Dibujar(const QString& ARuta)
{
    if (FDibujando.contains(ARuta))
        return;
    FDibujando.insert(ARuta);
    FHilos->start([ARuta, cerrando = FCerrando, pantalla = this] {
        if (*cerrando)
            return;
        // The size and date of what is drawn, read before it: a change meanwhile is drawn again.
        const QFileInfo info(ARuta);
        const qint64 tamano = info.size();
        const qint64 fecha = info.lastModified().toMSecsSinceEpoch();
        QImage imagen;
        QString motivo;
        try {
            imagen = zv::sales::MiniaturaIncidencia(ARuta, kLado);
        } catch (const zv::Exception& e) {
            // Something else put in its place since it was listed: its item and the log say why; a
            // thumbnail is not worth a box.
            motivo = e.message();
            zv::log::warning(motivo);
        }
        // The screen waits for this task before it goes, so it is still there to be told.
        QMetaObject::invokeMethod(
            pantalla, [=] { pantalla->MiniaturaLista(ARuta, tamano, fecha, imagen, motivo); },
            Qt::QueuedConnection);
    });
}

void TfrmEditarPedidoIncidencias::MiniaturaLista(const QString& ARuta, qint64 ATamano, qint64 AFecha,
                                                 const QImage& AImagen, const QString& AMotivo)
{
    FDibujando.remove(ARuta);
    // A file that cannot be read still shows, with the generic icon of its kind.
    const QIcon icono = AImagen.isNull() ? style()->standardIcon(QStyle::SP_FileIcon) : enCuadro(AImagen);
    FMiniaturas.insert(ARuta, {ATamano, AFecha, icono, AMotivo});
    QStandardItem* item = FItems.value(ARuta);
    if (!item)
        return;
    const QFileInfo info(ARuta);
    const qint64 fecha = info.lastModified().toMSecsSinceEpoch();
    if (info.size() != ATamano || fecha != AFecha) {
        // Changed while it was drawn: drawn again as it is now.
        Dibujar(ARuta);
        return;
    }
    item->setIcon(icono);
    item->setData(true, RolMiniaturaLista);
    item->setToolTip(AMotivo.isEmpty() ? item->text() : item->text() + u'\n' + AMotivo);
}
