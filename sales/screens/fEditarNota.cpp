#include "sales/screens/fEditarNota.h"

#include "ui_fEditarNota.h"

#include <limits>

TfrmEditarNota::TfrmEditarNota(QWidget* AOwner) : QDialog(AOwner), ui(std::make_unique<Ui::TfrmEditarNota>())
{
    ui->setupUi(this);
    // The note has no length limit of its own.
    ui->txtNota->setMaxLength(std::numeric_limits<int>::max());
    connect(ui->btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmEditarNota::~TfrmEditarNota() = default;

QString TfrmEditarNota::Nota() const
{
    return ui->txtNota->text();
}

void TfrmEditarNota::SetNota(const QString& Value)
{
    ui->txtNota->setText(Value);
}
