#pragma once
// What the delivery editor and the internal-movement editor share: a document of goods going out (or
// coming in) with its recipient, transport data and numbered lines, typed in an ERP edit form that
// only validates. The editor keeps its own controls; this binds them, builds the lines grid and
// accepts the document.
#include <QString>
#include <QStringList>

#include <memory>

class QPushButton;
class TERPFormEdit;
namespace zv::data {
class DataSource;
class Dataset;
class DatasetModel;
} // namespace zv::data
namespace zv::ui {
class DataGrid;
class DBEdit;
class DBLabel;
class DBMemo;
} // namespace zv::ui

// The controls of the header and the lines that both editors carry, by their component names.
struct TControlesMovimiento {
    zv::ui::DBLabel* dbtFolio = nullptr;
    zv::ui::DBLabel* dbtfecha = nullptr;
    zv::ui::DBMemo* dmmDestinatario = nullptr;
    zv::ui::DBEdit* dteNotas = nullptr;
    zv::ui::DBEdit* dbtTransporte = nullptr;
    zv::ui::DBEdit* dbtPlacas = nullptr;
    zv::ui::DBEdit* dbtConductor = nullptr;
    zv::ui::DBMemo* dbmObservaciones = nullptr;
    zv::ui::DataGrid* grdDetalle = nullptr;
    QPushButton* btnAceptar = nullptr;
};

// Refusal of a document without lines.
extern const QString kSinDetalle;
// The name under which the recipient is required.
extern const QString kDestinatario;

class TEdicionMovimiento {
public:
    // Binds the header controls to `ADocumento` and the grid to `ALineas`, whose key columns
    // (`AClaves`, hidden) come before the line number, quantity and description; registers the
    // recipient as required and the lines check as the validator's extra test.
    TEdicionMovimiento(TERPFormEdit& AForma, const TControlesMovimiento& AControles,
                       zv::data::DataSource& ADocumento, zv::data::Dataset& ALineas,
                       const QStringList& AClaves);
    ~TEdicionMovimiento();
    TEdicionMovimiento(const TEdicionMovimiento&) = delete;
    TEdicionMovimiento& operator=(const TEdicionMovimiento&) = delete;

    // Aceptar: what is being typed reaches its field and a line being typed is posted (a refusal is
    // shown and the form stays open on it), then the validator decides. True when it closed with OK.
    bool Aceptar();
    // The validator's extra test: at least one line.
    void ValidarDetalle(bool& ACorrecto);

    // The lines grid's component name of a field ("grdDetalleDBTV" + field).
    static QString Columna(const QString& ACampo);

private:
    TERPFormEdit& FForma;
    TControlesMovimiento FControles;
    zv::data::Dataset& FLineas;
    std::unique_ptr<zv::data::DatasetModel> FModelo;
};
