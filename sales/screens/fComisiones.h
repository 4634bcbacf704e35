#pragma once
#include <QDialog>
#include <QPersistentModelIndex>

#include <memory>

namespace Ui {
class TfrmComisiones;
}
namespace zv::data {
class DatasetModel;
}
class TdmZarvek;

// The unpaid commissions, edited in place: percentage, amount and paid flag. Whether a row can be
// changed is the data's decision (administrators only); the screen adds no test of its own. It has
// no buttons: the window's close box closes it, and the export saves what was changed.
class TfrmComisiones : public QDialog {
    Q_OBJECT
public:
    explicit TfrmComisiones(TdmZarvek& dm, QWidget* parent = nullptr);
    ~TfrmComisiones() override;

    // Closing first hands the open cell to its field and posts the row; a value the rules refuse
    // keeps the screen open on that cell.
    void reject() override;

protected:
    // Esc belongs to the grid (the cell, then the row); it never closes the screen, since closing
    // saves.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void AjustarColumnas();
    bool EntregarEdicion();
    void MostrarRechazo(const QString& AMotivo);

    std::unique_ptr<Ui::TfrmComisiones> ui;
    std::unique_ptr<zv::data::DatasetModel> modelo_;
    TdmZarvek& dm_;
    // Set when the rules refused the value of the cell being handed over.
    bool rechazo_ = false;
    QString motivoRechazo_;
    // The screen is handing the open cell over itself and shows a refusal at once.
    bool entregando_ = false;
    QPersistentModelIndex celdaRechazada_;
};
