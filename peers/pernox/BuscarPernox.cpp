/*
 * Builds the two search descriptions, for the product catalogue and for the notes, and the modal
 * dialog that runs one of them. Each change of the find box calls Buscar, which turns the typed
 * words into bound LIKE conditions, reads at most one page of rows into a read-only grid and
 * selects the first one. Resultado reads the value stored on the selected row, and
 * ActualizarBotones enables Aceptar only while that value exists. Aceptar, a double click and the
 * caller all depend on that one selection.
 */
#include "peers/pernox/BuscarPernox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace pernox {

namespace {

// Only column 2 is rewritten, which is Tipo in the product select, since Buscar passes query
// column indexes starting at 1. Other columns, and values other than the two codes, come back
// unchanged.
QString tipoCatalogo(int columna, const QString& valor)
{
    // The catalogue view marks raw materials with short codes.
    if (columna == 2) {
        if (valor == QLatin1String("MP"))
            return QStringLiteral("Materia prima");
        if (valor == QLatin1String("Comercializaci"))
            return QStringLiteral("Comercialización");
    }
    return valor;
}

QString unaLinea(QString texto)
{
    // Static, so the pattern is compiled once. It turns each run of line breaks, together with the
    // whitespace around it, into one space: "a \r\n  b" becomes "a b", so a note of several lines
    // stays on one grid line.
    static const QRegularExpression saltos(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    return texto.replace(saltos, QStringLiteral(" "));
}

} // namespace

Busqueda BusquedaProductos()
{
    Busqueda b;
    b.titulo = QStringLiteral("Buscar producto");
    // Column 0 (Elegido) is only handed back. Columns 1 to 4 line up, in order, with the four
    // headers.
    b.select = QStringLiteral("select Descripcion AS Elegido, Descripcion, Tipo, CODIGO, Modelo "
                              "from vw_comercializacion WITH (NOLOCK)");
    b.encabezados = {QStringLiteral("Descripción"), QStringLiteral("Tipo"), QStringLiteral("Código"),
                     QStringLiteral("Modelo")};
    // Numero_Parte is matched against but never shown.
    b.columnasBusqueda = {QStringLiteral("Descripcion"), QStringLiteral("CODIGO"),
                          QStringLiteral("Numero_Parte"), QStringLiteral("Modelo")};
    b.orden = QStringLiteral("Descripcion, ID");
    // Notes leave this null, so their values are shown as read.
    b.textoColumna = tipoCatalogo;
    return b;
}

Busqueda BusquedaNotas()
{
    Busqueda b;
    b.titulo = QStringLiteral("Buscar nota");
    // The whole Texto is handed back, although the grid shows it on a single line.
    b.select = QStringLiteral("select Texto AS Elegido, Titulo, Texto from Notas WITH (NOLOCK)");
    b.encabezados = {QStringLiteral("Título"), QStringLiteral("Nota")};
    b.columnasBusqueda = {QStringLiteral("Titulo"), QStringLiteral("Texto")};
    b.orden = QStringLiteral("Titulo, id_nota");
    return b;
}

TfrmBuscarPernox::TfrmBuscarPernox(zv::data::Connection& conexion, Busqueda busqueda,
                                   const QString& textoInicial, QWidget* parent)
    : QDialog(parent), FConexion(conexion), FBusqueda(std::move(busqueda))
{
    setObjectName(QStringLiteral("frmBuscarPernox"));
    setWindowTitle(FBusqueda.titulo);
    resize(720, 460);

    edtBuscar = new QLineEdit(this);
    edtBuscar->setObjectName(QStringLiteral("edtBuscar"));
    edtBuscar->setPlaceholderText(QStringLiteral("Escriba para buscar..."));
    edtBuscar->setClearButtonEnabled(true);

    FModelo = new QStandardItemModel(this);
    FModelo->setHorizontalHeaderLabels(FBusqueda.encabezados);

    grdResultados = new QTableView(this);
    grdResultados->setObjectName(QStringLiteral("grdResultados"));
    grdResultados->setModel(FModelo);
    grdResultados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdResultados->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdResultados->setSelectionMode(QAbstractItemView::SingleSelection);
    grdResultados->setWordWrap(false);
    grdResultados->verticalHeader()->hide();
    grdResultados->horizontalHeader()->setStretchLastSection(true);

    lblResultados = new QLabel(this);
    lblResultados->setObjectName(QStringLiteral("lblResultados"));

    btnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnAceptar->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setAutoDefault(false);

    auto* botones = new QHBoxLayout;
    botones->addWidget(lblResultados, 1);
    botones->addWidget(btnAceptar);
    botones->addWidget(btnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edtBuscar);
    layout->addWidget(grdResultados, 1);
    layout->addLayout(botones);

    // Fires on every keystroke, so each edit runs a new query.
    connect(edtBuscar, &QLineEdit::textChanged, this, [this] { Buscar(); });
    connect(grdResultados->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { ActualizarBotones(); });
    // Aceptar is enabled only while a row is selected, so a double click on an empty grid does
    // nothing.
    connect(grdResultados, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid() && btnAceptar->isEnabled())
            accept();
    });
    connect(btnAceptar, &QPushButton::clicked, this, [this] {
        if (!Resultado().isNull())
            accept();
    });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // A non-empty text emits textChanged, which already runs Buscar.
    edtBuscar->setText(textoInicial);
    // setText does not signal a change when the text stays empty.
    if (textoInicial.isEmpty())
        Buscar();
    edtBuscar->setFocus();
}

