/*
 * Builds the host's main window and makes one export call per user request. The constructor fills
 * a read-only table with each export's ordinal, name and argument text, then adds a user spin box,
 * an id field, a call button and a result label. The button and a double-click on a row both lead
 * to llamarSeleccionada. It reads the current row, user and id and goes through llamar, so the
 * window's own id reaches the module, then shows either the rejection text or the outcome. modulo_
 * is held by reference, so the module object must outlive the window.
 */
#include "host/VentanaHost.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

VentanaHost::VentanaHost(const ModuloZarvek& modulo, QWidget* parent) : QMainWindow(parent), modulo_(modulo)
{
    setWindowTitle(QStringLiteral("Zarvek: anfitrión del módulo de ventas"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    tabla_ = new QTableWidget(modulo.exports().size(), 3, central);
    tabla_->setObjectName(QStringLiteral("grdExports"));
    tabla_->setHorizontalHeaderLabels(
        {QStringLiteral("Ordinal"), QStringLiteral("Función"), QStringLiteral("Argumento")});
    tabla_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabla_->setSelectionMode(QAbstractItemView::SingleSelection);
    tabla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla_->verticalHeader()->hide();
    tabla_->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < modulo.exports().size(); ++i) {
        const ZvExport& e = modulo.exports()[i];
        tabla_->setItem(i, 0, new QTableWidgetItem(QString::number(e.ordinal)));
        tabla_->setItem(i, 1, new QTableWidgetItem(QString::fromLatin1(e.nombre)));
        tabla_->setItem(i, 2, new QTableWidgetItem(ModuloZarvek::argumentoTexto(e.argumento)));
    }
    // Sorting by the name column reorders the rows, so later lookups go by the ordinal text in
    // column 0, never by row index.
    tabla_->sortItems(1);
    tabla_->resizeColumnsToContents();
    layout->addWidget(tabla_);

    auto* form = new QFormLayout;
    usuario_ = new QSpinBox(central);
    usuario_->setObjectName(QStringLiteral("edtUsuario"));
    // Only non-negative 32-bit users are allowed; 1 matches the command line's default for
    // --usuario.
    usuario_->setRange(0, std::numeric_limits<qint32>::max());
    usuario_->setValue(1);
    form->addRow(QStringLiteral("Usuario:"), usuario_);
    id_ = new QLineEdit(QStringLiteral("0"), central);
    id_->setObjectName(QStringLiteral("edtId"));
    // The validator accepts an optional minus and up to 19 digits. That can still exceed qint64,
    // for example 9999999999999999999. It also lets intermediate text such as an empty field or a
    // lone minus stand, so llamarSeleccionada must still check the parse.
    id_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{1,19}")), id_));
    form->addRow(QStringLiteral("Id del registro:"), id_);
    layout->addLayout(form);

    auto* botones = new QHBoxLayout;
    auto* llamar = new QPushButton(QStringLiteral("&Llamar"), central);
    llamar->setObjectName(QStringLiteral("btnLlamar"));
    botones->addStretch();
    botones->addWidget(llamar);
    layout->addLayout(botones);

    resultado_ = new QLabel(central);
    resultado_->setObjectName(QStringLiteral("lblResultado"));
    layout->addWidget(resultado_);

    setCentralWidget(central);
    resize(560, 520);
    connect(llamar, &QPushButton::clicked, this, &VentanaHost::llamarSeleccionada);
    connect(tabla_, &QTableWidget::cellDoubleClicked, this, &VentanaHost::llamarSeleccionada);
}

ModuloZarvek::Resultado VentanaHost::llamar(const ZvExport& e, qint32 usuario, qint64 id)
{
    return modulo_.llamar(e, static_cast<quint64>(winId()), usuario, id);
}

void VentanaHost::llamarSeleccionada()
{
    const int row = tabla_->currentRow();
    if (row < 0) {
        resultado_->setText(QStringLiteral("Elija una función."));
        return;
    }
    // An ordinal that matches no export ends the call with no message.
    const auto e = modulo_.porOrdinal(tabla_->item(row, 0)->text().toInt());
    if (!e)
        return;
    bool ok = false;
    const qint64 id = id_->text().toLongLong(&ok);
    if (!ok) {
        resultado_->setText(QStringLiteral("El id \"%1\" no es un entero de 64 bits.").arg(id_->text()));
        return;
    }
    const auto r = llamar(*e, usuario_->value(), id);
    if (!r.rechazo.isEmpty()) {
        resultado_->setText(r.rechazo);
        return;
    }
    QString texto =
        QStringLiteral("%1 devolvió %2").arg(QString::fromLatin1(e->nombre), r.flag ? "verdadero" : "falso");
    if (r.idDevuelto) {
        texto += QStringLiteral("; id devuelto: %1").arg(*r.idDevuelto);
        // The returned id replaces the typed one, so a following call works on the record just
        // returned.
        id_->setText(QString::number(*r.idDevuelto));
    }
    resultado_->setText(texto);
}
