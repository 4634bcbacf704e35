#pragma once
// The warranty, failure and repair record of the order open in the data module: its three texts and
// the folder of its incident files (photographs and PDF documents), shown as thumbnails. Without the
// right to edit incidents the screen only shows them.
#include "framework/uERPForms.h"

#include <QHash>
#include <QIcon>
#include <QString>

#include <memory>

namespace Ui {
class TfrmEditarPedidoIncidencias;
}
class QFileDialog;
class QFileSystemWatcher;
class QStandardItemModel;

class TfrmEditarPedidoIncidencias : public TERPFormEdit {
    Q_OBJECT
public:
    explicit TfrmEditarPedidoIncidencias(QWidget* AOwner = nullptr);
    ~TfrmEditarPedidoIncidencias() override;

    // The signed-in user's right to edit incidents and upload files, asked now.
    static bool PuedeEditar();

    // The folder the list shows.
    const QString& Carpeta() const { return FCarpeta; }
    // Asks for a file and copies it into the order's folder.
    void btnCargarClick();
    // Reads the folder again.
    void CargarFotos();

private:
    std::unique_ptr<QFileDialog> CrearDialogoSubir();
    QIcon Miniatura(const QString& ARuta);

    std::unique_ptr<Ui::TfrmEditarPedidoIncidencias> ui;
    QString FCarpeta;
    QStandardItemModel* FFotos;
    QFileSystemWatcher* FVigilante;
    // Thumbnails already drawn, by path, while the file keeps its size and date.
    struct EnCache {
        qint64 tamano;
        qint64 fecha;
        QIcon icono;
    };
    QHash<QString, EnCache> FMiniaturas;
};