QString TfrmBuscarPernox::Resultado() const
{
    // The grid allows one selected row, so the first entry is the only one.
    const QModelIndexList filas = grdResultados->selectionModel()->selectedRows();
    if (filas.isEmpty())
        return QString();
    return FModelo->item(filas.first().row(), 0)->data(Qt::UserRole).toString();
}

void TfrmBuscarPernox::Buscar()
{
    const zv::data::Dialect& d = FConexion.dialect();
    const QStringList palabras =
        edtBuscar->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // Every word must appear, literally, in one of the searched columns; the words only ever go in as
    // bound parameters.
    QStringList condiciones;
    QVariantMap parametros;
    // For "perno 8" with four search columns this makes parameters p0c0 to p0c3 and p1c0 to p1c3.
    // The result is (col LIKE :p0c0 OR …) AND (col LIKE :p1c0 OR …). Each word has its LIKE
    // wildcards escaped by the dialect and is wrapped in %.
    for (qsizetype p = 0; p < palabras.size(); ++p) {
        QStringList alguna;
        for (qsizetype c = 0; c < FBusqueda.columnasBusqueda.size(); ++c) {
            const QString nombre = QStringLiteral("p%1c%2").arg(p).arg(c);
            alguna << FBusqueda.columnasBusqueda[c] + QStringLiteral(" LIKE :") + nombre +
                          d.likeEscapeClause();
            parametros.insert(nombre, QString(u'%' + d.escapeLike(palabras[p]) + u'%'));
        }
        condiciones << u'(' + alguna.join(QStringLiteral(" OR ")) + u')';
    }
    QString select = FBusqueda.select;
    // An empty box adds no where, so the first page of the whole list is shown.
    if (!condiciones.isEmpty())
        select += QStringLiteral(" where ") + condiciones.join(QStringLiteral(" AND "));

    FModelo->removeRows(0, FModelo->rowCount());
    // Asks for one row more than is shown: if that extra row arrives, there are more matches, and
    // nothing has to count them.
    QSqlQuery q = FConexion.exec(d.page(select, FBusqueda.orden, 0, kMaximoFilas + 1), parametros);
    const int columnas = static_cast<int>(FBusqueda.encabezados.size());
    int filas = 0;
    bool hayMas = false;
    while (q.next()) {
        // Row kMaximoFilas + 1, for example row 501, is never added. It only sets hayMas.
        if (filas == kMaximoFilas) {
            hayMas = true;
            break;
        }
        QList<QStandardItem*> fila;
        // Query column c fills grid column c - 1, because query column 0 is kept hidden.
        for (int c = 1; c <= columnas; ++c) {
            QString valor = q.value(c).toString();
            if (FBusqueda.textoColumna)
                valor = FBusqueda.textoColumna(c, valor);
            auto* item = new QStandardItem(unaLinea(valor));
            item->setEditable(false);
            fila << item;
        }
        // The value to hand back rides on the first visible cell, under Qt::UserRole.
        fila.first()->setData(q.value(0).toString(), Qt::UserRole);
        FModelo->appendRow(fila);
        ++filas;
    }

    if (hayMas)
        lblResultados->setText(
            QStringLiteral("Se muestran los primeros %1 resultados; escriba más para acotar la búsqueda.")
                .arg(kMaximoFilas));
    else if (filas == 1)
        lblResultados->setText(QStringLiteral("1 resultado"));
    else
        lblResultados->setText(QStringLiteral("%1 resultados").arg(filas));

    // Preselecting the top match lets Enter accept it at once.
    if (filas > 0)
        grdResultados->selectRow(0);
    // Only the first column is fitted; the last one stretches.
    grdResultados->resizeColumnToContents(0);
    // Also needed when no row came back, because then no selection signal may update the button.
    ActualizarBotones();
}

void TfrmBuscarPernox::ActualizarBotones()
{
    btnAceptar->setEnabled(!Resultado().isNull());
}

} // namespace pernox
