#pragma once
// The warranty, failure and repair record of the order open in the data module: its three texts and
// the folder of its incident files (photographs and PDF documents), shown as thumbnails. Without the
// right to edit incidents the screen only shows them.
#include "framework/uERPForms.h"

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

namespace Ui {
class TfrmEditarPedidoIncidencias;
}
class QFileDialog;
class QFileSystemWatcher;
class QStandardItem;
class QStandardItemModel;
class QThreadPool;

class TfrmEditarPedidoIncidencias : public TERPFormEdit {
    Q_OBJECT
public:
    // Set on a file's item once its thumbnail is drawn (or known not to be drawable).
    static constexpr int RolMiniaturaLista = Qt::UserRole + 1;

    explicit TfrmEditarPedidoIncidencias(QWidget* AOwner = nullptr);
    ~TfrmEditarPedidoIncidencias() override;

    // The signed-in user's right to edit incidents and upload files, asked now.
    static bool PuedeEditar();

    // The folder the list shows.
    const QString& Carpeta() const { return FCarpeta; }
    // Asks for a file and copies it into the order's folder.
    void btnCargarClick();
    // Reads the folder again. The list is filled at once; thumbnails are drawn off the UI thread and
    // take their place as each is ready.
    void CargarFotos();
    // Names of the files copied into the folder while the screen was open.
    const QStringList& Subidos() const { return FSubidos; }

    // Leaving drops what was typed, never a file: one copied meanwhile is already in the folder, and the
    // user is told so.
    void reject() override;

protected:
    bool eventFilter(QObject* AObjeto, QEvent* AEvento) override;

private:
    std::unique_ptr<QFileDialog> CrearDialogoSubir();
    // Copies with a progress that can be cancelled once the copy takes a while; empty when cancelled.
    QString Subir(const QString& AArchivo, const QString& ACarpeta);
    // Draws a file's thumbnail off the UI thread, once at a time.
    void Dibujar(const QString& ARuta);
    void DibujarPendientes();
    // `AMotivo`: why the file could not be read, shown with its name.
    void MiniaturaLista(const QString& ARuta, qint64 ATamano, qint64 AFecha, const QImage& AImagen,
                        const QString& AMotivo);

    std::unique_ptr<Ui::TfrmEditarPedidoIncidencias> ui;
    QString FCarpeta;
    QStandardItemModel* FFotos;
    QFileSystemWatcher* FVigilante;
    QStringList FSubidos;
    // Thumbnails already drawn, by path, while the file keeps its size and date.
    struct EnCache {
        qint64 tamano;
        qint64 fecha;
        QIcon icono;
        QString motivo;
    };
    QHash<QString, EnCache> FMiniaturas;
    QIcon FPendiente;
    // The list's items by path, and the files being drawn.
    QHash<QString, QStandardItem*> FItems;
    QSet<QString> FDibujando;
    // The files of the last listing still to draw, held until the list is first painted.
    QStringList FPorDibujar;
    bool FListaPintada = false;
    // Stops the drawing still queued when the screen goes; the screen waits for what is running.
    std::shared_ptr<std::atomic<bool>> FCerrando;
    std::unique_ptr<QThreadPool> FHilos;
};
