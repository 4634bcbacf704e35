#pragma once
// A modal form that edits one row of a dataset through data controls, as a grid's edit form does:
// Aceptar or Ctrl+Enter posts the row (a refusal is shown and the form stays open on what was typed),
// Cancelar or Esc cancels it.
//
//   RecordEditForm form(parent);
//   form.addMemo("Descripcion", 3);
//   form.editRecord(dataset, /*insert=*/true);
#include <QDialog>

class QVBoxLayout;
class QPushButton;

namespace zv::data {
class Dataset;
}

namespace zv::ui {

class DBMemo;

class RecordEditForm : public QDialog {
public:
    explicit RecordEditForm(QWidget* parent = nullptr);
    ~RecordEditForm() override;

    // A memo of `field` stretched over the form, at least `lines` lines high, without a caption.
    DBMemo* addMemo(const QString& field, int lines);

    // Edits the dataset's current row, or a new row when `insert` (the row being inserted, if any);
    // true when it was posted, false when it was cancelled (a new row is then dropped).
    bool editRecord(zv::data::Dataset& dataset, bool insert);

    QPushButton* acceptButton() const { return aceptar_; }
    QPushButton* cancelButton() const { return cancelar_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void post();

    QVBoxLayout* items_;
    QPushButton* aceptar_;
    QPushButton* cancelar_;
    QList<DBMemo*> memos_;
    zv::data::Dataset* dataset_ = nullptr;
};

} // namespace zv::ui
