#include "sales/screens/fEditarPedidoIncidencias.h"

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
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QImageReader>
#include <QPainter>
#include <QPdfDocument>
#include <QStandardItemModel>
#include <QStyle>

namespace {

constexpr int kLado = 96;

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

QImage primeraPagina(const QString& ARuta)
{
    QPdfDocument pdf;
    if (pdf.load(ARuta) != QPdfDocument::Error::None || pdf.pageCount() < 1)
        return {};
    const QSize tamano = pdf.pagePointSize(0).scaled(kLado, kLado, Qt::KeepAspectRatio).toSize();
    if (tamano.isEmpty())
        return {};
    QImage pagina(tamano, QImage::Format_ARGB32_Premultiplied);
    pagina.fill(Qt::white);
    QPainter p(&pagina);
    p.drawImage(0, 0, pdf.render(0, tamano));
    return pagina;
}

QImage imagenReducida(const QString& ARuta)
{
    QImageReader lector(ARuta);
    lector.setAutoTransform(true);
    const QSize original = lector.size();
    if (original.isValid())
        lector.setScaledSize(original.scaled(kLado, kLado, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage imagen = lector.read();
    if (!imagen.isNull() && (imagen.width() > kLado || imagen.height() > kLado))
        imagen = imagen.scaled(kLado, kLado, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return imagen;
}

} // namespace

TfrmEditarPedidoIncidencias::TfrmEditarPedidoIncidencias(QWidget* AOwner)
    : TERPFormEdit(AOwner), ui(std::make_unique<Ui::TfrmEditarPedidoIncidencias>())
{
    ui->setupUi(this);
    TdmZarvek& dm = *dmZarvek;

    FCarpeta = zv::sales::RutaIncidencias(dm.Config(), dm.fdqPedidos[QStringLiteral("UID")].asString());
    if (!QDir().mkpath(FCarpeta))
        throw zv::Exception(QStringLiteral("No se pudo crear la carpeta de incidencias \"%1\"").arg(FCarpeta));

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
    FVigilante = new QFileSystemWatcher(QStringList{FCarpeta}, this);
    connect(FVigilante, &QFileSystemWatcher::directoryChanged, this, [this] { CargarFotos(); });
    CargarFotos();

    ui->btnCargar->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    connect(ui->btnCargar, &QPushButton::clicked, this, [this] { zv::ui::guarded([this] { btnCargarClick(); }); });
    connect(ui->btnAceptar, &QPushButton::clicked, this, [this] { zv::ui::guarded([this] { Aceptar(ui->btnAceptar); }); });
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    const bool permiso = PuedeEditar();
    ui->dseNumeroIncidencias->setReadOnlyControl(!permiso);
    ui->dmmIncidencias->setReadOnlyControl(!permiso);
    ui->dmmResoluciones->setReadOnlyControl(!permiso);
    ui->btnCargar->setEnabled(permiso);
    ui->btnAceptar->setEnabled(permiso);
}

TfrmEditarPedidoIncidencias::~TfrmEditarPedidoIncidencias() = default;

bool TfrmEditarPedidoIncidencias::PuedeEditar()
{
    return dmZarvek && dmZarvek->Usuario().Permiso(QStringLiteral("Pedidos"), QStringLiteral("Incidencias_Editar"));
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
    const QString carpeta = zv::sales::RutaIncidencias(dm.Config(), dm.fdqPedidos[QStringLiteral("UID")].asString());
    const QString copia = zv::sales::CopiarIncidencia(archivo, carpeta);
    zv::log::info(QStringLiteral("Incidencia subida: %1").arg(copia));
    CargarFotos();
    const QList<QStandardItem*> nuevo = FFotos->findItems(QFileInfo(copia).fileName());
    if (!nuevo.isEmpty())
        ui->slvFotos->setCurrentIndex(nuevo.constFirst()->index());
}

void TfrmEditarPedidoIncidencias::CargarFotos()
{
    const QString actual = ui->slvFotos->currentIndex().data().toString();
    FFotos->clear();
    const QFileInfoList archivos = QDir(FCarpeta).entryInfoList(
        zv::sales::FiltrosIncidencias(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
        QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& archivo : archivos) {
        // A link to a pipe or a device is listed as a file, and reading a pipe would wait forever.
        if (!archivo.isFile())
            continue;
        auto* item = new QStandardItem(Miniatura(archivo.absoluteFilePath()), archivo.fileName());
        item->setToolTip(archivo.fileName());
        FFotos->appendRow(item);
        if (archivo.fileName() == actual)
            ui->slvFotos->setCurrentIndex(item->index());
    }
}

QIcon TfrmEditarPedidoIncidencias::Miniatura(const QString& ARuta)
{
    const QFileInfo info(ARuta);
    const qint64 fecha = info.lastModified().toMSecsSinceEpoch();
    const auto it = FMiniaturas.constFind(ARuta);
    if (it != FMiniaturas.constEnd() && it->tamano == info.size() && it->fecha == fecha)
        return it->icono;
    const QImage imagen = ARuta.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? primeraPagina(ARuta)
                                                                                      : imagenReducida(ARuta);
    // A file that cannot be read still shows, with the generic icon of its kind.
    const QIcon icono = imagen.isNull() ? style()->standardIcon(QStyle::SP_FileIcon) : enCuadro(imagen);
    FMiniaturas.insert(ARuta, {info.size(), fecha, icono});
    return icono;
}
