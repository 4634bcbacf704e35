#include "sales/screens/fEditarNota.h"

#include "ui_fEditarNota.h"

TfrmEditarNota::TfrmEditarNota(QWidget* AOwner) : QDialog(AOwner), ui(std::make_unique<Ui::TfrmEditarNota>())
{
    ui->setupUi(this);
    // The note's column holds 255 characters; typing stops there rather than losing the rest later.
    ui->txtNota->setMaxLength(kLargoNota);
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
