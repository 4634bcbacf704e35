#pragma once
// The base of the screens that list goods movements (deliveries of orders, internal outputs and
// inputs): a server-mode list with its find panel, an action bar whose gated buttons are enabled
// once at show by one permission question each, actions that save one document each in their own
// transaction, authorise and cancel under status rules, preview and print through the report data
// module, spreadsheet export and a refresh that keeps the focused row.
//
// A screen built on it calls, after its setupUi: IniciarLista (grid, layout key, document), then
// EnlazarLista with its list, AgregarPermiso per gated button, and connects its buttons to its own
// handlers, which use the operations below.
#include "platform/ui/DataGrid.h"

#include <QDialog>
#include <QMetaObject>
#include <QString>
#include <QStyleOptionViewItem>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class TdmZarvek;

namespace zv::data {
class Dataset;
class SchemaAdapter;
class ServerListModel;
class ServerListSource;
} // namespace zv::data

class TfrmListaMovimientos : public QDialog {
    Q_OBJECT
public:
    ~TfrmListaMovimientos() override;

    zv::ui::DataGrid* Grid() const { return FGrid; }
    zv::data::ServerListModel* Modelo() const { return FModelo.get(); }
    // The key of the focused row; 0 when no row is focused or its key is not a number.
    qint64 IDFocused() const;
    // A list column's value on the focused row; invalid when no row is focused.
    QVariant ValorFocused(const QString& AColumna) const;
    // The focused row's status; none when no row is focused or the status is not a number.
    std::optional<int> StatusFocused() const;

    // The statuses every movement goes through.
    static constexpr int StatusNuevo = 0;
    static constexpr int StatusAutorizado = 1;
    static constexpr int StatusImpreso = 2;
    static constexpr int StatusCancelado = 9;

    // Preview (false) or print (true) of the focused document over the screen's template; its key is
    // kept for every status write of that print. False when there was none to show.
    bool Prever(bool AStatus);
    // Run by each print and each PDF export started from a print-mode preview: the document is
    // written as authorised (1) again.
    void ReporteImpreso();
    void lbtExportarClick() { Exportar(); }
    void lbtActualizarClick() { Refrescar(); }

protected:
    // The document an action works on: its datasets in the data module's cache, the adapter that
    // applies them and the opening by id, which raises for an id that matches no row.
    struct TDocumento {
        zv::data::Dataset* cabecera = nullptr;
        zv::data::Dataset* detalle = nullptr;
        zv::data::SchemaAdapter* cambios = nullptr;
        std::function<void(qint64)> abrir;
        // The heading of the box that reports a failed save.
        QString textoError;
    };
    // What a status change says to the user: each screen's own texts.
    struct TTextosStatus {
        QString rechazo;
        QString pregunta;
        QString titulo;
    };

    TfrmListaMovimientos(TdmZarvek& ADatos, QWidget* AOwner);

    TdmZarvek& Datos() const { return FDatos; }
    TDocumento& Documento() { return FDocumento; }

    // A column of the list grid, named as these screens name their grid's columns.
    static zv::ui::GridColumn Columna(const char* ACampo);
    // Authorised and printed documents print; a cancelled one is never written again.
    static bool Imprimible(int AStatus);
    // The bar's buttons that the screen has get their icons; export and refresh, which every user
    // may use, their actions.
    void PrepararBarra();
    // The report template of the screen's documents.
    virtual QString Plantilla() const = 0;
    // What ReporteImpreso logs before it opens the document.
    virtual QStringList LineasReporteImpreso() const { return {QStringLiteral("Tablas")}; }
    // The focused row may be printed; otherwise ARechazo in a plain box, and false.
    bool PuedeImprimir(const QString& ARechazo);
    // Print of the focused document when PuedeImprimir: the print-mode preview, then status 2 on
    // the freshly opened row (never on one cancelled meanwhile), AAntesDeGuardar run before the save.
    void ImprimirFocused(const QString& ARechazo, const std::function<void()>& AAntesDeGuardar = {});

