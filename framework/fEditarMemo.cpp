/*
 * Builds the memo editor's window and the component that drives it. TEditarMemo creates one
 * TfrmEditarMemo and passes the caption, data source, field and read-only state straight to its
 * memo, then shows the window modally or modelessly. The window pushes the typed text into its
 * field whenever it is closed or hidden, so both ways of showing end with the text committed.
 */
#include "framework/fEditarMemo.h"

#include "platform/ui/DataControls.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/ModalShow.h"
#include "ui_fEditarMemo.h"

TfrmEditarMemo::TfrmEditarMemo(QWidget* AOwner) : QDialog(AOwner), ui(std::make_unique<Ui::TfrmEditarMemo>())
{
    ui->setupUi(this);
    // Asks for a fixed-size dialog frame where the platform honours it, and removes the
    // context-help button from the title bar.
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
}

TfrmEditarMemo::~TfrmEditarMemo() = default;

zv::ui::DBMemo* TfrmEditarMemo::dbmMemo() const
{
    return ui->dbmMemo;
}

void TfrmEditarMemo::entregarTexto()
{
    // A commit error is reported through the control's error reporter instead of leaving here, so
    // done and hideEvent still go on to close the window.
    try {
        ui->dbmMemo->commitValue();
    } catch (const std::exception& e) {
        zv::ui::reportControlError(e);
    }
}

// Whatever way the window closes, what was typed is in the field.
void TfrmEditarMemo::done(int r)
{
    entregarTexto();
    QDialog::done(r);
}

void TfrmEditarMemo::hideEvent(QHideEvent* e)
{
    // Hiding also covers Hide() on a modeless window, which never goes through done.
    entregarTexto();
    QDialog::hideEvent(e);
}

TEditarMemo::TEditarMemo(QWidget* AOwner) : QObject(AOwner), frm_(new TfrmEditarMemo(AOwner))
{
    // Without an owner nobody else would free the window.
    ownsWindow_ = AOwner == nullptr;
}

TEditarMemo::~TEditarMemo()
{
    // The QPointer is null once the window is gone, so this is then a delete of null.
    if (ownsWindow_)
        delete frm_.data();
}

QString TEditarMemo::Caption() const
{
    return frm_ ? frm_->windowTitle() : QString();
}

void TEditarMemo::setCaption(const QString& ACaption)
{
    frm_->setWindowTitle(ACaption);
}

void TEditarMemo::setDataSource(zv::data::Dataset* ADataSource)
{
    dataSource_ = ADataSource;
    frm_->dbmMemo()->setDataSource(ADataSource);
}

void TEditarMemo::setDataSource(zv::data::DataSource* ADataSource)
{
    // The memo is bound to the DataSource itself; only its dataset is kept, for DataSource().
    dataSource_ = ADataSource ? ADataSource->dataset() : nullptr;
    frm_->dbmMemo()->setDataSource(ADataSource);
}

void TEditarMemo::setDataField(const QString& ADataField)
{
    dataField_ = ADataField;
    frm_->dbmMemo()->setDataField(ADataField);
}

void TEditarMemo::setReadOnly(bool AReadOnly)
{
    readOnly_ = AReadOnly;
    frm_->dbmMemo()->setReadOnlyControl(AReadOnly);
}

int TEditarMemo::ShowModal()
{
    // Clears the flag that Show sets, so the modal window behaves as a normal one.
    frm_->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    const int r = zv::ui::showModal(*frm_);
    // Any result other than Accepted, including the close box's Rejected, maps to Cancel.
    return r == QDialog::Accepted ? zv::ui::mr::Ok : zv::ui::mr::Cancel;
}

void TEditarMemo::Show()
{
    frm_->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    frm_->show();
}

void TEditarMemo::Hide()
{
    frm_->hide();
}
