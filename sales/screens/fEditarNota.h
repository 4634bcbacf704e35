#pragma once
// The one-line internal note of a delivery: the caller sets the note, shows the dialog and reads
// the note back after Aceptar.
#include <QDialog>

#include <memory>

namespace Ui {
class TfrmEditarNota;
}

class TfrmEditarNota : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditarNota(QWidget* AOwner = nullptr);
    ~TfrmEditarNota() override;

    static constexpr int kLargoNota = 255;

    QString Nota() const;
    void SetNota(const QString& Value);

private:
    std::unique_ptr<Ui::TfrmEditarNota> ui;
};