    // The grid with its find panel, the layout restored from the registry key (stored again when the
    // screen goes) and the document the actions open.
    void IniciarLista(zv::ui::DataGrid* AGrid, const QString& ARegistro, TDocumento ADocumento);
    // Shows this list in the grid (a screen may switch lists). Sorted by ASort, descending when asked.
    void EnlazarLista(zv::data::ServerListSource& ALista, const QString& ASort = {},
                      Qt::SortOrder AOrden = Qt::AscendingOrder);
    // The button is enabled by the answer of Permiso(ACategoria, AOpcion) when the screen is shown;
    // the answer also guards the action itself.
    void AgregarPermiso(QAbstractButton* ABoton, const QString& ACategoria, const QString& AOpcion);
    bool Permitido(QAbstractButton* ABoton) const;
    // Where the action writes: the button's right asked again (it may have been withdrawn since the
    // screen was shown). Refused, the button is disabled and EPermisoDenegado says which right ADetalle
    // ("editar la entrega o salida") needs.
    void ExigirPermiso(QAbstractButton* ABoton, const QString& ADetalle);
    // The drawing of a status column: the cell in the status colours of the row's Status.
    std::function<void(const QModelIndex&, QStyleOptionViewItem&)> DibujoStatus() const;

    // Runs a button's work as the user's action: what it raises is shown, never thrown on.
    void Accion(QAbstractButton* ABoton, std::function<void()> ATrabajo);

    // Reopens the list (the screen's refresh) and puts the focus back on the row it was on.
    void Refrescar();
    virtual void AbrirLista() = 0;
    // Run once, after the permission questions, the first time the screen is shown.
    virtual void FormShow() {}

    // The document of the focused row opened for an action; false, with the reason shown, when it is
    // no longer there.
    bool AbrirDocumento(qint64 AID);
    void CerrarDocumento();
    // Applies what the document's cache holds in a transaction of its own (or the one already open)
    // and commits it. A failed apply is rolled back and the server's reason shown; false then. The cache
    // is emptied so nothing is applied later, or kept as it was (AConservar) for the user to try again.
    bool GuardarDocumento(bool AConservar = false);
    // Authorise or cancel the focused document with the right of ABoton: the status rule on the list's
    // row, the question, the rule again on the freshly opened row (another workstation may have changed
    // it), the write. Autorizar takes a document not yet printed or cancelled; Cancelar the same, or any
    // document for an administrator.
    bool Autorizar(QAbstractButton* ABoton, const TTextosStatus& ATextos);
    bool Cancelar(QAbstractButton* ABoton, const TTextosStatus& ATextos);
    // Writes a status to the document AID when the fresh row still passes `vigente` (the printed
    // hook and the end of a print). No box when it no longer does; the list is refreshed.
    bool EscribirStatus(qint64 AID, int AStatus, const std::function<bool(int)>& AVigente,
                        const std::function<void()>& AAntesDeGuardar = {});

    // New (AID -1) or edit of one document through its editor: the document opened, APreparar run
    // (defaults of a new one, or its edit), the editor shown; when accepted the lines and the
    // header posted around AAlAceptar (numbering) and the document saved. A save the server refuses
    // is shown and the editor opens again on what was typed. However it ends, no transaction stays
    // open, the document is closed and the list reloaded. An id that matches no row opens nothing.
    bool EditarDocumento(qint64 AID, QDialog& AEditor, const std::function<void(bool ANuevo)>& APreparar,
                         const std::function<void()>& AAlAceptar);
    // Opens the document AID and shows the report AArchivo over it (MostrarReporte), then closes the
    // document; false, with the reason shown, when there is no such document, and false when the user
    // cancelled preparing the report.
    bool PreverDocumento(qint64 AID, const QString& AArchivo, bool AImprimir, std::function<void()> AImpreso);

    // Shows the report AArchivo (in the configured reports folder) over the open document. In print
    // mode the preview offers print, save and export, and each print or PDF export runs AImpreso.
    // False when the user cancelled preparing it: no preview was shown.
    bool MostrarReporte(const QString& AArchivo, bool AImprimir, std::function<void()> AImpreso);

    // The save dialog, the workbook and the file opened with the desktop's handler.
    void Exportar();

    void showEvent(QShowEvent* AEvent) override;

private:
    bool CambiarStatus(QAbstractButton* ABoton,
                       const std::function<bool(int AStatus, bool AAdministrador)>& APermite,
                       const TTextosStatus& ATextos, int ANuevo);
    void DesconectarImpresion();
    // However an action ends: no transaction left open, the document closed, the list reloaded.
    void TerminarAccion();

    TdmZarvek& FDatos;
    zv::ui::DataGrid* FGrid = nullptr;
    std::unique_ptr<zv::data::ServerListModel> FModelo;
    zv::data::ServerListSource* FLista = nullptr;
    QString FRegistro;
    TDocumento FDocumento;
    struct TPermiso {
        QAbstractButton* boton;
        QString categoria;
        QString opcion;
        bool concedido = false;
    };
    std::vector<TPermiso> FPermisos;
    bool FMostrada = false;
    QMetaObject::Connection FImpreso[2];
    // The document a print-mode preview shows.
    qint64 FIDImpresion = 0;
};
