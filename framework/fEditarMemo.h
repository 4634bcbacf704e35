#pragma once
#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"

#include <QDialog>
#include <QPointer>

#include <memory>

namespace Ui {
class TfrmEditarMemo;
}
namespace zv::ui {
class DBMemo;
}

// The window of the memo editor: one data-bound memo, no buttons, closed with its close box.
class TfrmEditarMemo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditarMemo(QWidget* AOwner = nullptr);
    ~TfrmEditarMemo() override;

    zv::ui::DBMemo* dbmMemo() const;

    void done(int r) override;

protected:
    void hideEvent(QHideEvent* e) override;

private:
    void entregarTexto();
    std::unique_ptr<Ui::TfrmEditarMemo> ui;
};

// Edits one text field of a dataset's current row in a window of its own. The window belongs to the
// owner given here and lives as long as it does; freeing the component leaves it to that owner.
class TEditarMemo : public QObject {
    Q_OBJECT
public:
    explicit TEditarMemo(QWidget* AOwner = nullptr);
    ~TEditarMemo() override;

    QString Caption() const;
    void setCaption(const QString& ACaption);
    zv::data::Dataset* DataSource() const { return dataSource_; }
    void setDataSource(zv::data::Dataset* ADataSource);
    void setDataSource(zv::data::DataSource* ADataSource);
    const QString& DataField() const { return dataField_; }
    void setDataField(const QString& ADataField);
    bool ReadOnly() const { return readOnly_; }
    void setReadOnly(bool AReadOnly);

    // Modal in the normal window style; the modal result (Cancel when closed with the close box).
    int ShowModal();
    // Modeless and on top of the other windows; returns at once.
    void Show();
    void Hide();

    TfrmEditarMemo* frmEditarMemo() const { return frm_; }

private:
    QPointer<TfrmEditarMemo> frm_;
    bool ownsWindow_ = false;
    QPointer<zv::data::Dataset> dataSource_;
    QString dataField_;
    bool readOnly_ = false;
};
