#pragma once
#include "platform/data/Connection.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace pernox {

// One list the search dialog offers: what it reads, what the find box matches and what it hands back.
struct Busqueda {
    QString titulo;
    // SELECT ... FROM ... without WHERE or ORDER BY. The first column is the text handed back; the others
    // are shown under `encabezados`.
    QString select;
    QStringList encabezados;
    // Columns the words of the find box are matched against, each word anywhere in any of them.
    QStringList columnasBusqueda;
    QString orden;
    // Rewrites a shown value (column index from 1, value) for display; may be empty.
    QString (*textoColumna)(int columna, const QString& valor) = nullptr;
};

Busqueda BusquedaProductos();
Busqueda BusquedaNotas();

// Rows shown at most; more words narrow the list.
constexpr int kMaximoFilas = 500;

// Modal search: a find box over a read-only grid. Accepting needs a chosen row.
class TfrmBuscarPernox : public QDialog {
public:
    TfrmBuscarPernox(zv::data::Connection& conexion, Busqueda busqueda, const QString& textoInicial,
                     QWidget* parent);

    // The text of the chosen row; empty when none is chosen.
    QString Resultado() const;

private:
    void Buscar();
    void ActualizarBotones();

    zv::data::Connection& FConexion;
    Busqueda FBusqueda;
    QLineEdit* edtBuscar;
    QTableView* grdResultados;
    QLabel* lblResultados;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;
    QStandardItemModel* FModelo;
};

} // namespace pernox
