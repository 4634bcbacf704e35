#pragma once
// The quotation / order editor: the header of one order with its elements, lines and sub-items. Every
// control is bound to the cached order of dmZarvek; the screen writes nothing to the order tables, and
// acceptance only validates, draws the folio of a new order and computes the paid amount and balance.
#include "framework/uERPForms.h"
#include "sales/data/dZarvek.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class TfrmEditarPedido;
}
namespace zv::data {
class Dataset;
class DatasetModel;
} // namespace zv::data

class TfrmEditarPedido : public TERPFormEdit, public IKavroFormDataSource {
    Q_OBJECT
public:
    explicit TfrmEditarPedido(QWidget* AOwner = nullptr);
    ~TfrmEditarPedido() override;

    void ActualizarDataSource() override;

    // The searches this screen calls, each a seam a test may replace. They return the chosen id, or 0.
    std::function<qint64()> BuscarIDCliente;
    std::function<qint64()> SeleccionarIDPedido;
    std::function<TArticuloCatalogo()> BuscarIDProducto;
    // The sibling library's product search: the chosen description in `texto`, or false.
    std::function<bool(WId ventana, int usuario, QString& texto)> BuscarProducto;

    // Handlers, by their component names.
    void btnAceptarClick();
    void btnCalcularClick();
    void btnBuscarClick();
    void btnDatosClienteClick();
    void dbtFolioPropertiesButtonClick(int AButtonIndex);
    void dbeTiempoEntregaPropertiesButtonClick();
    void danVigenciaSelectionChanged();
    void danVigenciaKeyPress(int AKey);
    void btnCerrarFechaClick();

    void grdElementosDBTVDescripcionPropertiesButtonClick();
    void grdElementosDBTVDataControllerDataChanged();
    void grdElementosExit();
    void grdDetalleDBTVBuscarProductoPropertiesButtonClick();
    void grdDetalleDBTVColumnHeaderClick(const QString& AColumna);
    bool grdDetalleDBTVNavigatorButtonsButtonClick(int AButtonIndex);
    void grdDetalleDBTVNotasPropertiesButtonClick();
    static QString grdDetalleDBTVEspecificacionesGetDisplayText(const QString& AText);
    void grdDetalleDBTVSubpartidasDetachedEditFormInitialize(QDialog& AForm);

    // The registry key of the lines view's layout.
    static QString RutaLayoutDetalle();

protected:
    void NuevoCambiado() override;
    bool eventFilter(QObject* AObjeto, QEvent* AEvento) override;

private:
    void AjustarVista();
    void RelacionarFolio();
    void QuitarSufijo();
    void AgregarElemento();
    void CargarPartidas();
    void ValidarPedido(bool& ACorrecto);
    void PedidoValidado();
    void CrearColumnas();
    // The focused sub-item, or a new one when `ANueva`, in its edit form.
    void EditarSubpartida(bool ANueva);
    void OcultarFecha();

    std::unique_ptr<Ui::TfrmEditarPedido> ui;
    std::unique_ptr<zv::data::DatasetModel> FModeloElementos;
    std::unique_ptr<zv::data::DatasetModel> FModeloDetalle;
    std::unique_ptr<zv::data::DatasetModel> FModeloSubpartidas;
};

extern TfrmEditarPedido* frmEditarPedido;
